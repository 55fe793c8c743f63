/*
 * Checks the geometry, body and joint helpers against values worked out by hand, then the scale
 * wobble that follows a punch. The geometry tests place colliders and read the results without
 * running a frame. The spin and wobble tests depend on frames, since the motion is spread over
 * them. The wobble tests also spawn the coroutine container before they create the effect.
 */
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "game/core/components/motion/vp_transform_effect.h"
#include "game/core/physics/body_helpers.h"
#include "game/core/physics/collider_helpers.h"
#include "game/core/physics/vprb_transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/tools/plug_gun/punch_collider.h"
#include "support/world_test.h"

namespace vp {
namespace {

using namespace ZoExtensions;
using PhysicsHelpersTest = WorldTest;

TEST_F(PhysicsHelpersTest, MeasuresCollidersTogether) {
  LoadObjects(R"({"name": "Body", "components": {"RigidBody": {}, "BoxCollider": {}}, "children": [
    {"name": "Ball", "position": [4, 0, 0], "components": {"SphereCollider": {}}},
    {"name": "Off", "position": [0, 9, 0], "active": false, "components": {"BoxCollider": {}}}]})");
  const Ref<Collider> ball = Find<Collider>("Ball");
  // The null entry must be skipped. From (3, 0, 0) the box surface at x = 0.5 is 2.5 away and the
  // ball's at 3.5 is 0.5 away, so the ball wins.
  const std::vector<Ref<Collider>> colliders{nullptr, Find<Collider>("Body"), ball};
  EXPECT_TRUE(IsNear(ClosestPointOnColliders(colliders, {3, 0, 0}), {3.5f, 0, 0}));
  EXPECT_TRUE(ContainsPoint(*ball, {4.1f, 0.2f, 0}));
  // This point is inside the ball's bounding box but 0.64 from its centre, beyond the radius of
  // 0.5, so a test against bounds would wrongly accept it.
  EXPECT_FALSE(ContainsPoint(*ball, {4.45f, 0.45f, 0}));
  // The joint bounds run from x = -0.5 to 4.5 and are 1 high and 1 deep, which gives 5. The
  // inactive child at y = 9 must stay out, or the height would be 10.
  EXPECT_NEAR(GetVolume(GetBounds(*Find<RigidBody>("Body"))), 5.0f, 1e-2f);
  Ref<BoxCollider> box;
  EXPECT_TRUE(TryGetComponentFromRB(*ball, box));

  box->GetTransform()->SetLocalScale({-1, -2, 3});
  RemoveNegativeScales(*box);
  EXPECT_EQ(box->GetTransform()->GetLocalScale(), Vec3(1, -2, 3));
}

TEST_F(PhysicsHelpersTest, FindsTheEndsOfACapsule) {
  const Ref<CapsuleCollider> capsule = Spawn<CapsuleCollider>();
  const Quat lying = Quat::Euler(90, 0, 0);
  capsule->GetTransform()->SetPose({1, 0, 0}, lying);
  capsule->GetTransform()->SetLocalScale(Vec3::Splat(2));
  capsule->SetHeight(4);
  capsule->SetCenter(Vec3::Up());
  // Turned by 90 degrees, the capsule's up axis points along z. Its centre lies at z = 1 * 2 = 2
  // and its scaled half height is 4, so the top is at 6; the cylinder's bottom is 2 - 4 + 1 = -1,
  // with a scaled radius of 1.
  EXPECT_TRUE(IsNear(GetTop(*capsule), {1, 0, 6}));
  EXPECT_TRUE(IsNear(GetCylinderBottom(*capsule), {1, 0, -1}));
  EXPECT_TRUE(IsNear(GetCylinderTop(*capsule, 1, 1), {1, 0, 4}));
  EXPECT_TRUE(IsNear(
      GetCapsuleCylinderBottom({1, 0, 0}, lying, Vec3::Splat(2), Vec3::Up(), 4, 0.5f), {1, 0, -1}));
}

