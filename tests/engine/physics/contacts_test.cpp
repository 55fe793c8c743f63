/*
 * Steps a physics world and checks which contact messages reach each side and what they say. Tests
 * build colliders and bodies, attach a ContactLog to one or both sides, run frames and then read
 * its counts and its first collision. Several switch gravity off, so that positions follow from
 * speed and frame count alone. A frame is 1/72 s, which decides how far fast bodies jump: many of
 * the numbers below are chosen so that one step leaps over a whole wall or trigger.
 */
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_material.h"
#include "physics_test_support.h"

namespace vp {

// The class itself is declared in the shared header; its description is completed in this one
// source file and not in the others that use it.
VP_DESCRIBE(ContactLog, Component) {}

namespace {

using Contacts = PhysicsTest;

// The order matters: the pairing test casts numbers from 0 to 4 to these values and relies on
// Static being 0.
enum class Kind { Static, Kinematic, Dynamic, Sleeping, Controller };

// Returns early for the kinds that need no rigid body: a controller is itself a collider, and a
// static collider is a box alone. Bodies are made without gravity, so that a pair stays where it
// was placed.
Ref<Collider> MakeOfKind(Kind kind, Vec3 position) {
  const Ref<SceneObject> object = SceneObject::Create("Thing");
  object->GetTransform()->SetPosition(position);
  if (kind == Kind::Controller) return object->AddComponent<CharacterController>();
  const Ref<Collider> collider = object->AddComponent<BoxCollider>();
  if (kind == Kind::Static) return collider;
  const Ref<RigidBody> body = object->AddComponent<RigidBody>();
  body->SetUseGravity(false);
  body->SetKinematic(kind == Kind::Kinematic);
  if (kind == Kind::Sleeping) body->Sleep();
  return collider;
}

TEST_F(Contacts, TriggersReportEveryPairingButStaticWithStatic) {
  for (int i = 0; i < 20; ++i) {
    // Triggers run through the first four kinds and their partners through all five, so a
    // controller appears just as a partner. For i = 9 a kinematic trigger meets a controller.
    const Kind triggerKind = Kind(i / 5), otherKind = Kind(i % 5);
    SCOPED_TRACE(fmt::format("trigger {}, other {}", i / 5, i % 5));
    // Pairs stand 10 apart, so none can touch another.
    const Vec3 place(10.0f * i, 0, 0);
    const Ref<Collider> trigger = MakeOfKind(triggerKind, place);
    const Ref<Collider> other = MakeOfKind(otherKind, place + Vec3(0.5f, 0, 0));
    trigger->SetTrigger(true);
    const Ref<ContactLog> logs[] = {trigger->AddComponent<ContactLog>(),
                                    other->AddComponent<ContactLog>()};
    RunFrames(4);
    // Hearing of a trigger must not wake a sleeping body.
    if (otherKind == Kind::Sleeping) EXPECT_TRUE(other->GetBody()->IsSleeping());
    other->GetTransform()->Translate({0, 5, 0});
    RunFrames(2);
    const int expected = i == 0 ? 0 : 1;
    for (Ref<ContactLog> log : logs) {
      EXPECT_EQ(log->triggers.entered, expected);
      // Of the four frames that ran during the overlap, the first sends the enter and the other
      // three a stay each.
      EXPECT_EQ(log->triggers.stayed, 3 * expected);
      EXPECT_EQ(log->triggers.exited, expected);
      EXPECT_EQ(log->collisions.entered, 0);
    }
  }
}

TEST_F(Contacts, DisablingSendsNoExitAndEnablingANewEnter) {
  const Ref<Collider> trigger = AddBox({});
  trigger->SetTrigger(true);
  const Ref<ContactLog> log = trigger->AddComponent<ContactLog>();
  log->SetEnabled(false);  // a disabled listener still hears
  const Ref<Collider> other = MakeOfKind(Kind::Kinematic, {});
  // The first round enters, the second switches the collider off without a message, and the third
  // enters again: two enters and no exit.
  for (bool enabled : {true, false, true}) {
    other->SetEnabled(enabled);
    RunFrames(2);
  }
  EXPECT_EQ(log->triggers.entered, 2);
  EXPECT_EQ(log->triggers.exited, 0);
}

TEST_F(Contacts, ACollisionDescribesTheImpactToEachSide) {
  const Ref<ContactLog> wall = AddBox({2, 0, 0}, {1, 5, 5})->AddComponent<ContactLog>();
  const Ref<RigidBody> body = AddCrate({});
  const Ref<ContactLog> crate = body->AddComponent<ContactLog>();
  body->SetUseGravity(false);
  body->SetMass(2);
  body->SetVelocity({3, 0, 0});
  // The crate's front starts at 0.5 and the wall's face is at 1.5, so at speed 3 they meet after
  // about a third of a second.
  ASSERT_TRUE(RunUntil([&] { return crate->collisions.entered > 0; }));

  const Collision& hit = crate->firstCollision;
  // The wall has no rigid body, so the crate is told of a collider without a body.
  EXPECT_FALSE(hit.body);
  // This is the other side's velocity less one's own, 0 - 3, and the normal points towards the
  // listener. The wall therefore sees the same impact with the opposite normal.
  EXPECT_TRUE(IsNear(hit.relativeVelocity, {-3, 0, 0}));
  EXPECT_TRUE(IsNear(hit.GetContact(0).normal, Vec3::Left()));
  EXPECT_NEAR(hit.GetContact(0).point.x, 1.5f, 0.03f);
  // Stopping a mass of 2 at speed 3 takes an impulse of 6 against the motion.
  EXPECT_NEAR(hit.impulse.x, -6.0f, 1.5f);
  EXPECT_EQ(wall->firstCollision.body, body);
  EXPECT_TRUE(IsNear(wall->firstCollision.GetContact(0).normal, Vec3::Right()));

  body->SetVelocity({-3, 0, 0});
  RunFrames(10);
  EXPECT_EQ(crate->collisions.exited, 1);
}

TEST_F(Contacts, AReportListsEveryColliderOfItsBodyThatTouchesTheOtherInThatStep) {
  // A body of two boxes side by side, and a slab that appears across both.
  const Ref<RigidBody> body = MakeOfKind(Kind::Kinematic, {})->GetBody();
  const Ref<Collider> own = body->GetSceneObject()->FindComponent<Collider>();
  const Ref<BoxCollider> side =
      SceneObject::Create("Side", body->GetTransform())->AddComponent<BoxCollider>();
  side->GetTransform()->SetLocalPosition({1.5f, 0, 0});
  const Ref<ContactLog> log = body->AddComponent<ContactLog>();
  // The body gets a frame alone, so that both of its boxes first touch the slab in the same later
  // step.
  RunFrames();
  const Ref<Collider> slab = MakeOfKind(Kind::Kinematic, {0.75f, 0.9f, 0});
  // The slab covers x from -0.75 to 2.25 and its underside is at 0.4, so it cuts 0.1 into the tops
  // of both boxes.
  slab.As<BoxCollider>()->SetSize({3, 1, 1});
  // The slab goes at its first report, so the body hears only one of the two.
  const Ref<ContactLog> slabLog = slab->AddComponent<ContactLog>();
  slabLog->onEntered = [&](Collider&) { slab->GetSceneObject()->SetActive(false); };
  RunFrames();
  ASSERT_EQ(log->collisions.entered, 1);
  const Collision& hit = log->firstCollision;
  // Both boxes are listed although one report arrived, so a listener need not wait for a second
  // message to learn of the other.
  ASSERT_EQ(hit.GetTouching().size(), 2u);
  EXPECT_EQ(hit.GetTouching()[0], hit.ownCollider);
  EXPECT_TRUE(hit.IsTouching(*own));
  EXPECT_TRUE(hit.IsTouching(*side));
  ASSERT_EQ(slabLog->firstCollision.GetTouching().size(), 1u) << "a lone collider";
  EXPECT_EQ(slabLog->firstCollision.GetTouching()[0], slab);
}

TEST_F(Contacts, KinematicBodiesReportEachOther) {
  const Ref<ContactLog> log = MakeOfKind(Kind::Kinematic, {})->AddComponent<ContactLog>();
  MakeOfKind(Kind::Kinematic, {0.9f, 0, 0});
  RunFrames();
  ASSERT_EQ(log->collisions.entered, 1);
  // Two boxes of size 1 at a distance of 0.9 overlap by 0.1, and an overlap counts as negative
  // separation.
  EXPECT_NEAR(log->firstCollision.GetContact(0).separation, -0.1f, 1e-3f);
}

TEST_F(Contacts, AFastCompoundBodyFiresAThinTriggerAndHitsAThinWall) {
  AddBox({10, 0, 0}, {0.05f, 20, 500});
  AddBox({5, 0, 0}, {0.01f, 20, 500})->SetTrigger(true);
  std::vector<Ref<ContactLog>> gloves;
  for (int i = 0; i < 20; ++i) {
    const Ref<RigidBody> body = Spawn<RigidBody>();
    // At speed 40 a step covers about 0.56, far more than the trigger's or the wall's thickness.
    // The 20 starts, 0.03 apart, spread over a whole step, so that the bodies meet the thin shapes
    // at different points of it. The gap of 5 in z keeps them apart.
    body->GetTransform()->SetPosition({0.03f * i, 0, 5.0f * i});
    SceneObject::Create("Fist", body->GetTransform())
        ->AddComponent<SphereCollider>()
        ->SetRadius(0.1f);
    SceneObject::Create("Cuff", body->GetTransform())
        ->AddComponent<BoxCollider>()
        ->SetSize({0.1f, 0.3f, 0.1f});
    body->SetUseGravity(false);
    body->SetVelocity({40, 0, 0});
    gloves.push_back(body->AddComponent<ContactLog>());
  }
  RunFrames(30);
  for (Ref<ContactLog> glove : gloves) {
    EXPECT_LT(glove->GetTransform()->GetPosition().x, 10.0f);
    // Fist and cuff each enter and leave the trigger, and both messages go to their common body.
    EXPECT_EQ(glove->triggers.entered, 2);
    EXPECT_EQ(glove->triggers.exited, 2);
    // The velocity is the one before the impact, and not what the solver left of it.
    EXPECT_TRUE(IsNear(glove->firstCollision.relativeVelocity, {-40, 0, 0}));
  }
}

TEST_F(Contacts, AnObjectThrownAtNineHundredMetresASecondStopsAtAThinWall) {
  AddBox({30, 0, 0}, {0.05f, 20, 20});
  const Ref<RigidBody> thrown = Spawn<RigidBody>();
  thrown->AddComponent<SphereCollider>()->SetRadius(0.1f);
  thrown->SetUseGravity(false);
  thrown->SetVelocity({900, 0, 0});
  const Ref<ContactLog> log = thrown->AddComponent<ContactLog>();
  // Each step covers 12.5, so the third would go from 25 to 37.5, right across the wall at 30.
  RunFrames(10);
  EXPECT_LT(thrown->GetPosition().x, 30.0f);
  EXPECT_GT(log->firstCollision.relativeVelocity.Length(), 0.0f) << "it hit the wall";
}

TEST_F(Contacts, IgnoringIsPerColliderAndSurvivesDeactivation) {
  const Ref<Collider> floor = AddFloor();
  const Ref<RigidBody> body = AddCrate({0, 0.5f, 0});
  const Ref<Collider> box = body->FindComponent<Collider>();
  body->AddComponent<SphereCollider>()->SetRadius(0.2f);
  RunSeconds(1);
  Physics::IgnoreCollision(*box, *floor);
  RunSeconds(1);
  // The box no longer holds the body up, so it sinks until the sphere of radius 0.2 rests on the
  // floor.
  EXPECT_NEAR(body->GetPosition().y, 0.2f, 0.02f);

  body->GetSceneObject()->SetActive(false);
  body->GetSceneObject()->SetActive(true);
  RunSeconds(1);
  // The pair is asked for in the opposite order, which must make no difference.
  EXPECT_TRUE(Physics::IsCollisionIgnored(*floor, *box));
  EXPECT_NEAR(body->GetPosition().y, 0.2f, 0.02f);

  body->GetSceneObject()->SetLayer(Layers::FromName("NoCollision"));
  RunSeconds(1);
  // Without any support, one second of falling covers nearly 5.
  EXPECT_LT(body->GetPosition().y, -3.0f);
}

TEST_F(Contacts, SurfacesSetBounceAndFriction) {
  AddFloor();
  const Ref<PhysicsMaterial> icyRubber = Create<PhysicsMaterial>();
  icyRubber->friction = 0.0f;
  // Minimum and Maximum let this material win on both counts, whatever the floor has: the contact
  // gets friction 0 and bounce 0.8.
  icyRubber->frictionMix = SurfaceMix::Minimum;
  icyRubber->bounce = 0.8f;
  icyRubber->bounceMix = SurfaceMix::Maximum;
  const Ref<RigidBody> plain = AddCrate({0, 1.5f, 0});
  const Ref<RigidBody> lively = AddCrate({0, 1.5f, 5});
  lively->FindComponent<Collider>()->SetMaterial(icyRubber);
  for (Ref<RigidBody> body : {plain, lively}) body->SetVelocity({1, 0, 0});
  // The crates fall by 1 and land at about 4.4, and 0.8 of that is 3.5, just above the limit.
  EXPECT_TRUE(RunUntil([&] { return lively->GetVelocity().y > 3.0f; }, 1.0f));
  RunSeconds(1);
  EXPECT_NEAR(lively->GetVelocity().x, 1.0f, 0.05f);
  EXPECT_NEAR(plain->GetVelocity().Length(), 0.0f, 0.05f);
}

TEST_F(Contacts, HooksMayDestroyAnything) {
  const Ref<Collider> floor = AddFloor();
  AddBox({0, 0.5f, 0}, {20, 1, 20})->SetTrigger(true);
  std::vector<Ref<RigidBody>> crates;
  for (int i = 0; i < 6; ++i) {
    // Neighbours overlap by 0.1 and each crate is sunk 0.05 into the floor, inside the big
    // trigger, so many messages are due in the same step.
    crates.push_back(AddCrate({0.9f * i, 0.45f, 0}));
    crates.back()->AddComponent<ContactLog>()->onEntered = [&, i](Collider& other) {
      DestroyImmediately(other.GetSceneObject());
      // Odd crates destroy their own body and even ones that of the crate two further on, so a
      // hook may remove what is still waiting for a message, or find its target already gone. The
      // index is captured by value because the loop variable does not outlive its round.
      DestroyImmediately(i % 2 ? Ref<Object>(crates[i]) : crates[(i + 2) % 6]);
      // A query from inside a hook must work in a world that has just been changed.
      Physics::Raycast(Ray({0, 5, 0}, Vec3::Down()));
    };
  }
  RunFrames(10);
  EXPECT_FALSE(floor);
}

// A bolt is a dynamic body that is put at each new place by hand, with no velocity of its own.
TEST_F(Contacts, ABodyMovedByHandEachStepStillReportsWhereItHit) {
  AddBox({3, 0, 0}, {1, 4, 4});
  const Ref<RigidBody> bolt = Spawn<RigidBody>("Bolt");
  bolt->AddComponent<SphereCollider>()->SetRadius(0.05f);
  bolt->SetUseGravity(false);
  const Ref<ContactLog> log = bolt->AddComponent<ContactLog>();
  // The condition does the moving, so the bolt advances by 0.2 each time it is checked and stops
  // at the first report.
  ASSERT_TRUE(RunUntil(
      [&] {
        bolt->MovePosition(bolt->GetPosition() + Vec3(0.2f, 0, 0));
        return log->collisions.entered > 0;
      },
      1.0f));
  const ContactPoint& contact = log->firstCollision.GetContact(0);
  EXPECT_TRUE(IsNear(contact.normal, Vec3::Left(), 0.01f));
  // The wall's face is at 3 - 0.5 = 2.5. The bolt may be up to one move past it when it is
  // noticed, hence the tolerance of 0.2.
  EXPECT_NEAR(contact.point.x, 2.5f, 0.2f);
  EXPECT_FALSE(log->firstCollision.body);
}

// It ends each step where it was told, so it passes through both; what it met still hears of it.
TEST_F(Contacts, AKinematicBodyMovedFarInAStepFiresWhatItPassesAndHitsTheFirstWall) {
  AddBox({5.1f, 0, 0}, {0.01f, 4, 4})->SetTrigger(true);
  const Ref<Collider> wall = AddBox({7.1f, 0, 0}, {0.05f, 4, 4});
  const Ref<ContactLog> wallLog = wall->AddComponent<ContactLog>();
  AddBox({7.6f, 0, 0}, {0.05f, 4, 4});  // passed in the same step, behind the first
  const Ref<RigidBody> mover = Spawn<RigidBody>("Mover");
  mover->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
  mover->SetKinematic(true);
  const Ref<ContactLog> log = mover->AddComponent<ContactLog>();
  float goal = 0.0f;
  for (int step = 0; step < 4; ++step) {
    goal += 2.0f;  // the trigger is passed on the way to 6, the walls on the way to 8
    mover->MovePosition({goal, 0, 0});
    RunFrames();
    EXPECT_NEAR(mover->GetPosition().x, goal, 1e-4f) << "it ends where it was told";
  }
  // One more frame without a move, so that what was passed in the last step can report its exit.
  RunFrames();
  EXPECT_EQ(log->triggers.entered, 1);
  EXPECT_EQ(log->triggers.exited, 1);
  EXPECT_EQ(log->collisions.entered, 1) << "with the first wall that it met";
  EXPECT_EQ(log->collisions.exited, 1);
  EXPECT_TRUE(IsNear(log->firstCollision.GetContact(0).normal, Vec3::Left(), 0.01f));
  // The near face of the first wall, 7.1 - 0.025, and not the place where the mover ended.
  EXPECT_NEAR(log->firstCollision.GetContact(0).point.x, 7.075f, 0.01f);
  // The speed comes from the move itself: 2 in 1/72 s is 144.
  EXPECT_TRUE(IsNear(log->firstCollision.relativeVelocity, {-144, 0, 0}, 0.5f));
  EXPECT_EQ(wallLog->collisions.entered, 1);
  EXPECT_TRUE(IsNear(wallLog->firstCollision.GetContact(0).normal, Vec3::Right(), 0.01f));

  // A slow one touches as it always did, from the next step on.
  const Ref<ContactLog> slowLog = Spawn<RigidBody>("Slow")->AddComponent<ContactLog>();
  const Ref<RigidBody> slow = slowLog->GetSceneObject()->FindComponent<RigidBody>();
  slow->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
  slow->SetKinematic(true);
  slow->GetTransform()->SetPosition({6.9f, 0, 2});
  RunFrames();
  // The front goes from 7.0 to 7.08, just 0.005 past the wall's face at 7.075. The target does not
  // lie beyond the wall, so this is an ordinary lasting contact.
  slow->MovePosition({6.98f, 0, 2});
  RunFrames(2);
  EXPECT_EQ(slowLog->collisions.entered, 1);
  EXPECT_EQ(slowLog->collisions.exited, 0) << "it rests against the wall";
}

}  // namespace
}  // namespace vp
