/*
 * Presses buttons by tracked hand, by flat-screen input and by script, and checks how far the cap
 * moves, how often its events fire and what the attached devices do. Most tests call `Build`,
 * which places one button from a template and stores its cap in `button`. `Count` gives a
 * reference to a tally of an event, so the tests read the same variable again after each action.
 * The cover and the dating buzzer are booted alone, without that button.
 */
#include "game/objects/buttons/button_cover.h"
#include "game/objects/buttons/dating_button.h"
#include "game/objects/buttons/new_vude_button.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/buttons/object_launch_button.h"
#include "game/objects/device_test_support.h"

namespace vp {
namespace {

class ButtonTest : public DeviceTest {
 protected:
  // Where the cap rests in the world. `Depth` measures from this height, so it is 0 at rest and
  // grows as the cap goes down.
  static constexpr Vec3 kCap{0.0f, 1.035f, 0.5f};

  void Build(std::string_view capFields = {}, std::string_view devices = {},
             std::string_view moreObjects = {}) {
    // The arguments are not in the order of the parameters: `devices` fills the root's components
    // and `capFields` the cap's override. `moreObjects` follows the closing brace directly, so it
    // has to start with a comma unless it is empty.
    BootOnFoot(fmt::format(R"({{
      "name": "Test button", "template": "@templates/objects/button", "position": [0, 1, 0.5],
      "components": {{{}}},
      "overrides": {{"Cap": {{"layer": "ExteriorDynamic", "components": {{"ObjectButtonReal": {{{}}}}}}}}}}}{})",
                           devices, capFields, moreObjects));
    button = Find<ObjectButtonReal>("Test button/Cap");
  }

  float Depth() const { return kCap.y - button->GetTransform()->GetPosition().y; }

  Ref<ObjectButtonReal> button;
};

TEST_F(ButtonTest, AHandMovingInPressesItUntilItLeaves) {
  Build();
  const int& presses = Count(button->OnButtonPress);
  const int& releases = Count(button->OnButtonRelease);
  // From the side, and then slowly from above.
  PutHand(kCap + Vec3::Right() * 0.25f);
  Glide(TrackedPart::RightHand, kCap, 18);
  Glide(TrackedPart::RightHand, kCap + Vec3::Up() * 0.25f, 18);
  // The same 0.25 m in 90 frames instead of 18. At 72 frames a second that is 0.2 m/s against 1
  // m/s, too slow to count as a press even from the right direction.
  Glide(TrackedPart::RightHand, kCap, 90);
  Glide(TrackedPart::RightHand, kCap + Vec3::Up() * 0.25f, 18);
  RunFrames(8);
  EXPECT_EQ(presses, 0);

  Glide(TrackedPart::RightHand, kCap + Vec3::Up() * 0.069f, 13);  // 1 m/s, to just within reach
  ASSERT_TRUE(RunUntil([&] { return button->IsPressed(); }, 0.05f));
  // The press is reported before the cap has gone all the way. It reaches the full 0.02 m within
  // the next eight frames.
  EXPECT_LT(Depth(), 0.02f);
  RunFrames(8);
  EXPECT_NEAR(Depth(), 0.02f, 1e-4f);
  EXPECT_EQ(CountAllocations([] { RunFrames(10); }), CountAllocations([&] {
              button->SetEnabled(false);
              RunFrames(10);
            }));
  button->SetEnabled(true);
  // Switching the component off and on under a resting hand has neither released the button nor
  // pressed it again.
  EXPECT_EQ(std::pair(presses, releases), std::pair(1, 0));

  Glide(TrackedPart::RightHand, kCap + Vec3::Up() * 0.25f, 18);
  RunSeconds(0.2f);
  EXPECT_EQ(std::pair(presses, releases), std::pair(1, 1));
  EXPECT_NEAR(Depth(), 0.0f, 1e-4f);
}

