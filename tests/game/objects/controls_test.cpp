/*
 * Boots small scenes written as JSON, works the controls in them with a simulated hand, and checks
 * the events they raise and the poses they end in. A typical case finds the component, attaches
 * counters, takes hold, moves the hand, lets go and runs time forward so that springs and tweens
 * can finish. Counters must be attached before the action, because they tally only the raises that
 * follow. The plunger cases share a fixture that starts with the right hand already on the knob,
 * while the others boot a scene of their own. Many inputs come in pairs on either side of a limit,
 * so a changed threshold shows up as a failed expectation.
 */
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/objects/controls/knife_switch.h"
#include "game/objects/controls/knob_behavior.h"
#include "game/objects/controls/lab_switchboard.h"
#include "game/objects/controls/pinball_plunger.h"
#include "game/objects/controls/switch_obj_behavior.h"
#include "game/objects/controls/turn_key.h"
#include "game/objects/controls/yole_obj_behavior.h"
#include "game/objects/device_test_support.h"

namespace vp {
namespace {

class PlungerTest : public DeviceTest {
 protected:
  // World position of the resting knob: 0.15 m above the plunger's own origin at (0, 1, 0.5).
  // Hands grip here and pulls are measured from here, so it has to change together with the
  // position in SetUp.
  static constexpr Vec3 kKnob{0.0f, 1.15f, 0.5f};

  // Leaves the right hand gripping the knob, so a test body can pull at once and must not take
  // hold again before its first LetGo.
  void SetUp() override {
    BootOnFoot(R"({"name": "Test plunger", "template": "@templates/objects/plunger",
                   "position": [0, 1, 0.5], "overrides": {"Knob": {"layer": "ExteriorDynamic"}}})");
    plunger = Find<PinballPlunger>("Test plunger/Knob");
    Hold("Test plunger/Knob", kKnob);
  }

  /// The template's travel is the square of the pull over a quarter of a metre.
  static void PullTo(float travel) { PutHand(kKnob + Vec3::Up() * 0.25f * Math::Sqrt(travel)); }
  // One-shot sounds are skipped, so a click that is still ringing does not count as humming.
  bool IsHumming() const {
    return std::ranges::any_of(plunger->FindComponents<VPAudioEvent>(), [](auto sound) {
      return !sound->ShouldPlayAudioSourceOneShot() && sound->IsPlaying();
    });
  }

