/*
 * Tests the ways in which the mech's feet and body follow its movement. Two leg animators are
 * loaded into the same small walker and must pass the same walk, during which one foot stays low
 * while the other lifts. The last test drives the animation controller by hand, frame by frame,
 * over lowered ground and checks the body's height and the animator's parameters.
 */
#include "engine/animation/animator.h"
#include "game/mech/body/mech_animation_controller.h"
#include "game/mech/body/mech_legs_ik_animators.h"
#include "support/world_test.h"

namespace vp {
namespace {

class WalkingBodyTest : public WorldTest {
 protected:
  /// Walks the object "Body" along +z for a while, with pauses in which the feet catch up.
  static void ExpectBothFeetToFollow() {
    Transform& body = *Find("Body")->GetTransform();
    const std::array feet{Find("Left")->GetTransform(), Find("Right")->GetTransform()};
    float highest = 0.0f;
    // The body covers 900 times 0.004, or 3.6 units, and then stands for 300 frames so that the
    // feet can settle.
    for (int frame = 0; frame < 1200; ++frame) {
      if (frame < 900) body.Translate(Vec3::Forward() * 0.004f);
      RunFrames();
      // The braced list makes minmax return values; with two plain arguments it would return
      // references to temporaries that are gone by the next line.
      const auto [lower, higher] =
          std::minmax({feet[0]->GetPosition().y, feet[1]->GetPosition().y});
      ASSERT_LT(lower, 0.11f) << "one foot is always down";
      highest = Math::Max(highest, higher);
    }
    // Without this, feet that merely slide along the ground would pass.
    EXPECT_GT(highest, 0.25f);
    for (const Ref<Transform> foot : feet) {
      EXPECT_NEAR(foot->GetPosition().z, body.GetPosition().z, 0.8f);
      EXPECT_NEAR(foot->GetPosition().y, 0.0f, 0.11f);
    }
  }

  // The component text is pasted into the body's braces and refers to the feet, rests and goals by
  // these names, so renaming a child breaks the callers. The feet start at 0.05, below the 0.11
  // that counts as down.
  static void LoadWalker(std::string_view component) {
    LoadObjects(fmt::format(R"({{"name": "Body", "components": {{{}}}, "children": [
      {{"name": "Left", "position": [-0.2, 0.05, 0]}}, {{"name": "Right", "position": [0.2, 0.05, 0]}},
      {{"name": "Left rest", "position": [-0.2, 0, 0]}}, {{"name": "Right rest", "position": [0.2, 0, 0]}},
      {{"name": "Lead", "children": [{{"name": "Left goal", "position": [-0.2, 0.4, 0.1]}},
                                     {{"name": "Right goal", "position": [0.2, 0.4, 0.1]}}]}}]}})",
                            component));
  }
};

TEST_F(WalkingBodyTest, TheSwingingWalkerAlternatesItsFeet) {
  LoadWalker(R"("MechLegsIKAnimator": {"_targetRoot": "Lead", "_maxOffsetDistance": 0.2,
    "_offsetAccumulationRate": 50, "_liftSpeed": 8,
    "_leftFoot": {"_iKtarget": "Left", "_goal": "#Left goal", "_root": "."},
    "_rightFoot": {"_iKtarget": "Right", "_goal": "#Right goal", "_root": "."}})");
  ExpectBothFeetToFollow();
}

TEST_F(WalkingBodyTest, TheSteppingWalkerMovesTheFootThatLags) {
  // Unlike the swinging walker, this one is given a resting position for each foot and no root to
  // lead the goals.
  LoadWalker(R"("MechLegsIKAnimator2": {
    "_leftFoot": {"_ikTarget": "Left", "_maxStepGoal": "#Left goal", "_restingPosition": "Left rest"},
    "_rightFoot": {"_ikTarget": "Right", "_maxStepGoal": "#Right goal", "_restingPosition": "Right rest"}})");
  ExpectBothFeetToFollow();
}

TEST_F(WalkingBodyTest, TheAnimatedBodySinksToItsLowerFootExceptInAJump) {
  // The ground's centre is at -0.9 and it is 1 high, so its surface lies at -0.4, the height to
  // which the body has to sink. Both feet use the same goal, so either one is the lower.
  LoadObjects(R"(
    {"name": "Ground", "position": [0, -0.9, 0], "layer": "MechWalkable",
     "components": {"BoxCollider": {"size": [9, 1, 9]}}},
    {"name": "Root"},
    {"name": "Body", "components": {
       "Animator": {"stateMachine": {"parameters": [
         {"name": "movementSpeed", "kind": "Float"}, {"name": "horizontalMotion", "kind": "Float"},
         {"name": "lateralMotion", "kind": "Float"}, {"name": "doJump", "kind": "Trigger"},
         {"name": "isJumping", "kind": "Bool"}],
       // Only a state that is never entered tests the jump, so that it stays as the controller sets it.
       "layers": [{"states": [{"name": "Walking"}, {"name": "Unused", "transitions": [{"to": "Walking", "conditions": [{"parameter": "doJump"}]}]}]}]}},
       "MechAnimationController": {"_controllerRoot": "#Root", "_animator": ".",
                                   "_leftFoot": "#Goal", "_rightFoot": "#Goal"}},
     "children": [{"name": "Foot"}]},
    {"name": "Goal", "components": {"FootIKHeightTracker": {
       "_foot": "#Foot", "_animationRoot": "#Body", "_controllerRoot": "#Root", "_smoothingSpeed": 20}}})");
  MechAnimationController& body = *Find<MechAnimationController>("Body");
  Animator& animator = *Find<Animator>("Body");
  const auto animate = [&](bool isJumping, int frames) {
    for (int i = 0; i < frames; ++i) {
      RunFrames();
      body.UpdateAnimation({0.0f, 5.0f, -2.0f}, Vec3::Right(), isJumping);
    }
  };

  animate(false, 100);
  EXPECT_NEAR(body.GetTransform()->GetPosition().y, -0.4f, 1e-3f);
  // Only the level part of the velocity counts: the 5 upwards is ignored and the 2 along negative
  // z remains. For a body facing positive x that is straight to its right, hence the 2 in the
  // sideways parameter as well.
  EXPECT_NEAR(animator.GetFloat("movementSpeed"), 2.0f, 1e-3f);
  EXPECT_NEAR(animator.GetFloat("horizontalMotion"), 2.0f, 0.01f);
  EXPECT_TRUE(IsNear(Find("Goal")->GetTransform()->GetPosition(), {0.0f, -0.4f, -0.3f}, 0.01f));

  animate(true, 1);
  EXPECT_TRUE(animator.GetBool("doJump"));
  // Nothing consumes the trigger here, so it is cleared by hand. It must stay clear over the next
  // 30 frames, as only the start of a jump may set it.
  animator.ResetTrigger("doJump");
  animate(true, 30);
  EXPECT_FALSE(animator.GetBool("doJump"));
  EXPECT_EQ(body.GetTransform()->GetPosition().y, 0.0f);
}

}  // namespace
}  // namespace vp
