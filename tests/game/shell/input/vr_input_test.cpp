/*
 * Drives the simulated headset and checks the headset input that the fixture leaves active, from
 * buttons, sticks and pauses to frame rates, device names and haptics. A test changes the
 * controller state or requests a vibration, runs frames so that the input takes it up, and then
 * asks VPInput or the headset for the result. Controller state persists between frames, while a
 * haptic request counts for the next frame only.
 */
#include "engine/scene/frame.h"
#include "game/core/math/vp_transform.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/input/haptics_region.h"
#include "game/shell/input/vr_vp_input.h"
#include "input_fixture.h"

namespace vp {
namespace {

using VrInputTest = InputFixture;

TEST_F(VrInputTest, ButtonsHoldTheirIntents) {
  const std::pair<ControllerButton, Intents> kCases[] = {
      {ControllerButton::Grip, {Grab}},
      {ControllerButton::Trigger, {PrimaryToolAction}},
      {ControllerButton::StickClick, {SecondaryToolAction, SlowMo}},
      {ControllerButton::Primary, {DataBodyTeleport, Lazer, SwapTools}},
      {ControllerButton::Secondary, {SwapPerspective, Speak}},
      {ControllerButton::StickTouch, {TouchStickOrPad}},
      {ControllerButton::Menu, {MenuButton}},
  };
  for (const auto& [button, intents] : kCases) {
    for (Side side : kBothSides) headset.SetButton(side, button, true);
    RunFrames();
    EXPECT_EQ(Held(left), intents);
    // The menu button counts for the left hand alone, though it is pressed on both controllers.
    EXPECT_EQ(Held(right), button == ControllerButton::Menu ? Intents() : intents);
    // No frame follows the release, so the next case's frame sees the old button go and the new
    // one come together; the old intents must not linger.
    for (Side side : kBothSides) headset.SetButton(side, button, false);
  }
}

TEST_F(VrInputTest, AStickPushedAlongOneAxisFlicks) {
  const struct {
    VPInput::Hand hand;
    Vec2 stick;
    // A flick needs one axis pushed far enough and the other nearly still. Sideways, 0.35 counts
    // and 0.34 does not, and 0.2 on the other axis is allowed where 0.3 spoils it. Turning belongs
    // to the right stick, so the same push on the left gives nothing.
    Intents intents;
  } kCases[] = {
      {right, {0.36f, 0.2f}, {QuickTurnRight}},
      {right, {-0.35f, 0}, {QuickTurnLeft}},
      {left, {0.36f, 0.2f}, {}},
      {right, {0.36f, 0.3f}, {}},
      {right, {0.34f, 0}, {}},
      {left, {0.2f, -0.4f}, {VacDirectionIn}},
      {right, {0, 1}, {VacDirectionOut}},
      {right, {0.26f, -0.9f}, {}},
  };
  for (const auto& [hand, stick, intents] : kCases) {
    // The other hand may still have its stick pushed from an earlier case, so the check asks for
    // this hand only.
    headset.EditController(SideOf(hand)).stick = stick;
    RunFrames();
    EXPECT_EQ(Held(hand), intents) << stick.x << ", " << stick.y;
  }
}

TEST_F(VrInputTest, EdgesLastAFrameAndAPauseEndsAPress) {
  headset.SetGrip(Side::Right, 0.8f);
  RunFrames();
  EXPECT_TRUE(VPInput::GetButtonDown(Grab));
  // The grip is still held, but the edge belongs to the frame in which the press began.
  RunFrames();
  EXPECT_FALSE(VPInput::GetButtonDown(Grab));

  VPInput::IsInputPaused = true;
  VPInput::TriggerHaptic(1.0f, right, HapticsPriority::ToolAdd);
  // Moving up by one frame's time within one frame makes a speed of 1 per second, which
  // GetFinessedVelocity is expected to report as 1.5.
  const Vec3 moved = SimulatedHeadset::kRestingRightHand + Vec3::Up() * Time::kSimulatedFrame;
  headset.SetPose(TrackedPart::RightHand, {moved});
  RunFrames();
  // A pause silences buttons, grip pull, vibration and GetVelocity, while the hand and head poses
  // and the finessed velocity go on following the headset.
  EXPECT_EQ(Held(right), Intents());
  EXPECT_EQ(VPInput::GetGripTrigger(right), 0.0f);
  EXPECT_EQ(headset.GetVibration(Side::Right).amplitude, 0.0f);
  EXPECT_EQ(VPInput::GetVelocity(right), Vec3());
  EXPECT_TRUE(IsNear(VPInput::GetFinessedVelocity(right), {0, 1.5f, 0}));
  EXPECT_TRUE(IsNear(VPInput::GetHandTransform(right)->GetPosition(), moved));
  EXPECT_EQ(VPInput::GetHeadTransformInTrackingSpace().position, SimulatedHeadset::kRestingHead);

  VPInput::IsInputPaused = false;
  RunFrames();
  // The grip was not let go during the pause, so its end counts as a new press.
  EXPECT_TRUE(VPInput::GetButtonDown(Grab, right));
  // Losing the controller ends the press like a release, with an up edge that lasts one frame.
  headset.SetConnected(Side::Right, false);
  RunFrames();
  EXPECT_TRUE(VPInput::GetButtonUp(Grab, right));
  RunFrames();
  EXPECT_FALSE(VPInput::GetButtonUp(Grab, right));
}

TEST_F(VrInputTest, AMissingFeatureIsLoggedButTheTriggerFallsBackOnItsPull) {
  ControllerState& controller = headset.EditController(Side::Left);
  // An empty optional stands for a feature the device lacks. Without the trigger button the pull
  // decides, and it must exceed 0.7: exactly 0.7 is not a press, 0.71 is.
  controller.buttons[ToInt(ControllerButton::Trigger)].reset();
  for (float pull : {0.7f, 0.71f}) {
    controller.trigger = pull;
    RunFrames();
    EXPECT_EQ(VPInput::GetButton(PrimaryToolAction, left), pull > 0.7f);
  }
  ExpectError("Error! Asked for GripPull input but device");
  // A missing grip has no fallback: the request is logged as an error and reads as 0.
  controller.grip.reset();
  RunFrames();
  EXPECT_EQ(VPInput::GetGripTrigger(left), 0.0f);
}

TEST_F(VrInputTest, BelowThirtySixHertzAFrameStillCountsInFull) {
  headset.SetRefreshRate(20.0f);
  RunFrames(2);
  EXPECT_EQ(Time::GetPhysicsStep(), 1.0f / 20.0f);
  // The longest frame allowed is two physics steps, 0.1 seconds at 20 Hz, so the frame of 0.05
  // seconds run next is not cut short.
  EXPECT_EQ(Time::GetMaxFrameStep(), 2.0f / 20.0f);
  Frame::Run(1.0f / 20.0f);
  EXPECT_NEAR(Time::Delta(), 1.0f / 20.0f, 1e-6f);
}

TEST_F(VrInputTest, TheDeviceChoosesTheDriverAndThePhysicsStep) {
  headset.SetRefreshRate(90.0f);
  RunFrames(2);
  EXPECT_EQ(Time::GetPhysicsStep(), 1.0f / 90.0f);
  EXPECT_EQ(VPGlobalConstants::deviceSpecificTimeStep, 1.0f / 90.0f);
  // Two frames have run, but the rate is logged once.
  EXPECT_EQ(CountLogged("Setting framerate to: 90"), 1);
  EXPECT_EQ(Time::GetMaxFrameStep(), 2.0f / 90.0f);

  ExpectError("Error: did not recognize VR platform \"periscope\" as any supported platform");
  headset.SetGrip(Side::Left, 1.0f);
  const Ref<VrVPInput> input = Find<VrVPInput>("VrInput");
  using enum VrVPInput::VRPlatform;
  // Case does not matter, and "Desktop STANDALONE" holds both words, so standalone has to win over
  // desktop. A name without either gives None and the error announced above, which quotes the name
  // in lower case.
  for (const auto& [name, platform] : {std::pair{"Periscope", None},
                                       {"A Desktop set", DesktopVr},
                                       {"Desktop STANDALONE", StandaloneHeadset}}) {
    headset.SetDeviceName(name);
    // The name has to be set before SetAsInstance, which makes the input choose its platform anew.
    input->SetAsInstance();
    RunFrames();
    EXPECT_EQ(input->GetCurrentPlatform(), platform);
    // The left grip is fully pulled in all three cases, but it gives Grab only on the standalone
    // platform.
    EXPECT_EQ(VPInput::GetButton(Grab), platform == StandaloneHeadset);
  }
}

TEST_F(VrInputTest, ASecondInputStepsAsideUntilItIsMadeTheInstance) {
  const Ref<VrVPInput> second = Spawn<VrVPInput>();
  // While another input is the instance, a newcomer switches its own object off; SetAsInstance
  // then swaps the two.
  EXPECT_FALSE(second->GetSceneObject()->IsActiveSelf());
  second->SetAsInstance();
  EXPECT_TRUE(VPInput::instance == second && second->IsActiveAndEnabled());
  EXPECT_FALSE(Find("VrInput")->IsActiveSelf());
}

TEST_F(VrInputTest, TouchVelocityFollowsTheThumbAndFades) {
  for (int frame = 1; frame <= 30; ++frame) {
    // The stick gains 2 units per second, whatever the length of a frame, and that is the velocity
    // expected after 30 frames.
    headset.SetStick(Side::Left, {2.0f * frame * Time::kSimulatedFrame, 0});
    RunFrames();
  }
  EXPECT_NEAR(VPInput::GetTouchpadVelocity(left).x, 2.0f, 0.01f);
  // The jump back to the centre must not leave a lasting velocity: after 1.5 seconds it has faded
  // to nearly 0.
  headset.SetStick(Side::Left, {});
  RunSeconds(1.5f);
  EXPECT_NEAR(VPInput::GetTouchpadVelocity(left).x, 0.0f, 0.01f);
}

TEST_F(VrInputTest, HapticsAreSummedByPriorityWithoutAllocating) {
  using enum HapticsPriority;
  // Add requests sum up: 0.3 + 0.5 = 0.8. A ToolOverwrite of 0.2 replaces the tool and background
  // adds beside it, 0.2 followed by 0.4 at the same priority gives 0.4, and a CollisionOverwrite
  // of 0.4 comes on top of the tool's 0.2 for 0.6. The sum stops at 1. The empty case follows a
  // full one and shows that requests do not outlive their frame.
  const std::pair<std::vector<std::pair<float, HapticsPriority>>, float> kCases[] = {
      {{{0.3f, ToolAdd}, {0.5f, BackgroundAdd}}, 0.8f},
      {{{0.3f, ToolAdd}, {0.2f, ToolOverwrite}, {0.5f, BackgroundAdd}}, 0.2f},
      {{{0.2f, ToolOverwrite}, {0.4f, ToolOverwrite}}, 0.4f},
      {{{0.2f, ToolOverwrite}, {0.4f, CollisionOverwrite}}, 0.6f},
      {{{0.7f, NarrativeAdd}, {0.7f, NarrativeAdd}}, 1.0f},
      {{}, 0.0f},
  };
  RunFrames(2);
  for (const auto& [requests, amplitude] : kCases) {
    // The counted part covers the requests and the frame that sums them, so neither may allocate.
    const auto frame = [&] {
      for (const auto& [strength, priority] : requests)
        VPInput::TriggerHaptic(strength, left, priority);
      RunFrames();
    };
    EXPECT_EQ(CountAllocations(frame), 0);
    EXPECT_FLOAT_EQ(headset.GetVibration(Side::Left).amplitude, amplitude);
    EXPECT_EQ(headset.GetVibration(Side::Left).frequency, amplitude > 0 ? 0.5f : 0.0f);
    EXPECT_EQ(headset.GetVibration(Side::Right).amplitude, 0.0f);
  }
}

TEST_F(VrInputTest, ARegionPulsesOnceOnEachOfTwoEntrants) {
  LoadObjects(R"({"name": "Region", "components": {"HapticsRegion": {"_highLevelCurve": 0.6,
      "_hapticDuration": 1, "_spacingCurve": 1, "_spacingAmplitude": 0.1}}})");
  const Ref<HapticsRegion> region = Find<HapticsRegion>("Region");
  IHapticsHandler& hand = VPInput::HapticsHandlerForHand(left);
  // Also checks at each look that the right hand, the third entrant, feels nothing.
  const auto feelAfter = [&](float seconds) {
    RunSeconds(seconds);
    EXPECT_EQ(headset.GetVibration(Side::Right).amplitude, 0.0f);
    return headset.GetVibration(Side::Left).amplitude;
  };
  region->AddEntrant(hand);
  // This handler takes the second of the two places, which leaves none for the right hand.
  region->AddEntrant(NoOpHapticsHandler::I);
  region->AddEntrant(VPInput::HapticsHandlerForHand(right));
  // The times add up: nothing at 0.05 seconds, the pulse of 0.6 at 0.15, quiet again at 0.25, and
  // still quiet at 1.15, after the duration of 1 has passed.
  EXPECT_EQ(feelAfter(0.05f), 0.0f);
  EXPECT_EQ(feelAfter(0.1f), 0.6f);
  EXPECT_EQ(feelAfter(0.1f), 0.0f);
  EXPECT_EQ(feelAfter(0.9f), 0.0f);

  // Leaving frees the place, and coming back starts a new pulse with the same delay.
  region->RemoveEntrant(hand);
  region->AddEntrant(hand);
  EXPECT_EQ(feelAfter(0.15f), 0.6f);
}

}  // namespace
}  // namespace vp