  Ref<PinballPlunger> plunger;
};

TEST_F(PlungerTest, FiresOnceWhenLetGoBeyondTheThreshold) {
  // Count hands back a reference into a deque, and growing a deque at its end leaves earlier
  // elements in place. All three counters therefore stay live and can be read again after later
  // steps.
  const int& armed = Count(plunger->OnPlungeArmed);
  const int& disarmed = Count(plunger->OnPlungeDisarmed);
  const int& plunges = Count(plunger->OnPlunge);
  // The two pulls bracket the arming threshold. Because of the square, the hand is 0.202 m up for
  // a travel of 0.65 and 0.217 m up for 0.75.
  PullTo(0.65f);
  EXPECT_EQ(armed, 0);
  PullTo(0.75f);
  EXPECT_EQ(armed, 1);
  // The knob covers 0.16 m at full travel, so 0.75 lifts it 0.12 m although the hand has moved
  // 0.217 m.
  EXPECT_NEAR(plunger->GetTransform()->GetPosition().y, kKnob.y + 0.75f * 0.16f, 1e-3f);
  LetGo();
  RunSeconds(0.5f);
  EXPECT_EQ(plunges, 1);
  EXPECT_TRUE(IsNear(plunger->GetTransform()->GetPosition(), kKnob));

  Hold("Test plunger/Knob", kKnob);
  // The second pull arms at 0.9 and disarms on the way down to 0.5, so this release fires nothing.
  // The totals also show that the first release, which did fire, was not reported as a disarm:
  // that would make two.
  PullTo(0.9f);
  PullTo(0.5f);
  LetGo();
  RunSeconds(0.5f);
  EXPECT_EQ(std::tuple(armed, disarmed, plunges), std::tuple(2, 1, 1));
}

TEST_F(PlungerTest, AnAnalogPlungeTellsHowFarItWasPulled) {
  plunger->AnalogMode = true;
  std::vector<float> amounts;
  plunger->OnAnalogPlunge.Add(*plunger, [&](float amount) { amounts.push_back(amount); });
  const int& plunges = Count(plunger->OnPlunge);
  PullTo(0.85f);
  LetGo();
  RunSeconds(0.5f);
  // An assertion rather than an expectation, because the next line reads the first element and an
  // empty vector has none.
  ASSERT_EQ(amounts.size(), 1u);
  // The amount is not the raw travel of 0.85 but the share of the way from threshold to full
  // travel. With a threshold of 0.7 that is (0.85 - 0.7) / (1 - 0.7) = 0.5.
  EXPECT_NEAR(amounts[0], 0.5f, 0.01f);
  // In analog mode the plain event stays silent; a listener has to pick the event that matches the
  // mode.
  EXPECT_EQ(plunges, 0);
}

TEST_F(PlungerTest, OnlyTheLastHandToLetGoFiresIt) {
  const int& plunges = Count(plunger->OnPlunge);
  // The left hand joins the right one from SetUp. PullTo moves the right hand only, so the left
  // stays at the rest point and its release must neither fire the plunger nor disturb the pull.
  Hold("Test plunger/Knob", kKnob, Side::Left);
  PullTo(0.9f);
  LetGo(Side::Left);
  RunSeconds(0.5f);
  EXPECT_EQ(plunges, 0);
  // The knob still stands at the right hand's travel, 0.9 * 0.16 = 0.144 m above rest.
  EXPECT_NEAR(plunger->GetTransform()->GetPosition().y, kKnob.y + 0.9f * 0.16f, 1e-3f);
  LetGo();
  RunSeconds(0.5f);
  EXPECT_EQ(plunges, 1);
  EXPECT_TRUE(IsNear(plunger->GetTransform()->GetPosition(), kKnob));
}

TEST_F(PlungerTest, LockingFreesBothHandsWithoutFiring) {
  plunger->AnalogMode = true;
  const int& plunges = Count(plunger->OnAnalogPlunge);
  Hold("Test plunger/Knob", kKnob, Side::Left);
  PullTo(0.9f);
  EXPECT_TRUE(IsHumming());
  plunger->SetLocked(true);
  // Both halves must be false in the same frame as the lock: the grab has ended and the loop has
  // stopped, with no time run in between.
  EXPECT_FALSE(plunger->baseObj->isGrabbed || IsHumming());
  // An unlock at once must not let a spring-back through either.
  MechControlCenter::IsPlayerInControlArea = true;
  plunger->SetLocked(false);
  RunSeconds(0.5f);
  EXPECT_EQ(plunges, 0);
  EXPECT_FALSE(plunger->baseObj->ungrabbable);

  // Leaving the control area makes the knob ungrabbable again and, as the last check shows, sinks
  // it 0.1 m below its rest position.
  plunger->OnControlAreaExit();
  RunSeconds(0.5f);
  EXPECT_TRUE(plunger->baseObj->ungrabbable);
  EXPECT_TRUE(IsNear(plunger->GetTransform()->GetPosition(), kKnob - Vec3::Up() * 0.1f));
}

using ControlsTest = DeviceTest;

TEST_F(ControlsTest, AKnifeSwitchSnapsPastTwentyFiveDegreesAndTakesItsNetworkAlong) {
  BootOnFoot(R"(
    {"name": "A", "template": "@templates/objects/knife_switch", "position": [0, 1, 0.5]},
    {"name": "B", "template": "@templates/objects/knife_switch", "position": [2, 1, 0.5]},
    {"name": "Net", "components": {"KnifeSwitchNetwork": {"knifeSwitches": ["#A/Blade", "#B/Blade"]}}})");
  using enum KnifeSwitchObjBehavior::KnifeState;
  const auto knife = Find<KnifeSwitchObjBehavior>("A/Blade");
  const int& downs = Count(knife->SwitchDown);
  const int& networkDowns = Count(Find<KnifeSwitchNetwork>("Net")->OnAnyKnifeSwitchDown);
  // A point 0.25 m from the blade's pivot, at the given swing beyond the blade's rest angle of 30
  // degrees.
  const auto gripAt = [](float swing) {
    return Vec3(0, 1, 0.5f) + Quat::Euler(0, 0, 30 + swing) * Vec3::Up() * 0.25f;
  };
  const auto bladeAngle = [] { return At("A/Blade").GetLocalEuler().z; };

  Hold("A/Blade", gripAt(0));
  PutHand(gripAt(20));
  // Short of the snap the blade lags behind the hand. At 20 of 25 degrees the share is 0.8, which
  // gives 30 + 19.8 * 0.894, about 47.7 degrees instead of 50.
  EXPECT_NEAR(bladeAngle(), 30.0f + 60.0f * 0.33f * Math::Sqrt(0.8f), 0.3f);
  LetGo();
  RunSeconds(0.3f);
  EXPECT_NEAR(bladeAngle(), 30.0f, 0.1f);
  EXPECT_EQ(downs, 0);

  Hold("A/Blade", gripAt(0));
  // Moved without PutHand, which would run 8 frames, about 0.11 s at 72 frames a second. The throw
  // takes about 0.1 s, so the Snapping state could be over before the next line looked for it.
  Device().Teleport(TrackedPart::RightHand, {gripAt(27), Quat::Identity()});
  ASSERT_TRUE(RunUntil([&] { return knife->GetState() == Snapping; }, 1.0f));
  const float thrownAt = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return downs > 0; }, 1.0f));
  EXPECT_NEAR(Time::Now() - thrownAt, 0.1f, 0.03f);
  // The other switch of the network is already Down when the first one raises its event; no
  // further frame is run for it.
  EXPECT_EQ(Find<KnifeSwitchObjBehavior>("B/Blade")->GetState(), Down);
  RunSeconds(0.45f);
  EXPECT_NEAR(bladeAngle(), 150.0f, 0.1f);
  LetGo();
  RunSeconds(0.5f);
  // The blade stays down after the release, and the network reports once although two of its
  // switches went down.
  EXPECT_EQ(std::tuple(knife->GetState(), downs, networkDowns), std::tuple(Down, 1, 1));
}

