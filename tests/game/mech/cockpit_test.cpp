/*
 * Drives the mech from the cockpit the way a player would, by moving a simulated hand, closing the
 * grip and pulling the trigger, then checks what the legs, levers and pulleys do with it. A test
 * boards first, since the controls take about a second to come out, and then takes hold of a
 * control before swinging it. Speeds and turn rates are measured from the mech's own pose over 36
 * frames, which is half a second at 72 frames a second, so doubling gives units per second. Levers
 * other than the cockpit's own throttle are loaded from JSON in front of the body and worked with
 * the same hand helpers.
 */
#include "cockpit_fixture.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/cockpit/mech_pulley_obj_behavior.h"
#include "game/mech/cockpit/mech_throttle.h"
#include "game/mech/cockpit/object_continuous_throttle.h"
#include "game/objects/controls/pinball_plunger.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {
namespace {

// Permits everything but one ability, which a test can change while the restricter stays
// registered. The new choice shows once the controls have run a couple of frames.
class Forbidder final : public Object, public IAbilityRestricter {
 public:
  VPRestrictableAbility forbidden = VPRestrictableAbility::None;

  const std::string& GetName() const override { return name; }
  bool IsPermitted(VPRestrictableAbility ability) const override { return ability != forbidden; }

 private:
  std::string name = "Forbidder";
};

// Runs one grab through walking, boosting and the tip that teaches boosting. Speed tops out at 5,
// and the trigger doubles it to 10 only when the lever is pushed past its end.
TEST_F(CockpitTest, TheThrottleWalksAndBoosts) {
  Board();
  EXPECT_NEAR(MeasureSpeed(), 0.0f, 1e-4f);
  TakeThrottle();
  SwingThrottle(20.0f);
  PullTrigger(Side::Right, 1.0f);
  EXPECT_FALSE(Throttle().IsBoosting) << "only past the end";
  PullTrigger(Side::Right, 0.0f);

  // The lever gives full speed at 30 degrees, as the cruise test's 5 * angle / 30 shows, so 40
  // puts the hand past the end while the walk stays at 5.
  SwingThrottle(40.0f);
  EXPECT_NEAR(MeasureSpeed(), 5.0f, 0.01f);
  EXPECT_TRUE(Find("Boost tip")->IsActiveSelf());
  PullTrigger(Side::Right, 1.0f);
  EXPECT_NEAR(MeasureSpeed(), 10.0f, 0.01f);
  EXPECT_EQ(VPGameData::GOO->BoostCount, 1);

  // Stands in for a long run of boosts. The tip goes away at this count, but boosting itself must
  // stay available.
  VPGameData::GOO->BoostCount = 50;
  PullTrigger(Side::Right, 0.0f);
  EXPECT_NEAR(MeasureSpeed(), 5.0f, 0.01f);
  EXPECT_TRUE(Throttle().IsBoostEnabled());
  EXPECT_FALSE(Find("Boost tip")->IsActiveSelf());
}

// Pulling the lever back does nothing by itself. One pull of the trigger engages reverse, which
// outlives the release and runs at half the forward speed, until the lever passes neutral again.
TEST_F(CockpitTest, ReverseNeedsTheTriggerAndLastsUntilNeutral) {
  Board();
  TakeThrottle();
  SwingThrottle(-30.0f);
  EXPECT_NEAR(MeasureSpeed(), 0.0f, 1e-4f);
  PullTrigger(Side::Right, 1.0f);
  PullTrigger(Side::Right, 0.0f);
  EXPECT_NEAR(MeasureSpeed(), -2.5f, 0.01f);
  SwingThrottle(5.0f);
  EXPECT_FALSE(Throttle().IsReversing);
}

// Letting go at 9 degrees drops the lever back to 0, while at 11 it stays and the mech walks on at
// 5 * 11 / 30, about 1.8. The second pass can take the lever anew because TakeThrottle reads where
// the knob is now.
TEST_F(CockpitTest, TheThrottleCruisesOnlyBeyondItsDeadZone) {
  Board();
  for (const auto [letGoAt, restsAt] : {std::pair(9.0f, 0.0f), std::pair(11.0f, 11.0f)}) {
    TakeThrottle();
    SwingThrottle(letGoAt);
    Grip(Side::Right, 0.0f, 20);
    EXPECT_NEAR(Throttle().GetThrottleDisplayAngs(), restsAt, 0.5f);
    EXPECT_NEAR(MeasureSpeed(), 5.0f * restsAt / 30.0f, 0.1f);
  }
}

// Follows the throttle out of the control area and back: it must drop from the hand, fall silent
// and fold away, then come out again at neutral and ready to be grabbed.
TEST_F(CockpitTest, LeavingTheAreaStowsTheThrottleAndSilencesIt) {
  Board();
  ASSERT_TRUE(MechControlCenter::IsPlayerInControlArea);
  TakeThrottle();
  SwingThrottle(30.0f);
  // Looks only at looping sounds, so a one-shot click that is still fading cannot be mistaken for
  // the hum.
  const auto isHumming = [] {
    return std::ranges::any_of(Throttle().FindComponents<VPAudioEvent>(), [](Ref<VPAudioEvent> e) {
      return e->GetData().eventType == VPAudio::VPAudioData::EventType::Loop && e->IsPlaying();
    });
  };
  ASSERT_TRUE(isHumming());

  Body().TeleportDataPlayer({0.0f, 0.0f, 1.0f}, true, true);
  RunSeconds(1.0f);
  EXPECT_FALSE(MechControlCenter::IsPlayerInControlArea);
  EXPECT_FALSE(Throttle().baseObj->isGrabbed);
  EXPECT_FALSE(isHumming());
  EXPECT_NEAR(MeasureSpeed(), 0.0f, 1e-4f);
  // Stopping the legs also touches the lever, and must not swing a folded one back to its neutral
  // angle: it has to stay at -180.
  Legs().ForceStop();
  RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(Throttle().GetThrottleDisplayAngs(), -180.0f) << "a stop leaves it folded";

  // Back to where the body stands when it boards, so the lever has to unfold by itself.
  Body().TeleportDataPlayer({0.0f, 0.0f, 4.25f}, true, true);
  RunSeconds(1.0f);
  EXPECT_FALSE(Throttle().baseObj->ungrabbable);
  EXPECT_FLOAT_EQ(Throttle().GetThrottleDisplayAngs(), 0.0f);
}

// The throttle is held throughout, so the first half proves that locking the pulleys leaves it in
// the hand, and the second that forbidding the throttle takes it away and folds it while the
// pulleys unlock.
TEST_F(CockpitTest, AForbiddenAbilityLocksOnlyItsOwnControls) {
  Board();
  const Ref<Forbidder> forbidder = Create<Forbidder>();
  VPAbilityPermission::Instance().AddRestricter(forbidder);
  TakeThrottle();
  forbidder->forbidden = VPRestrictableAbility::MechTurnPulleys;
  RunFrames(2);
  EXPECT_TRUE(Controls().Pulleys[0]->IsLocked() && Controls().Pulleys[1]->IsLocked());
  EXPECT_TRUE(Throttle().baseObj->isGrabbed);

  forbidder->forbidden = VPRestrictableAbility::MechThrottle;
  RunFrames(2);
  EXPECT_FALSE(Controls().Pulleys[0]->IsLocked());
  EXPECT_FALSE(Throttle().baseObj->isGrabbed);
  EXPECT_TRUE(Throttle().IsRetracted());
}

// The left pulley turns the mech to negative yaw and the right one to positive. The grip point is
// read afresh in each pass because the first pass has already turned the mech, and the pulleys
// with it.
TEST_F(CockpitTest, EachPulleyTurnsToItsSideAndFasterWithTheTrigger) {
  Board();
  for (const Side side : {Side::Left, Side::Right}) {
    const float sense = side == Side::Left ? -1.0f : 1.0f;
    const MechPulleyObjBehavior& pulley = *Controls().Pulleys[side == Side::Left ? 0 : 1];
    const Vec3 grip = pulley.GetTransform()->GetPosition();
    TakeHold(side, grip);
    Reach(side, grip + Vec3::Down() * 0.4f);
    // The applied turn is in degrees per frame, so times 72 it is degrees per second: 35 for a
    // plain pull, and 87.5, or 2.5 times as much, with the trigger.
    EXPECT_NEAR(Legs().TurnSpeedAppliedThisFrame * 72.0f, sense * 35.0f, 2.0f);
    PullTrigger(side, 1.0f);
    const float before = MechYaw();
    RunFrames(36);
    // DeltaAngle takes the shorter way round, so the measured half second stays right even where
    // the yaw wraps.
    EXPECT_NEAR(Math::DeltaAngle(before, MechYaw()) * 2.0f, sense * 87.5f, 5.0f);

    Grip(side, 0.0f);
    PullTrigger(side, 0.0f);
    EXPECT_EQ(Legs().TurnSpeedAppliedThisFrame, 0.0f);
    EXPECT_EQ(pulley.GetQuickTurnState(), MechPulleyObjBehavior::QuickTurnStates::Disabled);
  }
}

// Pulling the knob up only arms the jump; the release sets it off. The grip opens over a single
// frame so that the wait for the jump begins at once.
TEST_F(CockpitTest, ThePlungerJumps) {
  Board();
  const Vec3 knob = Controls().JumpPlungers[0]->GetTransform()->GetPosition();
  TakeHold(Side::Left, knob);
  Reach(Side::Left, knob + Vec3::Up() * 0.3f);
  Grip(Side::Left, 0.0f, 1);
  ASSERT_TRUE(RunUntil([] { return Legs().isJumping; }, 1.0f));
  RunFrames();
  EXPECT_NEAR(Legs().CurrentVelocityMag, 7.0f, 0.3f);
}

/// Levers that stand beside the data body's right hand, with their knob 0.3 above the pivot.
class OtherThrottleTest : public CockpitTest {
 protected:
  // Has to match the position of Base in the JSON below, because the hand is steered by this point
  // and not by the loaded object.
  static constexpr Vec3 kPivot{0.0f, 0.6f, 4.4f};