TEST_F(PhysicsHelpersTest, SpinsABodyAndPutsItBack) {
  const Ref<RigidBody> body = Spawn<RigidBody>();
  body->AddComponent<SphereCollider>();
  RunFrames();
  const VPRBTransform snapshot(*body);
  ExtensionMethods::ApplyRotationAsAngularVelocity(*body, Quat::Euler(0, 4, 0));
  RunFrames();
  EXPECT_TRUE(IsNear(body->GetRotation(), Quat::Euler(0, 4, 0)));
  // Changed after the snapshot was taken, so that Apply has to bring back the kinematic flag as
  // well as the pose.
  body->SetKinematic(true);
  snapshot.Apply(*body);
  EXPECT_TRUE(IsNear(body->GetTransform()->GetRotation(), Quat::Identity()));
  EXPECT_FALSE(body->IsKinematic());
}

TEST_F(PhysicsHelpersTest, JointTargetsAreTheWayBackInJointSpace) {
  const Ref<ConfigurableJoint> joint = Spawn<RigidBody>()->AddComponent<ConfigurableJoint>();
  joint->SetAxis(Vec3::Forward());
  ConfigurableJointExtensions::SetTargetRotationLocal(*joint, Quat::Euler(0, 0, 30), {});
  // The joint's x axis is the body's z axis here, so 30 degrees about z becomes a turn about x,
  // with its sign reversed because the target is the inverse rotation.
  EXPECT_TRUE(IsNear(joint->GetTargetRotation(), Quat::Euler(-30, 0, 0)));
  ExpectError("SetTargetRotation must be used with joints that are configured in world space.");
  // The error is reported but the target is still written: identity replaces the -30 degrees set
  // above.
  ConfigurableJointExtensions::SetTargetRotation(*joint, {}, {});
  EXPECT_TRUE(IsNear(joint->GetTargetRotation(), Quat::Identity()));
}

TEST_F(PhysicsHelpersTest, PunchWobblesNoMoreThanTheLimit) {
  Spawn<GlobalCoroutineContainer>();
  LoadObjects(R"({"name": "Sign", "components": {"PunchCollider": {}, "VPTransformEffect":
    {"_root": ".", "_usePunchCollider": ".", "_maxForce": 2, "_maxScaleOffset": 1}}})");
  RunFrames();
  Find<PunchCollider>("Sign")->onGloveCollisionAction.Raise({.relativeVelocity = {0, 0, 90}});
  // A speed of 90 is far beyond the force limit of 2, so the offset stops at 1 and the scale is 1
  // + 1. No frame runs after the hit, so the first offset must be applied at once.
  EXPECT_TRUE(IsNear(Find<Transform>("Sign")->GetLocalScale(), Vec3::Splat(2)));
}

TEST_F(PhysicsHelpersTest, WobbleSurvivesAFeebleHitAndSettlesExactly) {
  Spawn<GlobalCoroutineContainer>();
  const Ref<VPTransformEffect> effect = Spawn<VPTransformEffect>();
  const Ref<Transform> root = effect->_root = effect->GetTransform();
  const Vec3 rest(1, 2, 3);
  root->SetLocalScale(rest);
  // With equal limits the offset is 0.1 however strong the hit is.
  effect->_minScaleOffset = effect->_maxScaleOffset = 0.1f;
  effect->HitWithForce({0.005f, 0, 0});  // before it has started, too

  effect->Hit();
  int movedFrames = 0;
  // The comparison is exact, so a scale that merely comes close to rest counts as still moving.
  // The bound of 200 ends the loop if the effect never settles.
  for (; !root->GetLocalScale().ExactlyEquals(rest) && movedFrames < 200; ++movedFrames)
    RunFrames();
  EXPECT_EQ(movedFrames, 122);
}

}  // namespace
}  // namespace vp