// Runs each test twice, with `false` for the physics button and `true` for the one that works
// without physics.
class EitherButtonTest : public ButtonTest, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(NonPhysics, EitherButtonTest, testing::Bool());

TEST_P(EitherButtonTest, AFlatScreenPressComesUpAgainAndNeedsAnActiveButton) {
  Build(fmt::format(R"("_useNonPhysicsMethod": {})", GetParam()));
  const int& presses = Count(button->OnButtonPress);
  const int& releases = Count(button->OnButtonRelease);
  button->On2dPress();
  RunFrames(6);
  button->On2dPress();  // too soon
  RunSeconds(0.5f);
  // The second press came only six frames after the first and is dropped, not queued. The button
  // comes up by itself, as no hand holds it.
  EXPECT_EQ(std::pair(presses, releases), std::pair(1, 1));

  button->SetButtonActive(false);
  RunFrames();
  button->On2dPress();
  RunFrames();
  EXPECT_NEAR(Depth(), 0.0f, 1e-3f);
  button->SetButtonActive(true);
  // Gives a press that was merely put off until the button became active time to show itself. None
  // may come.
  RunSeconds(0.3f);
  EXPECT_EQ(presses, 1);

  button->IsForcingPressed = true;
  RunSeconds(0.3f);
  EXPECT_NEAR(Depth(), 0.02f, 1e-3f);
  // Forcing moves the cap down in both variants, but counts as a press only in the one without
  // physics.
  EXPECT_EQ(presses, GetParam() ? 2 : 1);
}

TEST_F(ButtonTest, AHandPushesAPhysicsButtonDownAlongItsAxis) {
  Build(R"("_useNonPhysicsMethod": false)");
  const int& presses = Count(button->OnButtonPress);
  const int& releases = Count(button->OnButtonRelease);
  PutHand(kCap + Vec3::Up() * 0.1f);
  Glide(TrackedPart::RightHand, kCap, 30);
  RunSeconds(0.3f);
  EXPECT_EQ(std::pair(presses, releases), std::pair(1, 0));
  // The whole position is compared, not just the height: the hand may push the cap down by 0.021 m
  // but not sideways or out of its seat.
  EXPECT_TRUE(IsNear(button->GetTransform()->GetPosition(), kCap - Vec3::Up() * 0.021f));
  Glide(TrackedPart::RightHand, kCap + Vec3::Up() * 0.1f, 30);
  EXPECT_EQ(std::pair(presses, releases), std::pair(1, 1));
}

TEST_F(ButtonTest, TheTeleporterSendsThePlayerOnRelease) {
  Build({}, R"("TeleporterButton": {"button": "Cap", "teleportTarget": "#Far"})",
        R"(, {"name": "Far", "position": [20, 0, 0], "components": {"VPSpawnPoint": {}}})");
  button->IsForcingPressed = true;
  RunSeconds(0.2f);
  // Holding the button down does nothing yet. The player moves only once it is let go.
  EXPECT_NEAR(HeadPosition().x, 0.0f, 0.01f);
  button->IsForcingPressed = false;
  RunSeconds(0.2f);
  EXPECT_NEAR(HeadPosition().x, 20.0f, 0.01f);
}

TEST_F(ButtonTest, ACoverSwingsAfterItsDelayUnlessCalledBack) {
  BootOnFoot(R"({"name": "Cover", "components": {"ButtonCover": {"openLocalEuler": [0, 60, 0]}}})");
  ButtonCover& cover = *Find<ButtonCover>("Cover");
  cover.Close(true, 0.3f);
  RunSeconds(0.25f);
  // Still fully open 0.25 s into a delay of 0.3 s.
  EXPECT_NEAR(At("Cover").GetLocalEuler().y, 60.0f, 0.01f);
  // Now 0.05 s past the delay, so the cover has begun to close but is far from shut. `Open` then
  // has to turn it round in mid-swing.
  RunSeconds(0.1f);
  EXPECT_LT(At("Cover").GetLocalEuler().y, 59.0f);
  cover.Open(true, 0.0f);
  RunSeconds(0.9f);
  EXPECT_NEAR(At("Cover").GetLocalEuler().y, 60.0f, 0.5f);
}