  // Loads a lever and leaves the right hand holding its knob. The components text follows a comma
  // in the JSON and so must not be empty, while children may be.
  static void Mount(std::string_view components, std::string_view children = {}) {
    Board();
    LoadObjects(fmt::format(R"({{"name": "Base", "position": [0, 0.6, 4.4],
      "components": {{"RigidBody": {{"isKinematic": true}}}},
      "children": [{{"name": "Bottom", "position": [0, 1, -0.577]}}, {{
        "name": "Test lever", "layer": "InteriorControls",
        "components": {{"SphereCollider": {{"center": [0, 0.3, 0], "radius": 0.07}},
                        "VPObject": {{"isInside": true, "useOwnMovementControls": true}}, {}}},
        "children": [{}]}}]}})",
                            components, children));
    RunFrames(3);
    TakeHold(Side::Right, kPivot + Vec3::Up() * 0.3f);
  }

  // Carries the hand along the knob's arc: 25 degrees is about 0.27 above the pivot and 0.13 ahead
  // of it.
  static void Swing(float degrees) {
    Reach(Side::Right, kPivot + Quat::Euler(degrees, 0, 0) * Vec3::Up() * 0.3f);
  }
};

// Walks one lever through a list of hand angles and trigger pulls. The rows depend on their order,
// since the lever keeps its stage and boost from one to the next.
TEST_F(OtherThrottleTest, TheStagedLeverShiftsStageByStage) {
  constexpr char kStage[] = R"({"sizeDegrees": 20, "textMesh": "Label", "glowObj": "Glow"})";
  Mount(fmt::format(R"("RigidBody": {{"useGravity": false}},
    "HingeJoint": {{"connectedBody": "..", "useSpring": true, "spring": {{"spring": 50, "damper": 5}}}},
    "SpatialAudioSource": {{}},
    "MechThrottle": {{"lowestStageBottomLocator": "../Bottom", "handleTopTransform": "Top",
      "boostButton": "Boost", "reverseButton": "Reverse", "switchSound": ".", "enterBoostSound": ".",
      "sensitivity": 1, "stageData": [{0}, {0}, {0}, {0}]}})",
                    kStage),
        R"({"name": "Top", "position": [0, 0.3, 0]}, {"name": "Boost"}, {"name": "Reverse"},
           {"name": "Glow"}, {"name": "Label", "components": {"Text": {}}},
           {"name": "Sparks", "components": {"ParticleSystem": {}}})");
  using Stage = MechThrottle::Stage;
  // With the trigger held, a boosting lever stays in D2 even when the hand comes back to 5
  // degrees. The same angle with the trigger released gives D1.
  const struct {
    float hand;
    float trigger;
    Stage stage;
    bool boosting;
  } steps[] = {{-15, 0, Stage::Neutral, false}, {-15, 1, Stage::Reverse, false},
               {-15, 0, Stage::Neutral, false}, {15, 0, Stage::D1, false},
               {25, 0, Stage::D2, false},       {50, 1, Stage::D2, true},
               {5, 1, Stage::D2, true},         {5, 0, Stage::D1, false}};
  const MechThrottle& lever = *Find<MechThrottle>("Test lever");
  for (const auto& step : steps) {
    Swing(step.hand);
    PullTrigger(Side::Right, step.trigger);
    EXPECT_EQ(lever.GetStage(), step.stage) << step.hand;
    EXPECT_EQ(lever.IsBoosting(), step.boosting) << step.hand;
  }
}

