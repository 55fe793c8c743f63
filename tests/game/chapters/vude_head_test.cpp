/*
 * Checks the exchange between an animated head mesh and a loose, grabbable one. Raising the pull
 * event swaps the loose head in, LetMeGo sends it back to the neck, and a cooldown follows the
 * snap before it may be grabbed again. The tests follow this through the state value, isHeadOff,
 * ungrabbable and the two mesh renderers.
 */
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/chapters/plaza/dating/vude_vp_head.h"
#include "game/objects/object/vp_object.h"
#include "support/player_test.h"

namespace vp {
namespace {

using HeadState = VudeVPHead::VudeHeadState;

/// Vude's body with its animated head, and the grabbable head that stands in for it.
class VudeHeadTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The loose head starts at the same height as the neck, 1.6, so at boot it sits exactly on its
    // rocket's target.
    BootOnFoot(
        R"({"name": "HeadVude", "position": [2, 0, 4], "components": {"Animator": {"stateMachine": {"layers": [{"states": [{"name": "Still"}]}]}}}, "children": [
      {"name": "HeadVudeNeck", "position": [0, 1.6, 0], "children": [
        {"name": "HeadVudeAnimated", "components": {"MeshRenderer": {"mesh": "@builtin/sphere", "materials": ["@materials/palette#white"]}}}]},
      {"name": "HeadVudeLoose", "position": [0, 1.6, 0], "layer": "ExteriorDynamic", "components": {
         "RigidBody": {"mass": 1, "useGravity": false}, "SphereCollider": {"radius": 0.15}, "VPObject": {},
         "TransformTargetRocket": {"_rb": ".", "_target": "../HeadVudeNeck", "_positionMode": "Velocity"},
         "VudeVPHead": {"vpHead": ":VPObject", "rocket": ":TransformTargetRocket", "vudeAnimator": "..:Animator",
           "animationMeshHead": "../HeadVudeNeck/HeadVudeAnimated", "vpMeshHead": "HeadVudeMesh", "originalParent": ".",
           "impactSfx": {"sound": "@sounds/thud"}}},
       "children": [{"name": "HeadVudeMesh", "components": {"MeshRenderer": {"mesh": "@builtin/sphere", "materials": ["@materials/palette#white"]}}}]}]})");
    head = Find<VudeVPHead>("HeadVude/HeadVudeLoose");
  }

  Ref<VudeVPHead> head;
};

TEST_F(VudeHeadTest, APulledHeadAsksToComeBackAndCannotBeGrabbedUntilItHasSettled) {
  // At rest only the animated mesh is drawn; the two renderers must swap together or Vude would
  // show two heads or none.
  EXPECT_TRUE(Find<MeshRenderer>("HeadVudeAnimated")->IsEnabled());
  EXPECT_FALSE(Find<MeshRenderer>("HeadVudeMesh")->IsEnabled());
  head->vpHead->onBeingPulled.Raise();
  EXPECT_TRUE(head->isHeadOff);
  EXPECT_EQ(head->state, HeadState::Pulled);
  EXPECT_TRUE(Find<MeshRenderer>("HeadVudeMesh")->IsEnabled());
  EXPECT_FALSE(head->vpHead->rb->IsKinematic());
  head->vpHead->onBeingPulled.Raise();  // already off: nothing more
  // The head is left alone for just over 5 seconds, by which time the state has moved on from
  // Pulled by itself.
  RunSeconds(5.2f);
  EXPECT_EQ(head->state, HeadState::GiveMeMyHead);

  // Taking a seat sends it home; it stays out of reach until 3 s after it snaps on.
  head->vpHead->GetTransform()->SetPosition(Vec3(2, 1.6, 5));
  head->LetMeGo();
  EXPECT_TRUE(head->vpHead->ungrabbable);
  EXPECT_EQ(head->state, HeadState::DropMeNow);
  // The head was placed one unit from the neck, so it has to travel; 8 seconds is only an upper
  // limit on the wait.
  ASSERT_TRUE(RunUntil([&] { return head->state == HeadState::Dropped; }, 8.0f));
  EXPECT_TRUE(Find<MeshRenderer>("HeadVudeAnimated")->IsEnabled());
  // Dropped marks the snap, not the end. The animated mesh is already back, yet isHeadOff stays
  // true through the cooldown, which keeps a new pull from starting.
  EXPECT_TRUE(head->isHeadOff);
  EXPECT_TRUE(head->vpHead->ungrabbable);
  RunSeconds(3.1f);
  EXPECT_FALSE(head->isHeadOff);
  EXPECT_FALSE(head->vpHead->ungrabbable);
}

TEST_F(VudeHeadTest, TakingBackAHeadThatIsOnEndsAtOnceWithTheSnap) {
  head->LetMeGo();
  ASSERT_TRUE(RunUntil([&] { return head->state == HeadState::Dropped; }, 2.0f));
  // With no earlier pull, isHeadOff is already false at the snap, unlike in the test above, where
  // it clears only after the 3 second wait.
  EXPECT_FALSE(head->isHeadOff);
}

}  // namespace
}  // namespace vp