TEST_F(ButtonTest, AScriptedBuzzShutsThePlayerOut) {
  Build({}, R"("NewVudeButton": {"button": "Cap", "buzzerSFX": {"sound": "@sounds/beep"}})");
  const auto buzzer = Find<NewVudeButton>("Test button");
  const int& pushes = Count(buzzer->OnButtonPushed);
  button->DoPress();
  RunSeconds(0.5f);
  ASSERT_TRUE(RunToEnd(buzzer->NonPlayerButtonPush()));
  EXPECT_NEAR(Depth(), 0.0f, 1e-3f);
  button->DoPress();
  // The cap itself still goes down, so it is the buzzer that ignores the player after the scripted
  // push, not the button.
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(pushes, 1);
}

TEST_F(ButtonTest, TheLauncherMakesABallOnlyWhenNoneIsFree) {
  Build({}, R"("ObjectLaunchButton": {"button": "Cap", "launchers": ["#First", "#Second"],
                "projectiles": ["#Shot"], "ballTemplate": "@templates/objects/ball"})",
        R"(, {"name": "Shot", "template": "@templates/objects/ball", "position": [9, 0.12, 0]},
        {"name": "First", "position": [5, 1, 0], "components": {"BallLaunch": {
          "launchTransform": ".", "hatch": ".", "launchPower": 15, "button": "#Test button"}}},
        {"name": "Second", "position": [7, 1, 0], "components": {"BallLaunch": {
          "launchTransform": ".", "hatch": ".", "launchPower": 15, "button": "#Test button"}}})");
  // One press serves both launchers, but the list holds a single ball. The first launcher takes
  // it, and a second has to be made from the template for the other.
  button->DoPress();
  RunSeconds(2.3f);
  const auto& balls = Find<ObjectLaunchButton>("Test button")->projectiles;
  // The list has grown by one, so a ball that was made joins `projectiles`.
  ASSERT_EQ(balls.size(), 2u);
  EXPECT_GT(balls[0]->GetTransform()->GetPosition().y, 8.0f);
  // The free ball lay at x = 9 and the first launcher is at x = 5, so an x of 7 ties the new ball
  // to the second launcher.
  EXPECT_NEAR(balls[1]->GetTransform()->GetPosition().x, 7.0f, 0.01f);
  EXPECT_GT(balls[1]->rb->GetVelocity().y, 10.0f);
}

TEST_F(ButtonTest, TheDatingBuzzerTakesOnePressAtATime) {
  BootOnFoot(R"({"name": "Buzzer", "position": [0, 1, 0.8], "components": {
    "BoxCollider": {"isTrigger": true, "size": 0.1},
    "DatingButton": {"r": "Top", "button": "Top", "buzzerSound": {"sound": "@sounds/beep"}}},
    "children": [{"name": "Top", "components": {
      "MeshRenderer": {"mesh": "@builtin/box", "materials": ["@materials/palette#red"]}}}]})");
  const auto buzzer = Find<DatingButton>("Buzzer");
  const int& presses = Count(buzzer->onButtonPressPlayer);
  PutHand({0, 1, 0.8f});
  EXPECT_EQ(presses, 1);
  // Comes while the first press is still running, so it is not counted.
  buzzer->On2dPress();
  RunSeconds(1.6f);
  EXPECT_EQ(presses, 1);
  // The top is back in its resting place, which marks the end of the press. The next one counts
  // again, although the hand has never left the trigger.
  EXPECT_TRUE(IsNear(At("Buzzer/Top").GetLocalPosition(), {}));
  buzzer->On2dPress();
  EXPECT_EQ(presses, 2);
}

}  // namespace
}  // namespace vp