TEST_F(ControlsTest, ALeverRaisesItsEventWhenItsSwingEnds) {
  BootOnFoot(
      R"({"name": "L", "template": "@templates/objects/lever_switch", "position": [0, 1, 0.3]})");
  const int& offs = Count(Find<SwitchObjBehavior>("L")->SwitchOff);
  // A point 0.2 m from the lever's pivot, pitched by the given angle.
  const auto gripAt = [](float pitch) {
    return Vec3(0, 1, 0.3f) + Quat::Euler(pitch, 0, 0) * Vec3::Forward() * 0.2f;
  };
  Hold("L", gripAt(15));
  // Taking hold at 15 degrees leaves the lever where it is. The 7 degrees that follow are enough
  // for it to finish the swing on its own once released.
  EXPECT_TRUE(IsNear(At("L/Lever").GetLocalRotation(), Quat::Identity()));
  PutHand(gripAt(22));
  LetGo();
  // Letting go is not yet the switch: the event waits for the lever to arrive, near 68 degrees.
  EXPECT_EQ(offs, 0);
  RunSeconds(0.5f);
  EXPECT_EQ(offs, 1);
  EXPECT_NEAR(At("L/Lever").GetLocalEuler().x, 68.0f, 2.0f);
}

// Builds a mount with a grabbable dial at its origin and puts the given component text into the
// dial's component list. Doubled braces come out as single ones in the JSON; the lone pair is
// where the text goes.
std::string Turnable(std::string_view behavior) {
  return fmt::format(R"({{"name": "Mount", "position": [0, 1, 0.5], "children": [{{"name": "Dial",
      "components": {{"RigidBody": {{"isKinematic": true}}, "SphereCollider": {{"radius": 0.03}},
                      "VPObject": {{}}, {}}}}}]}})",
                     behavior);
}

TEST_F(ControlsTest, AKeyFlipsOnceInAGrabAndAResetLeavesItOff) {
  BootOnFoot(Turnable(R"("TurnKeyObjBehavior": {})"));
  const auto key = Find<TurnKeyObjBehavior>("Dial");
  const int& ons = Count(key->OnTurnToLock);
  const int& offs = Count(key->OnReset);
  Hold("Dial", {0, 1, 0.5f});
  // The rows run within one grab and build on each other. A twist of -30 or 70 does nothing, 80
  // flips the key, and going back to 10 neither undoes the flip nor adds another.
  for (auto [twist, flips] : {std::pair{-30.0f, 0}, {70.0f, 0}, {80.0f, 1}, {10.0f, 1}}) {
    PutHand({0, 1, 0.5f}, Quat::Euler(0, 0, twist));
    EXPECT_EQ(ons, flips) << twist;
  }
  LetGo();
  RunSeconds(0.3f);
  // Released at a twist of 10 degrees, the flipped key still settles on its full quarter turn.
  EXPECT_NEAR(At("Dial").GetLocalEuler().z, 90.0f, 0.1f);

  // The same rotation with the other sign is no turn.
  Hold("Dial", {0, 1, 0.5f});
  // Negating all four parts of a quaternion leaves the rotation the same. Read naively, though,
  // the 5 degrees become 355, which would look like a turn far past the flip angle.
  const Quat slight = Quat::Euler(0, 0, 5);
  PutHand({0, 1, 0.5f}, {-slight.x, -slight.y, -slight.z, -slight.w});
  key->Reset();
  RunSeconds(0.3f);
  EXPECT_TRUE(IsNear(At("Dial").GetLocalRotation(), Quat::Identity()));
  // Reset turns the dial back while it is still held and does not raise OnReset; the slight twist
  // before it has not raised it either.
  EXPECT_EQ(offs, 0);
}

