/*
 * Builds small scenes, steps the simulation and compares positions, speeds and logged events with
 * values worked out by hand. The numbers rest on crates that are unit cubes of mass one under a
 * gravity of 9.81. Checks within a test build on the state that the steps before them left, so
 * their order matters. Meddle supplies the random acts for the pile test, which plays one scene
 * twice and compares the results exactly.
 */
#include "engine/math/random.h"
#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "physics_test_support.h"
#include "support/sanitized.h"

namespace vp {
namespace {

using Bodies = PhysicsTest;
using Joints = PhysicsTest;
// The numbers below fit a step of 1/72 second and one step to a frame: 144 frames at one unit per
// second cover two units.
constexpr float kStep = Time::kSimulatedFrame;

TEST_F(Bodies, AStackSettlesSleepsAndFallsWhenItsFloorGoes) {
  const Ref<Collider> floor = AddFloor();
  Ref<RigidBody> top;
  for (int i = 0; i < 4; ++i) top = AddCrate({0, 0.55f + 1.05f * i, 0});
  ASSERT_TRUE(RunUntil([&] { return top->IsSleeping(); }, 5));
  EXPECT_TRUE(IsNear(top->GetPosition(), {0, 3.5f, 0}, 0.05f));
  RunFrames(5);
  EXPECT_TRUE(top->IsSleeping());
  // Losing the floor has to wake the sleeping crates. Half a second of free fall is about 1.23,
  // which takes the top one from 3.5 to 2.27.
  floor->SetEnabled(false);
  RunSeconds(0.5f);
  EXPECT_LT(top->GetPosition().y, 2.5f);
}

TEST_F(Bodies, EveryShapeRestsOnAMesh) {
  LoadObjects(R"(
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [30, 1, 30],
     "components": {"MeshCollider": {"mesh": "@builtin/box"}}},
    {"name": "Box", "position": [-4, 1, 1], "components": {"RigidBody": {}, "BoxCollider": {}}},
    {"name": "Ball", "position": [-2, 1, 1], "components": {"RigidBody": {}, "SphereCollider": {}}},
    {"name": "Log", "position": [2, 1, -3], "components": {"RigidBody": {}, "CapsuleCollider": {"axis": 0}}},
    {"name": "Hull", "position": [5, 1, 1],
     "components": {"RigidBody": {}, "MeshCollider": {"mesh": "@builtin/box", "convex": true}}})");
  RunSeconds(3);
  for (const char* name : {"Box", "Ball", "Log", "Hull"}) {
    EXPECT_NEAR(Find<RigidBody>(name)->GetPosition().y, 0.5f, 0.02f) << name;
  }
}

TEST_F(Bodies, ForcesActInOneStepAndImpulsesAtOnce) {
  // A push of 8 on a mass of 2 gives 4 where mass counts and 8 where it does not. Force and
  // Acceleration act over one step, hence the factor kStep.
  const struct {
    ForceKind kind;
    float atOnce, later;
  } cases[] = {{ForceKind::Force, 0, 4 * kStep},
               {ForceKind::Acceleration, 0, 8 * kStep},
               {ForceKind::Impulse, 4, 4},
               {ForceKind::VelocityChange, 8, 8}};
  for (const auto& [kind, atOnce, later] : cases) {
    const Ref<RigidBody> body = AddCrate({0, 5.0f * int(kind), 0});
    body->SetUseGravity(false);
    body->SetMass(2);
    // Velocity set while kinematic must not survive the switch back, or the 9s would show in the
    // first check.
    body->SetKinematic(true);
    body->SetVelocity({9, 9, 9});
    body->SetKinematic(false);
    body->AddForce({8, 0, 0}, kind);
    EXPECT_TRUE(IsNear(body->GetVelocity(), {atOnce, 0, 0}));
    // A force that kept acting past its first step would show here as three times the speed.
    RunFrames(3);
    EXPECT_TRUE(IsNear(body->GetVelocity(), {later, 0, 0}));
  }
}

TEST_F(Bodies, DragSpinCapAndFreezeLimitMotion) {
  const Ref<RigidBody> body = AddCrate({});
  body->SetFreeze(Freeze::PositionY | Freeze::RotationX);
  // Drag removes drag times step: 7.2 / 72 = 0.1, so 10 becomes 9. At 9999 the product is about
  // 139, and the loss has to stop at the whole velocity or the body would fly backwards.
  body->SetDrag(7.2f);
  body->SetVelocity({10, 0, 0});
  body->SetAngularVelocity({50, 180, 0});
  RunFrames();
  EXPECT_TRUE(IsNear(body->GetVelocity(), {9, 0, 0}));
  EXPECT_TRUE(IsNear(body->GetAngularVelocity(), {0, 7, 0}));
  body->SetDrag(9999);
  RunFrames();
  EXPECT_TRUE(IsNear(body->GetVelocity(), {}));
}

TEST_F(Bodies, ItTurnsAboutItsCentreOfMass) {
  const Ref<RigidBody> body = AddCrate({});
  body->SetUseGravity(false);
  // The spin of 1.5 radians carries the origin up to 2 * sin(0.75), about 1.36, from its start,
  // round a centre that stays put.
  body->SetLocalCenterOfMass({1, 0, 0});
  body->SetAngularVelocity({0, 3, 0});
  RunSeconds(0.5f);
  EXPECT_TRUE(IsNear(body->GetCenterOfMass(), {1, 0, 0}));
  EXPECT_GT(body->GetPosition().Length(), 1.0f);
  body->ResetCenterOfMass();
  EXPECT_TRUE(IsNear(body->GetLocalCenterOfMass(), {}));
}

TEST_F(Bodies, AnExplosionFallsOffLinearly) {
  const Ref<RigidBody> body = AddCrate({2.5f, 0, 0});
  // The crate's near face is at x = 2, out of reach of radius 1. Radius 4 gives 1 - 2 / 4 = 0.5 of
  // the impulse, so 5; measured from the centre at 2.5 it would be 3.75.
  body->AddExplosionForce(10, {}, 1, 0, ForceKind::Impulse);
  body->AddExplosionForce(10, {}, 4, 0, ForceKind::Impulse);
  EXPECT_TRUE(IsNear(body->GetVelocity(), {5, 0, 0}));
}

TEST_F(Bodies, AKinematicMoveCarriesWhatSleepsOnIt) {
  const Ref<RigidBody> platform = AddBox({0, -0.5f, 0}, {4, 1, 4})->AddComponent<RigidBody>();
  platform->SetKinematic(true);
  const Ref<RigidBody> crate = AddCrate({0, 0.5f, 0});
  ASSERT_TRUE(RunUntil([&] { return crate->IsSleeping(); }));
  for (int i = 0; i < 144; ++i) {
    // Each target starts from where the last frame brought the platform, so a frame must run
    // between moves. The crate begins asleep and has to be woken by the motion.
    platform->MovePosition(platform->GetPosition() + Vec3(kStep, 0, 0));
    RunFrames();
  }
  EXPECT_TRUE(IsNear(platform->GetVelocity(), {1, 0, 0}));
  EXPECT_TRUE(IsNear(crate->GetPosition(), {2, 0.5f, 0}, 0.15f));
}

TEST_F(Bodies, BadValuesAreRefusedAndOddScalesAreHarmless) {
  AddFloor();
  const Ref<RigidBody> body = AddCrate({0, 0.5f, 0});
  body->GetSceneObject()->SetName("Crate");
  ExpectError("Crate");
  body->AddForce({Math::kNaN, 0, 0});
  body->SetVelocity({Math::kInfinity, 0, 0});
  body->MovePosition({Math::kNaN, 0, 0});
  body->FindComponent<BoxCollider>()->SetSize({Math::kNaN, 1, 1});
  EXPECT_EQ(CountLogged("Crate"), 4);
  // The last scale restores the size, so that the crate can settle at 0.5 again.
  for (float scale : {0.0f, -1.0f, 1.0f}) {
    body->GetTransform()->SetLocalScale(Vec3::Splat(scale));
    RunFrames(2);
  }
  RunSeconds(1);
  EXPECT_TRUE(IsNear(body->GetPosition(), {0, 0.5f, 0}, 0.03f));
}

/// Does to an object one of the things that the game does between steps.
void Meddle(SceneObject& object, SceneObject& other, RandomStream& random) {
  // An earlier act may have destroyed the body, so it is added again. The collider is not checked:
  // the caller gives each object one and no act removes it.
  const Ref<RigidBody> body = object.FindOrAddComponent<RigidBody>();
  const Ref<Collider> collider = object.FindComponent<Collider>();
  Transform& transform = *object.GetTransform();
  const Vec3 nudge(random.Range(-1.0f, 1.0f), random.Range(0.0f, 1.0f), random.Range(-1.0f, 1.0f));
  const std::function<void()> acts[] = {
      [&] { object.SetActive(!object.IsActiveSelf()); },
      [&] { collider->SetEnabled(!collider->IsEnabled()); },
      [&] { collider->SetTrigger(!collider->IsTrigger()); },
      [&] { body->SetKinematic(!body->IsKinematic()); },
      [&] { body->SetVelocity(nudge * 40); },
      [&] { body->MovePosition(nudge * 2); },
      [&] { body->Sleep(); },
      [&] { DestroyImmediately(body); },
      [&] { transform.SetLocalScale(nudge); },
      [&] {
        // Parenting to its own descendant would close a loop, so the object goes to the top level
        // then.
        transform.SetParent(other.GetTransform()->IsChildOf(transform) ? nullptr
                                                                       : other.GetTransform());
      },
      [&] {
        object.FindOrAddComponent<SpringJoint>()->SetConnectedBody(
            other.FindComponent<RigidBody>());
      }};
  acts[random.Range(0, int(std::size(acts)))]();
}

TEST_F(Bodies, AChurningPileEndsExactlyTheSameTwice) {
  const auto run = [] {
    const Ref<SceneObject> top = SceneObject::Create("Pile");
    AddFloor()->GetTransform()->SetParent(top->GetTransform());
    std::vector<Ref<SceneObject>> things;
    for (int i = 0; i < 24; ++i) {
      const Ref<SceneObject> thing = SceneObject::Create("Thing", top->GetTransform());
      // Four layers of six: i = 17 lands at x = 1.6, y = 2.5, z = 0.8. Spaced 0.8 apart sideways,
      // the shapes overlap and push each other away from the start.
      thing->GetTransform()->SetPosition({i % 3 * 0.8f, 0.5f + i / 6, i / 3 % 2 * 0.8f});
      if (i % 3 == 0) thing->AddComponent<BoxCollider>();
      if (i % 3 == 1) thing->AddComponent<CapsuleCollider>();
      if (i % 3 == 2) {
        thing->AddComponent<MeshCollider>()->SetMesh(Mesh::OfShape(Shape::Box));
        thing->FindComponent<MeshCollider>()->SetConvex(i % 2);
      }
      thing->AddComponent<RigidBody>();
      thing->AddComponent<ContactLog>();
      things.push_back(thing);
    }
    RandomStream random(7);
    for (int frame = 0; frame < 300; ++frame) {
      SceneObject& thing = *things[random.Range(0, 24)];
      Meddle(thing, *things[random.Range(0, 24)], random);
      RunFrames();
    }
    std::vector<float> ends;
    for (Ref<SceneObject> thing : things)
      ends.push_back(thing->GetTransform()->GetPosition().Length());
    // Meddle may have moved things out from under top, so destroying top alone could leave some
    // for the second run.
    for (Ref<SceneObject> thing : things) Destroy(thing);
    Destroy(top);
    RunFrames();
    return ends;
  };
  // Compared without tolerance, so state left by the first run or an order that depends on
  // addresses could show.
  EXPECT_EQ(run(), run());
}

TEST_F(Joints, AFixedJointHoldsUntilItBreaks) {
  const Ref<RigidBody> hand = AddCrate({});
  hand->SetKinematic(true);
  // The crates overlap by 0.2, so the joint must also keep the pair from colliding, as the count
  // of zero below checks.
  const Ref<RigidBody> load = AddCrate({0.8f, 0, 0});
  const Ref<ContactLog> log = load->AddComponent<ContactLog>();
  const Ref<FixedJoint> joint = load->AddComponent<FixedJoint>();
  joint->SetConnectedBody(hand);
  joint->SetBreakForce(1e6f);
  RunSeconds(1);
  hand->MoveRotation(Quat::Euler(0, 90, 0));
  RunSeconds(1);
  EXPECT_TRUE(IsNear(load->GetPosition(), {0, 0, -0.8f}, 0.01f));
  EXPECT_TRUE(IsNear(load->GetRotation(), hand->GetRotation(), 1));
  EXPECT_EQ(log->collisions.entered, 0);

  // The load's weight of 9.81 now exceeds the limit and breaks the joint, after which the Ref
  // tests false.
  joint->SetBreakForce(1e-6f);
  RunFrames();
  EXPECT_FALSE(joint);
  EXPECT_NEAR(log->breakingForce, 9.81f, 0.1f);
}

TEST_F(Joints, AJointMadeAgainTakesNothingFromTheHeap) {
#ifdef VP_TEST_SANITIZED
  GTEST_SKIP() << "Under the address sanitizer the pool hands every block to the heap";
#endif
  // A larva latches and lets go many times in a fight.
  const Ref<RigidBody> hand = AddCrate({});
  hand->SetKinematic(true);
  const Ref<RigidBody> load = AddCrate({0.8f, 0, 0});
  const auto latch = [&] {
    const Ref<FixedJoint> joint = load->AddComponent<FixedJoint>();
    joint->SetConnectedBody(hand);
    RunFrames();
    DestroyImmediately(joint);
    RunFrames();
  };
  // The first round may fill the pool; the second has to reuse what it left.
  latch();
  EXPECT_EQ(CountAllocations(latch), 0);
}

TEST_F(Joints, ASpringStretchesByWeightOverStiffness) {
  for (float stiffness : {20.0f, 5000.0f}) {
    const Ref<RigidBody> body = AddCrate({stiffness / 100, 0, 0});
    const Ref<SpringJoint> joint = body->AddComponent<SpringJoint>();
    joint->spring = stiffness;
    // With a damper of 6 on mass one the swing fades as exp(-3t), so four seconds leave just the
    // stretch: 9.81 / 20 = 0.49 for the soft spring.
    joint->damper = 6;
    RunSeconds(4);
    EXPECT_NEAR(body->GetPosition().y, -9.81f / stiffness, 0.01f);
  }
}

TEST_F(Joints, AHingeFollowsItsSpringLimitsAndMotor) {
  const Ref<HingeJoint> hinge = AddCrate({})->AddComponent<HingeJoint>();
  hinge->SetAnchor({-0.5f, 0, 0});
  hinge->SetAxis(Vec3::Up());
  hinge->SetSpring({50, 8, 60});
  hinge->SetUseSpring(true);
  RunSeconds(3);
  EXPECT_TRUE(IsNear(hinge->GetTransform()->GetRotation(), Quat::Euler(0, 60, 0), 1));
  EXPECT_TRUE(IsNear(hinge->GetTransform()->TransformPoint({-0.5f, 0, 0}), {-0.5f, 0, 0}, 0.01f));

  // The hinge must keep its zero through this: measured anew from the current pose, the angle
  // would read 0.
  hinge->GetSceneObject()->SetActive(false);
  hinge->GetSceneObject()->SetActive(true);
  EXPECT_NEAR(hinge->GetAngle(), 60, 1);

  hinge->SetLimits({-10, 30});
  hinge->SetUseLimits(true);
  RunSeconds(1);
  EXPECT_NEAR(hinge->GetAngle(), 30, 1);

  hinge->SetUseSpring(false);
  hinge->SetUseLimits(false);
  hinge->SetMotor({-180, 100});
  hinge->SetUseMotor(true);
  RunSeconds(2);
  EXPECT_TRUE(
      IsNear(hinge->FindComponent<RigidBody>()->GetAngularVelocity(), {0, -Math::kPi, 0}, 0.05f));
}

TEST_F(Joints, AFreeSpinningMotorDrivesButNeverBrakes) {
  for (const bool freeSpin : {true, false}) {
    const Ref<HingeJoint> hinge =
        AddCrate({freeSpin ? 0.0f : 5.0f, 0, 0})->AddComponent<HingeJoint>();
    hinge->SetAxis(Vec3::Up());
    hinge->SetMotor({150, 140, freeSpin});
    hinge->SetUseMotor(true);
    RunSeconds(1);
    const Ref<RigidBody> body = hinge->FindComponent<RigidBody>();
    EXPECT_NEAR(body->GetAngularVelocity().y * Math::kRadToDeg, 150.0f, 2.0f);
    // 400 degrees per second is 6.98 radians, just under the spin cap of 7.
    body->SetAngularVelocity({0, 400 * Math::kDegToRad, 0});
    RunSeconds(0.5f);
    const float spin = body->GetAngularVelocity().y * Math::kRadToDeg;
    if (freeSpin) {
      EXPECT_GT(spin, 300.0f) << "left to turn faster";
    } else {
      EXPECT_NEAR(spin, 150.0f, 2.0f) << "braked to its speed";
    }
  }
}

TEST_F(Joints, AConfigurableJointDrivesToTheInverseOfItsTarget) {
  const Ref<ConfigurableJoint> joint = AddCrate({})->AddComponent<ConfigurableJoint>();
  joint->driveSpring = 100;
  joint->driveDamper = 10;
  const Quat wanted = Quat::Euler(20, 50, -30);
  joint->SetTargetRotation(wanted.Inverse());
  RunSeconds(2);
  EXPECT_TRUE(IsNear(joint->GetTransform()->GetRotation(), wanted, 1));
  EXPECT_TRUE(IsNear(joint->GetTransform()->GetPosition(), {}, 0.01f));
}

TEST_F(Joints, AConfigurableJointSlidesToItsTargetPositionWithinTheLimit) {
  const Ref<ConfigurableJoint> joint = AddCrate({})->AddComponent<ConfigurableJoint>();
  joint->zMotion = JointMotion::Limited;
  joint->linearLimit = 0.1f;
  joint->linearDriveSpring = 200;
  joint->linearDriveDamper = 20;
  joint->SetTargetPosition({0, 0, -0.05f});
  RunSeconds(2);
  EXPECT_NEAR(joint->GetTransform()->GetPosition().z, -0.05f, 0.005f);
  // Beyond the limit of 0.1, so the slide ends at -0.1; y must not sag under the weight.
  joint->SetTargetPosition({0, 0, -0.5f});
  RunSeconds(2);
  EXPECT_NEAR(joint->GetTransform()->GetPosition().z, -0.1f, 0.005f);
  EXPECT_NEAR(joint->GetTransform()->GetPosition().y, 0.0f, 0.005f);
}

}  // namespace
}  // namespace vp