// Both readings fit (angle + 10) / 70: upright gives 10 / 70, and 53 degrees gives 63 / 70 = 0.9.
// At 65 degrees the lever reads zero, and it picks up again when the hand comes back.
TEST_F(OtherThrottleTest, TheContinuousLeverBoostsAndACancelFreesTheHand) {
  Mount(R"("RigidBody": {"isKinematic": true}, "ObjectContinuousThrottle": {})");
  ObjectContinuousThrottle& lever = *Find<ObjectContinuousThrottle>("Test lever");
  EXPECT_NEAR(lever.GetThrottleSpeed(), 10.0f / 70.0f, 0.01f);
  Swing(65.0f);
  EXPECT_EQ(lever.GetThrottleSpeed(), 0.0f);
  Swing(53.0f);
  EXPECT_NEAR(lever.GetThrottleSpeed(), 0.9f, 0.03f);

  // Taken just before the boost, which shifts the rig back by 0.15 and keeps the lever from being
  // dropped.
  const float restZ = Root().GetLocalPosition().z;
  PullTrigger(Side::Right, 1.0f);
  RunSeconds(0.3f);
  EXPECT_EQ(lever.GetThrottleSpeed(), 3.0f);
  EXPECT_NEAR(Root().GetLocalPosition().z, restZ - 0.15f, 0.01f);
  EXPECT_TRUE(lever.baseObj->undroppable);
  // Checked with no frame in between: the cancel itself must end the boost and free the hand.
  lever.CancelBoost();
  EXPECT_FALSE(lever.IsBoosting());
  EXPECT_FALSE(lever.baseObj->undroppable);
}

}  // namespace
}  // namespace vp