TEST_F(ControlsTest, AKnobFollowsACrankAndTakesItsSavedDirections) {
  BootOnFoot(
      Turnable(R"("KnobBehavior": {"anchor": "..", "turnLever": {"sound": "@sounds/click"}})"));
  const auto knob = Find<KnobBehavior>("Dial");
  Hold("Dial", {0, 1.3f, 0.5f});
  // The hand goes from above the dial to beside it without twisting, so the quarter turn comes
  // from its path around the mount alone.
  PutHand({-0.3f, 1, 0.5f});
  // While held, a quarter turn reads 90 * 90 / 95, about 85.3 degrees. Once released, the dial
  // settles on the full 90.
  EXPECT_NEAR(At("Dial").GetLocalEuler().z, 90.0f * 90.0f / 95.0f, 0.3f);
  LetGo();
  RunSeconds(1.0f);
  EXPECT_NEAR(At("Dial").GetLocalEuler().z, 90.0f, 0.1f);

  struct Case {
    int direction;
    bool flipped;
    float angle;
  };
  for (auto [direction, flipped, angle] :
       {Case{1, false, 270}, {0, true, 180}, {2, true, 270}, {7, false, 270}, {3, true, 0}}) {
    // The flag adds half a turn, but angles do not follow the direction numbers in order: flipped,
    // 0 gives 180, 2 gives 270 and 3 gives 0. The pose is checked without running a frame, so it
    // must be set within the call.
    knob->SetImmediate(direction, flipped);
    EXPECT_TRUE(IsNear(At("Dial").GetLocalRotation(), Quat::Euler(0, 0, angle))) << direction;
  }
}

TEST_F(ControlsTest, TheYokeSteersWithinItsLimitsAndReturns) {
  BootOnFoot(R"({"name": "Yoke", "position": [0, 1, 0.5], "children": [
    {"name": "Neutral"}, {"name": "Drawn"}, {"name": "Base", "position": [0, 0, 1]},
    {"name": "Rings", "children": [{"name": "Ring", "components": {
      "MeshRenderer": {"mesh": "@builtin/box", "materials": ["@materials/palette#teal"]}}}]},
    {"name": "Cord", "components": {
      "MeshRenderer": {"mesh": "@builtin/cylinder", "materials": ["@materials/palette#dark"]},
      "SplineShaderRope": {"controlPoints": ["../Base", "../Drawn"], "splineMat": ".", "useCustomTangents": true}}},
    {"name": "Handle", "components": {
      "SphereCollider": {"radius": 0.03, "isTrigger": true}, "VPObject": {},
      "YoleObjBehavior": {
        "maxDistance": 0.2, "positionClampCurve": "Linear", "rotationClampCurve": "Linear",
        "deadzoneValues": 5, "angleConstraints": 40, "ringColorCurve": 1, "grabRing": "../Rings/Ring",
        "yoleVisuals": "../Drawn", "initialTransform": "../Neutral", "connector": "../Cord",
        "yoleBaseTransform": "../Base", "RetractDuration": 0.2, "RetractPositionCurve": "Linear",
        "RetractRotatonCurve": "Linear", "grabLoop": {"sound": "@sounds/hum_loop"}}}}]})");
  const auto yoke = Find<YoleObjBehavior>("Yoke/Handle");
  // The handle cannot be taken until Activate has been called, so the Hold further down depends on
  // that call.
  EXPECT_TRUE(yoke->baseObj->ungrabbable);
  // The scene lists a single ring, so the other ten are made when it starts. Stopping here on a
  // wrong count keeps the next line from asking for a child that is not there.
  ASSERT_EQ(At("Yoke/Rings").GetChildCount(), 11);
  // Halfway along the cord, which runs from z 0.5 at Drawn to z 1.5 at Base.
  EXPECT_TRUE(IsNear(At("Yoke/Rings").GetChild(6)->GetPosition(), {0, 1, 1}));

  yoke->Activate();
  Hold("Yoke/Handle", {0, 1, 0.5f});
  // 4 degrees lie within the dead zone of 5, 20 give 20 / 40 = 0.5, and -70 are clamped to -1. The
  // dead zone is not subtracted from larger angles, or 20 would give 15 / 35 = 0.43.
  for (auto [yaw, steering] : {std::pair{4.0f, 0.0f}, {20.0f, 0.5f}, {-70.0f, -1.0f}}) {
    PutHand({0.5f, 1, 0.5f}, Quat::Euler(0, yaw, 0));
    RunSeconds(0.3f);
    EXPECT_NEAR(yoke->GetNormalizedUpAngle(), steering, 0.02f) << yaw;
  }
  // The hand is 0.5 m to the side, but the visible part stops at the maxDistance of 0.2.
  EXPECT_TRUE(IsNear(At("Yoke/Drawn").GetLocalPosition(), {0.2f, 0, 0}, 0.01f));
  LetGo();
  RunSeconds(0.3f);
  EXPECT_TRUE(IsNear(At("Yoke/Drawn").GetLocalPosition(), {}));
  EXPECT_EQ(yoke->GetNormalizedUpAngle(), 0.0f);
}

TEST_F(ControlsTest, TheReaderSwipesOnlyItsCardAndOnlyOnce) {
  BootOnFoot(R"(
    {"name": "Card", "template": "@templates/objects/crate", "position": [9, 0.15, 0]},
    {"name": "Other", "template": "@templates/objects/crate", "position": [5, 1, 0]},
    {"name": "Reader", "position": [5, 1, 0], "components": {
      "BoxCollider": {"isTrigger": true, "size": 0.05}, "Animator": {"stateMachine": {"layers": [{"states": [{"name": "Still"}]}]}},
      "MeshRenderer": {"mesh": "@builtin/box", "materials": ["@materials/palette#white"]},
      "KeycardDoorAccess": {"targetCol": "#Card", "doorAnim": ".", "keyAnchor": ".", "light": ".",
                            "swipeSound": {"sound": "@sounds/beep"}}}})");
  const auto glow = [] { return Find<Renderer>("Reader")->GetMaterial()->GetColor("_Emissive"); };
  // The other crate starts inside the trigger, so a light that is still red after this time shows
  // that only the target card counts.
  RunSeconds(1.5f);
  EXPECT_EQ(glow(), Color::Red());
  // The swipe lifts the card out of the trigger and puts it back in.
  At("Card").SetPosition({5, 1, 0});
  ASSERT_TRUE(RunUntil([&] { return glow() == Color::Green(); }, 1.5f));
  RunSeconds(0.3f);
  // By now the card must be resting at the anchor, not travelling through a second swipe, and it
  // can no longer be taken.
  EXPECT_TRUE(IsNear(At("Card").GetPosition(), {5, 1, 0}));
  EXPECT_TRUE(Find<VPObject>("Card")->ungrabbable);
}

TEST_F(ControlsTest, TheLabsLightsComeBackOnByThemselves) {
  BootOnFoot(R"({"name": "Board", "children": [{"name": "On"}, {"name": "Off"}], "components": {
    "TopiaryLabSceneController": {}, "VPAudioEvent": {"sound": "@sounds/click"},
    "LabSwitchboard": {"sceneController": ".", "lightsOnSound": ".", "lightsOffSound": ".",
      "lightsIconPair": {"onIcon": "On", "offIcon": "Off"}, "timeToTurnLightsBackOn": 0.5}}})");
  Find<LabSwitchboard>("Board")->ToggleLights();
  // The two waits add up to 0.45 s and 0.55 s, on either side of the 0.5 s after which the lights
  // return.
  RunSeconds(0.45f);
  EXPECT_TRUE(IsShown("Board/Off") && !IsShown("Board/On"));
  RunSeconds(0.1f);
  EXPECT_TRUE(IsShown("Board/On") && !IsShown("Board/Off"));
}

}  // namespace
}  // namespace vp
