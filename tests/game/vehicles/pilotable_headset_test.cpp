/*
 * Flies a pilotable headset and checks its speed, regions, merging, autopilot, docking, resets,
 * sounds, displays and spawning. Most tests go through Boot, which builds the scene, puts the
 * headset in the player globals, switches it on and places it at 20 m; the other helpers read
 * those globals, so they need Boot first. A test then sets a speed, the lever or a place, runs
 * frames and reads the result. Resets go through the manager's static calls and events, which
 * Record collects. The headset flies along its negative forward, so what lies ahead has a negative
 * z. Frames run at 72 a second.
 */
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "engine/content/content.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/xr/simulated_headset.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/game_layers.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/display/display_widgets.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/controls/turn_key.h"
#include "game/objects/controls/yole_obj_behavior.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_registry.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/headset/flight/headset_docking_controller.h"
#include "game/vehicles/headset/flight/headset_lazer.h"
#include "game/vehicles/headset/flight/headset_merge_target.h"
#include "game/vehicles/headset/flight/headset_ui.h"
#include "game/vehicles/headset/flight/pilotable_headset_settings_region.h"
#include "game/vehicles/headset/flight/pilotable_headset_sfx.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "game/vehicles/roro_flap_scene.h"
#include "support/game_test.h"

namespace vp {
namespace {

// The checkpoint here is just a place. It plays no part in a reset until a test hands its
// transform to SetCheckpoint.
constexpr std::string_view kHeadsetAndManager = R"(
  {"name": "Headset", "template": "@templates/vehicles/pilotable_headset", "position": [0, 20, 0]},
  {"name": "Headset manager", "components": {"PilotableHeadsetManager": {"_pilotableHeadset": "../Headset"}}},
  {"name": "Checkpoint", "position": [5, 30, 5]})";

/// A switched-on headset 20 m up in a bare level, flying toward -z, and its manager.
class PilotableHeadsetTest : public GameTest {
 protected:
  // The extra objects are joined on with a comma only when there are some. They go to fmt as an
  // argument and not as the format, so their braces need no doubling.
  static PilotableHeadset& Boot(std::string_view moreObjects = {}) {
    std::string objects(kHeadsetAndManager);
    if (!moreObjects.empty()) objects += fmt::format(", {}", moreObjects);
    BootWith(objects);
    // Headset() and Throttle() dereference this global, so it has to be set before either is
    // called.
    VPPlayerGlobals::I->pilotableHeadset = Find<PilotableHeadset>("Headset");
    // Switching on takes it out of the mech's space, where the player stands; put it back.
    Headset().TurnOn();
    Headset().TeleportToPos({0, 20, 0}, Quat::Identity(), true);
    RunFrames();
    return Headset();
  }
  static PilotableHeadset& Headset() { return *VPPlayerGlobals::I->pilotableHeadset; }
  static AnalogMechThrottle& Throttle() { return *Headset().Throttle(); }
  // The lever stays where it is put, so the drive goes on until something moves it back.
  static void FullThrottle() { Throttle().SetThrottleControlAngs(Throttle().MaxSpeedAngle); }
  // Collects the flag of each raise in order, so a test can check how often an event came and with
  // what value. The listener is never removed; it shares ownership of the list, which therefore
  // lives on after the test has let go of it.
  template <class... Args>
  static std::shared_ptr<std::vector<bool>> Record(Event<Args...>& event) {
    auto raised = std::make_shared<std::vector<bool>>();
    event.Add(ListenerOwner::Forever(), [raised](bool flag) { raised->push_back(flag); });
    return raised;
  }
};

TEST_F(PilotableHeadsetTest, ADestroyedHeadsetGivesItsCrosshairsMaterialGroupsBack) {
  Boot();
  // The count is taken with the first headset already there, so the difference belongs to the
  // spare alone.
  const size_t groups = MaterialRegistry::Get().allActiveMatGroups.size();
  const Ref<SceneObject> spare =
      Instantiate(Content::Load<SceneObject>("templates/vehicles/pilotable_headset"),
                  Vec3(0, 40, 0), Quat::Identity());
  spare->FindComponent<PilotableHeadset>()->Init();
  RunFrames();
  // The count has to rise first. Without this check the equality after the destruction would also
  // hold for a spare that had never registered a group.
  EXPECT_GT(MaterialRegistry::Get().allActiveMatGroups.size(), groups);
  DestroyImmediately(spare);
  RunFrames();
  EXPECT_EQ(MaterialRegistry::Get().allActiveMatGroups.size(), groups);
}

TEST_F(PilotableHeadsetTest, FullThrottleApproachesTopSpeedAlongMinusForward) {
  PilotableHeadset& headset = Boot();
  const float startZ = headset.GetTransform()->GetPosition().z;
  FullThrottle();
  RunFrames(72);
  // The speed closes on a top speed of 50 by 1/144 of the gap each frame: 50 x (1 - (143/144)^72)
  // = 19.73 after a second. A change to the easing or to the frame rate moves this number.
  EXPECT_NEAR(headset.CurrentSpeed(), 19.73f, 0.05f);
  EXPECT_LT(headset.GetTransform()->GetPosition().z, startZ - 5.0f);
  EXPECT_NEAR(headset.GetTransform()->GetPosition().x, 0.0f, 0.01f);

  Throttle().IsBoosting = true;
  RunSeconds(0.5f);
  EXPECT_NEAR(headset.CurrentSpeed(), 150.0f, 0.5f);
  headset.TurnOff(true);
  // No frame has run since the switch-off, so the stop has to happen inside the call.
  EXPECT_EQ(headset.CurrentSpeed(), 0.0f);
  RunFrames(10);
  EXPECT_EQ(headset.CurrentSpeed(), 0.0f) << "a headset that is off stays put";
}

// The slow box spans z from -100 to 100 and the no-boost box from -40 to -20, inside it. At z =
// -30 both hold the headset and the later one rules; at z = 60 only the slow one is left, and its
// settings have to come back.
TEST_F(PilotableHeadsetTest, ARegionScalesTheTopSpeedAndTheLastEnteredGoverns) {
  PilotableHeadset& headset = Boot(R"(
    {"name": "Slow", "position": [0, 20, 0], "components": {"BoxCollider": {"size": [20, 20, 200]},
     "PilotableHeadsetSettingsRegion": {"settings": {"forwardSpeed": 0.5}}}},
    {"name": "No boost", "position": [0, 20, -30], "components": {"BoxCollider": {"size": [20, 20, 20]},
     "PilotableHeadsetSettingsRegion": {"settings": {"forwardSpeed": 0, "canBoost": false}}}})");
  RunFrames(2);
  // Half of the unscaled top speed of 50.
  EXPECT_EQ(headset.MaxForwardSpeed(), 25.0f);
  EXPECT_TRUE(headset.CanBoost());
  headset.TeleportToPos({0, 20, -30}, Quat::Identity(), true);
  RunFrames(2);
  EXPECT_FALSE(headset.CanBoost());
  EXPECT_EQ(headset.MaxForwardSpeed(), 0.0f);
  FullThrottle();
  RunFrames(5);
  EXPECT_EQ(headset.CurrentSpeed(), 0.0f);
  headset.TeleportToPos({0, 20, 60}, Quat::Identity(), true);
  RunFrames(2);
  EXPECT_TRUE(headset.CanBoost());
  EXPECT_EQ(headset.MaxForwardSpeed(), 25.0f);
}

// The same start at 20 m/s is flown twice for half a second with the lever at neutral: first in
// the open, where the speed has to fall below 16, then in a region whose deceleration factor is 0,
// where it has to hold.
TEST_F(PilotableHeadsetTest, WithTheLeverAtNeutralARegionsDecelerationSetsHowFastItSlows) {
  PilotableHeadset& headset = Boot(R"(
    {"name": "Coast", "position": [0, 20, -40], "components": {"BoxCollider": {"size": [20, 20, 20]},
     "PilotableHeadsetSettingsRegion": {"settings": {"forwardSpeed": 1, "decelerationMod": 0}}}})");
  headset.SetSpeed(20.0f, Vec3(0, 0, -20.0f));
  RunFrames(36);
  EXPECT_LT(headset.CurrentSpeed(), 16.0f) << "outside, it slows";
  headset.TeleportToPos({0, 20, -40}, Quat::Identity(), false);
  RunFrames(2);
  // The first run and the teleport leave another speed behind, so the second run is set to 20 m/s
  // again.
  headset.SetSpeed(20.0f, Vec3(0, 0, -20.0f));
  // From the middle of the box at z = -40, half a second at 20 m/s covers 10 m, which is as far as
  // its face at -50. A longer run would leave the region and begin to slow.
  RunFrames(36);
  EXPECT_GT(headset.CurrentSpeed(), 19.5f) << "where it may not slow, it coasts";
}

TEST_F(PilotableHeadsetTest, ARegionThatStopsOnEntryPutsTheLeverBack) {
  PilotableHeadset& headset = Boot(R"(
    {"name": "Halt", "position": [0, 20, -40], "components": {"BoxCollider": {"size": [20, 20, 20]},
     "PilotableHeadsetSettingsRegion": {"settings": {"forwardSpeed": 1}, "stopOnEnter": true}}})");
  FullThrottle();
  ASSERT_NE(Throttle().GetThrottleControlAngs(), 0.0f);
  // The teleport is asked not to stop the headset, so the lever's return to neutral is the work of
  // the region's stopOnEnter.
  headset.TeleportToPos({0, 20, -40}, Quat::Identity(), false);
  RunFrames(2);
  EXPECT_EQ(Throttle().GetThrottleControlAngs(), 0.0f) << "at neutral";
}

TEST_F(PilotableHeadsetTest, WhereTheTopSpeedIsNothingTheGaugeAndTheEngineReadNothing) {
  PilotableHeadset& headset = Boot(R"(
    {"name": "Stop", "position": [0, 20, -40], "components": {"BoxCollider": {"size": [20, 20, 20]},
     "PilotableHeadsetSettingsRegion": {"settings": {"forwardSpeed": 0}}}},
    {"name": "Headset display", "components": {"HeadsetUI": {"_headset": "../Headset",
      "speedRadial": "Gauge"}}, "children": [{"name": "Gauge", "components": {"UIBar": {}}}]})");
  const Ref<VPAudioEvent> loop = Find<PilotableHeadsetSFX>("Headset/Sounds")->GetFlightLoop();
  headset.TurnOff();
  headset.TurnOn();
  ASSERT_TRUE(RunUntil([&] { return loop->IsPlaying(); }, 5.0f));
  headset.TeleportToPos({0, 20, -40}, Quat::Identity(), false);
  RunFrames(2);
  ASSERT_EQ(headset.MaxForwardSpeed(), 0.0f);
  // The speed is forced above zero where the top speed is zero. A plain share of speed over top
  // speed would be infinite here; the gauge, the volume and the pitch all have to read 0 instead.
  headset.SetSpeed(5.0f, Vec3(0, 0, -5.0f));
  RunFrames();
  ASSERT_GT(headset.CurrentSpeed(), 0.0f);
  EXPECT_EQ(Find<UIBar>("Headset display/Gauge")->fillValue, 0.0f);
  const VPAudio::VPAudioData& sound = loop->GetLastAttachedEmitter()->GetBackingData();
  EXPECT_EQ(sound.volume, 0.0f);
  EXPECT_EQ(sound.pitch, 0.0f);
}

// The template's seats and screen are overridden with empty lists. The headset has to report each
// lack and then go on: no co-pilot is found, adding one does nothing harmful, and it still
// switches on and runs.
TEST_F(PilotableHeadsetTest, AHeadsetWithoutSeatsOrScreenNamesWhatIsMissingAndFliesOn) {
  BootWith(R"({"name": "Bare headset", "template": "@templates/vehicles/pilotable_headset",
      "position": [0, 20, 0],
      "components": {"PilotableHeadset": {"coPilots": [], "MotionScreenGridRenderers": []}}})");
  ExpectError("coPilots has no entry for Zodida");
  PilotableHeadset& headset = *Find<PilotableHeadset>("Bare headset");
  // The empty screen list is to be reported once, by the boot, before the missing seat is asked
  // for.
  EXPECT_EQ(CountLogged("MotionScreenGridRenderers is empty"), 1);
  EXPECT_FALSE(headset.GetCopilot(PilotableHeadset::HeadsetPassengers::Zodida));
  headset.AddCoPilot(PilotableHeadset::HeadsetPassengers::Zodida, true);
  headset.TurnOn();
  RunFrames(5);
  EXPECT_TRUE(headset.IsHeadsetOn());
}

TEST_F(PilotableHeadsetTest, AMergeTurnsAtFortyDegreesASecondLocksAfterThreeAndAHalfAndCloses) {
  PilotableHeadset& headset = Boot(R"({"name": "Merge point", "position": [30, 20, 0],
      "components": {"HeadsetMergeTarget": {"target": "."}}})");
  headset.AddPlayer();
  // Kept to show below that the headset turns on the spot and does not move before the approach
  // locks.
  const Vec3 place = headset.GetTransform()->GetPosition();
  // Off to the side: it turns its flying side, -forward, toward the point, which its forward
  // never looks at, so only the time locks the approach.
  headset.StartMerge(*Find<HeadsetMergeTarget>("Merge point"));
  EXPECT_TRUE(headset.IsMerging());
  RunSeconds(1.0f);
  // One second at 40 degrees a second.
  EXPECT_NEAR(Angle(Vec3::Forward(), headset.GetTransform()->GetForward()), 40, 2);
  // The time is now 3.3 s. The quarter turn took 90 / 40 = 2.25 s, so the flying side already
  // points along +x, but the 3.5 s that lock the approach are not up.
  RunSeconds(2.3f);
  EXPECT_TRUE(IsNear(-headset.GetTransform()->GetForward(), Vec3::Right(), 1e-3f));
  EXPECT_TRUE(IsNear(headset.GetTransform()->GetPosition(), place, 0.01f)) << "not yet locked";
  // At 3.8 s the approach is locked and under way. Measuring from here leaves the start out, and
  // the next second has to cover 5 m straight toward the point.
  RunSeconds(0.5f);
  const Vec3 from = headset.GetTransform()->GetPosition();
  RunSeconds(1.0f);
  EXPECT_TRUE(IsNear(headset.GetTransform()->GetPosition() - from, Vec3(5, 0, 0), 0.2f));
}

TEST_F(PilotableHeadsetTest, AMergeThatArrivesLoadsItsMilestoneOnce) {
  PilotableHeadset& headset = Boot(R"({"name": "Merge point", "position": [0, 20, 1],
      "components": {"HeadsetMergeTarget": {"target": ".", "sceneToLoad": "Loader"}},
      "children": [{"name": "Loader", "components": {"LoadMilestoneAction": {
        "_useTransitionOut": true}}}]})");
  // The bare level's milestone has no scene, so the load ends where the scenes would change.
  ExpectError("Cannot load the milestone START");
  const Ref<LoadMilestoneAction> loader = Find<LoadMilestoneAction>("Merge point/Loader");
  // Shared and not a local number, because the listener is never removed and may outlive the test.
  auto covered = std::make_shared<int>(0);
  loader->OnTransitionOutComplete.Add(ListenerOwner::Forever(), [covered] { ++*covered; });
  headset.AddPlayer();
  headset.StartMerge(*Find<HeadsetMergeTarget>("Merge point"));
  // Already looking at the point, it locks at once and closes the metre at 5 m/s.
  ASSERT_TRUE(RunUntil([&] { return loader->IsTriggered(); }, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return *covered > 0; }, 10.0f));
  // The load has to come to its end before anything is counted. A second request made by the steps
  // after the arrival would by then show in both counts.
  ASSERT_TRUE(RunUntil([] { return !LoadMilestoneAction::IsLoadingMilestone(); }, 30.0f));
  EXPECT_EQ(*covered, 1) << "the steps after arriving ask for no second load";
  EXPECT_EQ(CountLogged("Cannot load the milestone START"), 1);
}

TEST_F(PilotableHeadsetTest, ACoPilotTakenAboardIsShownHeardInTheWorldAndKnownByName) {
  PilotableHeadset& headset = Boot();
  const Ref<VPNpc> zodida = headset.GetCopilot(PilotableHeadset::HeadsetPassengers::Zodida);
  ASSERT_TRUE(zodida);
  // The co-pilot exists in the template from the start, and boarding switches the object on. The
  // seat can therefore be looked up before anybody is aboard.
  EXPECT_FALSE(zodida->GetSceneObject()->IsActiveSelf()) << "nobody aboard at first";
  headset.AddCoPilot(PilotableHeadset::HeadsetPassengers::Zodida, true);
  EXPECT_TRUE(zodida->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(zodida->dialogueSource->GetSceneObject()->GetLayer(), GameLayers::kExteriorDynamic);
  Ref<VPNpc> named;
  // The directory must give back the very co-pilot shown in the seat, so that looking Zodida up by
  // identity leads to the one aboard.
  ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Zodida, named));
  EXPECT_EQ(named, zodida);
}

// The roll starts at 20 degrees and is measured over the second second, when it goes from about 15
// to 10. It stays above the 3 degree limit throughout, so the full 5 degrees have to come off.
TEST_F(PilotableHeadsetTest, LeftToItselfItRightsARollOfMoreThanThreeDegreesAtFiveASecond) {
  PilotableHeadset& headset = Boot();
  const Ref<Transform> hull = headset.GetTransform();
  const auto roll = [&] { return Angle(hull->GetUp(), Vec3::Up()); };
  headset.TeleportToPos({0, 20, 0}, Quat::Euler({0, 0, 20}), false);
  RunSeconds(1.0f);
  const float after = roll();
  RunSeconds(1.0f);
  EXPECT_NEAR(after - roll(), 5, 0.3f);
  // 2.5 degrees is below the limit, so after two seconds the roll has to be what it was.
  headset.TeleportToPos({0, 20, 0}, Quat::Euler({0, 0, 2.5f}), true);
  RunSeconds(2.0f);
  EXPECT_NEAR(roll(), 2.5f, 0.3f) << "a slight roll is left alone";
}

// The wall stands 1.5 m ahead. A hit at 8 m/s leaves about 2 points of health and throws the
// headset back; a second at 30 m/s uses up the rest and brings the reset.
TEST_F(PilotableHeadsetTest, HitsCostSpeedAndTheLastOneResetsFullyOnce) {
  PilotableHeadset& headset = Boot(R"(
    {"name": "Wall", "position": [0, 20, -1.5], "layer": "ExteriorFixed",
     "components": {"BoxCollider": {"size": [20, 20, 0.05]}}})");
  const auto starts = Record(PilotableHeadsetManager::OnHeadsetResetStart);
  const auto finishes = Record(PilotableHeadsetManager::OnHeadsetResetFinish);
  std::vector<float> damage;
  headset.onHeadsetDamage.Add(ListenerOwner::Forever(),
                              [&](float health) { damage.push_back(health); });
  PilotableHeadsetManager::SetCheckpoint(Find("Checkpoint")->GetTransform());

  headset.SetSpeed(8.0f, Vec3(0, 0, -8.0f));
  ASSERT_TRUE(RunUntil([&] { return !damage.empty(); }, 3.0f));
  EXPECT_NEAR(damage[0], 2.0f, 0.5f);
  // It flew toward -z, so a positive z velocity means that it was thrown back.
  EXPECT_GT(headset.CurrentVelocity().z, 0.0f) << "bounced off";
  EXPECT_TRUE(starts->empty());

  headset.SetSpeed(30.0f, Vec3(0, 0, -30.0f));
  ASSERT_TRUE(RunUntil([&] { return !starts->empty(); }, 3.0f));
  // These two requests come while the crash's reset is already running, one of them asking for the
  // other kind. Both have to be ignored, which the single entry in each list below confirms.
  PilotableHeadsetManager::ResetHeadset();
  PilotableHeadsetManager::DoFullReset(true);
  ASSERT_TRUE(RunUntil([&] { return !finishes->empty(); }, 15.0f));
  // Time for a second reset to show itself, had one been queued behind the first.
  RunSeconds(3.0f);
  EXPECT_EQ(*starts, std::vector<bool>{false}) << "a full reset, though a checkpoint exists";
  EXPECT_EQ(*finishes, std::vector<bool>{false});
  EXPECT_EQ(headset.GetCurrentHealth(), headset.GetMaxHealth());
  EXPECT_FALSE(headset.IsHeadsetOn());
  EXPECT_TRUE(IsNear(headset.GetTransform()->GetLocalPosition(), Vec3::Zero()));
}

// The event's flag tells the two kinds of reset apart: false for a full one, true for one that
// puts the headset back at its checkpoint. The second kind needs both ResetToHeadset and a
// checkpoint, and the test first tries it without the checkpoint.
TEST_F(PilotableHeadsetTest, WithResetToHeadsetACrashStopsItAtTheCheckpoint) {
  PilotableHeadset& headset = Boot();
  const auto starts = Record(PilotableHeadsetManager::OnHeadsetResetStart);
  PilotableHeadsetManager::ResetToHeadset = true;
  PilotableHeadsetManager::ResetHeadset();
  EXPECT_EQ(*starts, std::vector<bool>{false}) << "no checkpoint yet: a full reset";
  ASSERT_TRUE(RunUntil([] { return !PilotableHeadsetManager::IsResetting(); }, 15.0f));
  RunSeconds(3.0f);
  // The full reset left the headset switched off, and the next part needs it flying.
  headset.TurnOn();
  starts->clear();

  PilotableHeadsetManager::SetCheckpoint(Find("Checkpoint")->GetTransform());
  // Passing null has to leave the checkpoint just set in force; the reset below still ends at (5,
  // 30, 5).
  PilotableHeadsetManager::SetCheckpoint(nullptr);
  // The headset is under way at full throttle when the reset comes, so the zero speed at the end
  // shows that it was stopped.
  FullThrottle();
  RunFrames(20);
  PilotableHeadsetManager::ResetHeadset();
  ASSERT_TRUE(RunUntil([] { return !PilotableHeadsetManager::IsResetting(); }, 15.0f));
  EXPECT_EQ(*starts, std::vector<bool>{true});
  EXPECT_TRUE(IsNear(headset.GetTransform()->GetPosition(), {5, 30, 5}, 0.01f));
  EXPECT_EQ(headset.CurrentSpeed(), 0.0f);

  // A headset that cannot die takes no reset: the request is dropped and does not even begin one.
  headset.SetCanDie(false);
  PilotableHeadsetManager::ResetHeadset();
  EXPECT_FALSE(PilotableHeadsetManager::IsResetting());
}

TEST_F(PilotableHeadsetTest, AHeadsetPutBackAtItsCheckpointFliesOnWithFullHealth) {
  PilotableHeadset& headset = Boot(R"(
    {"name": "Wall", "position": [0, 20, -1.5], "layer": "ExteriorFixed",
     "components": {"BoxCollider": {"size": [20, 20, 0.05]}}})");
  const auto starts = Record(PilotableHeadsetManager::OnHeadsetResetStart);
  PilotableHeadsetManager::ResetToHeadset = true;
  PilotableHeadsetManager::SetCheckpoint(Find("Checkpoint")->GetTransform());

  headset.SetSpeed(30.0f, Vec3(0, 0, -30.0f));
  ASSERT_TRUE(RunUntil([&] { return !starts->empty(); }, 3.0f));
  // Read as the reset starts, when the crash's damage still stands. The health is not held at
  // zero, and the reset has to bring it back to full from below.
  EXPECT_LT(headset.GetCurrentHealth(), 0.0f);
  ASSERT_TRUE(RunUntil([] { return !PilotableHeadsetManager::IsResetting(); }, 15.0f));
  EXPECT_EQ(*starts, std::vector<bool>{true});
  EXPECT_EQ(headset.GetCurrentHealth(), headset.GetMaxHealth());
}

TEST_F(PilotableHeadsetTest, TheTargetAutopilotSnapsFollowsAndEndsWithItsTarget) {
  PilotableHeadset& headset = Boot(R"({"name": "Target", "position": [3, 25, -4]})");
  const Ref<Transform> target = Find("Target")->GetTransform();
  // An instant move returns no routine to wait for, and the headset is at the target by the time
  // the call returns.
  EXPECT_FALSE(headset.MoveToTargetAndStartAutoPilot(target, nullptr, true, 1.0f));
  EXPECT_TRUE(IsNear(headset.GetTransform()->GetPosition(), target->GetPosition()));
  headset.TurnOff();
  EXPECT_TRUE(headset.IsHeadsetOn()) << "not while an autopilot flies";
  // The target moves up by a metre after the snap, and one frame later the headset has to be with
  // it again.
  target->SetPosition({3, 26, -4});
  RunFrames();
  EXPECT_TRUE(headset.IsAtTarget());
  // With its target destroyed the autopilot has to end by itself and not go on using a transform
  // that is gone.
  Destroy(target->GetSceneObject());
  RunFrames(2);
  EXPECT_FALSE(headset.TargetAutoPilot());

  ExpectError("never arrives; 1 is used");
  const Ref<Transform> checkpoint = Find("Checkpoint")->GetTransform();
  // A last argument of 0 would never bring the headset there. It is reported and replaced by 1, so
  // the routine still ends at the checkpoint.
  EXPECT_TRUE(RunToEnd(headset.MoveToTargetAndStartAutoPilot(checkpoint, nullptr, false, 0.0f)));
  EXPECT_TRUE(IsNear(headset.GetTransform()->GetPosition(), checkpoint->GetPosition()));
}

TEST_F(PilotableHeadsetTest, TheEngineStartsAfterTheIgnitionUnlessTheKeyTurnsBackMeanwhile) {
  PilotableHeadset& headset = Boot();
  const Ref<VPAudioEvent> loop = Find<PilotableHeadsetSFX>("Headset/Sounds")->GetFlightLoop();
  // The boot's stopping teleport stopped every sound: switch on afresh.
  headset.TurnOff();
  headset.TurnOn();
  ASSERT_TRUE(RunUntil([&] { return loop->IsPlaying(); }, 5.0f));
  // At half the top speed: half the top pitch, and a third of full volume.
  headset.SetSpeed(25.0f, Vec3(0, 0, -25.0f));
  RunFrames();
  const VPAudio::VPAudioData& sound = loop->GetLastAttachedEmitter()->GetBackingData();
  // The speed has already dropped a little during the frame, so the expected sound is worked out
  // from the actual share. At exactly one half, the pitch would be 0.25 and the volume 0.333.
  const float share = headset.CurrentSpeed() / headset.MaxForwardSpeed();
  EXPECT_NEAR(share, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(sound.pitch, 0.5f * share);
  EXPECT_FLOAT_EQ(sound.volume, share / 1.5f);
  headset.TurnOff();
  RunFrames(2);
  EXPECT_FALSE(loop->IsPlaying());

  headset.TurnOn();
  RunFrames(2);
  // Switched off two frames after switching on, while the ignition still plays and the engine loop
  // has not begun. The three seconds after that give a launch left running the time to show
  // itself.
  headset.TurnOff();
  RunSeconds(3.0f);
  EXPECT_FALSE(loop->IsPlaying()) << "the launch was stopped with the headset";
}

TEST_F(PilotableHeadsetTest, TheLaserHintGoesAtTheFourthShotAndTheGaugeFollowsTheSpeed) {
  PilotableHeadset& headset = Boot(R"({"name": "Headset display", "components": {"HeadsetUI": {
      "_headset": "../Headset", "lasersActivatedText": "Activated", "speedRadial": "Gauge",
      "TutorialGraphics_LeftSide": "Left", "TutorialGraphics_RightSide": "Right"}},
    "children": [{"name": "Activated"}, {"name": "Left"}, {"name": "Right"},
      {"name": "Gauge", "components": {"UIBar": {}}}]})");
  HeadsetUI& display = *Find<HeadsetUI>("Headset display");
  display.EnableLazerHint();
  display.EnableTutorialGraphic(1);
  // The event is raised directly, so no bolt flies; the hint counts raises of this event.
  for (int shot = 1; shot <= 3; ++shot) headset.GetLazer()->OnLaserFire.Raise();
  EXPECT_TRUE(Find("Headset display/Right")->IsActiveSelf()) << "three shots keep the hint";
  headset.GetLazer()->OnLaserFire.Raise();
  EXPECT_FALSE(Find("Headset display/Right")->IsActiveSelf());
  EXPECT_FALSE(Find("Headset display/Activated")->IsActiveSelf());

  headset.SetSpeed(25.0f, Vec3(0, 0, -25.0f));
  RunFrames();
  // 25 m/s out of a top speed of 50. The tolerance covers the slowing during the one frame.
  EXPECT_NEAR(Find<UIBar>("Headset display/Gauge")->fillValue, 0.5f, 0.02f);
}

// Each bar trails a target taken from the time since its own side's last shot: it falls for 0.2 s,
// then climbs at 2.5 a second until full. The shot is made by setting that time, so no laser has
// to fire.
TEST_F(PilotableHeadsetTest, ALaserBarDrainsForAFifthOfASecondAfterItsShotThenRefills) {
  PilotableHeadset& headset = Boot(R"({"name": "Headset display", "components": {"HeadsetUI": {
      "_headset": "../Headset", "lazer": "../Headset", "leftLazerBar": "Left",
      "rightLazerBar": "Right"}},
    "children": [{"name": "Left", "components": {"UIBar": {}}},
      {"name": "Right", "components": {"UIBar": {}}}]})");
  HeadsetUI& display = *Find<HeadsetUI>("Headset display");
  const UIBar& left = *Find<UIBar>("Headset display/Left");
  const UIBar& right = *Find<UIBar>("Headset display/Right");
  // Runs the bars for `seconds`; gives whether the left one only fell (-1) or only rose (+1).
  const auto fillFor = [&](float seconds) {
    const float until = Time::Now() + seconds;
    bool fell = false, rose = false;
    while (Time::Now() < until) {
      const float before = left.fillValue;
      // The bars are updated by hand once before each frame, and the fill from before that step is
      // compared with the fill after it.
      display.UpdateLazerBars();
      RunFrames();
      fell |= left.fillValue < before;
      rose |= left.fillValue > before;
    }
    // Gives 0 when the bar moved both ways or not at all, so a result of -1 or +1 shows that the
    // movement was in one direction throughout.
    return fell == rose ? 0 : (fell ? -1 : 1);
  };
  fillFor(1.0f);
  ASSERT_GT(left.fillValue, 0.99f) << "a laser never fired is ready";
  headset.GetLazer()->TimeOfLastLeftLazer = Time::Now();
  EXPECT_EQ(fillFor(0.19f), -1) << "it drains, without a rise, for 0.2 s after the shot";
  EXPECT_LT(left.fillValue, 0.2f);
  // No shot was set for the right side, so its bar has to stay full while the left one drains.
  EXPECT_GT(right.fillValue, 0.99f) << "the other side keeps its own shot";
  const float emptiest = left.fillValue;
  fillFor(0.41f);  // 0.6 s after the shot the target is full: (0.6 - 0.2) x 2.5
  EXPECT_GT(left.fillValue, emptiest + 0.3f);
  EXPECT_LT(left.fillValue, 0.95f) << "the bar trails its target";
  EXPECT_EQ(fillFor(0.8f), 1);
  EXPECT_GT(left.fillValue, 0.98f);

  headset.TurnOff(true);
  fillFor(1.0f);
  EXPECT_LT(left.fillValue, 0.01f) << "both empty while the headset is off";
  EXPECT_LT(right.fillValue, 0.01f);
}

TEST_F(PilotableHeadsetTest, TheDrawnStickOfTheHandOnTheYokeFollowsItsThumb) {
  PilotableHeadset& headset = Boot();
  headset.AddPlayer();
  SimulatedHeadset& device = SimulatedHeadset::Get();
  MindHandTool& hand = *VPGlobals::GetPlayer()->rightMindHand;
  VPObject& yoke = *Find<VPObject>("Headset/Yoke/Handle");
  // The grip has to be closed before the grab, as the hand lets go of what it holds once the grip
  // is open.
  device.SetGrip(Side::Right, 1.0f);
  hand.Grab(yoke, yoke.GetTransform()->GetPosition());
  RunFrames(2);
  ASSERT_EQ(hand.GetGrabbedObject(), &yoke);
  const Transform& rightStick = *Find("Headset/Yoke/Right stick")->GetTransform();
  const Transform& leftStick = *Find("Headset/Yoke/Left stick")->GetTransform();
  // Compares the rotations by the angle between them and not by their Euler angles, since
  // different triples can describe the same rotation.
  const auto stickIsAt = [](const Transform& stick, Vec3 euler) {
    return Angle(stick.GetLocalRotation(), Quat::Euler(euler.x, euler.y, euler.z)) < 0.1f;
  };
  // The stick rests at -45 degrees and leans up to 40 each way. A thumb at (0.5, -0.25) gives -45
  // + 10 = -35 degrees about x and 20 about z.
  for (const Vec2 thumb : {Vec2(0.5f, -0.25f), Vec2(-1.0f, 1.0f), Vec2::Zero()}) {
    device.SetStick(Side::Right, thumb);
    // The left thumb is pushed hard all the while, to show that a hand not on the yoke moves no
    // stick.
    device.SetStick(Side::Left, Vec2(1.0f, 1.0f));
    RunFrames(2);
    EXPECT_TRUE(stickIsAt(rightStick, {-45.0f - 40.0f * thumb.y, 0.0f, 40.0f * thumb.x}))
        << thumb.x << ", " << thumb.y;
    EXPECT_TRUE(stickIsAt(leftStick, {-45.0f, 0.0f, 0.0f})) << "the free hand's stick rests";
  }
  // The right thumb stays pushed over as the grip opens, so a stick at rest afterwards is due to
  // the letting go and not to the thumb.
  device.SetStick(Side::Right, Vec2(1.0f, 0.0f));
  device.SetGrip(Side::Right, 0.0f);
  RunFrames(4);
  ASSERT_EQ(hand.GetGrabbedObject(), nullptr);
  EXPECT_TRUE(stickIsAt(rightStick, {-45.0f, 0.0f, 0.0f})) << "let go, it rests";
  // The simulated device is one shared object, so its sticks are centred again before the test
  // ends.
  device.SetStick(Side::Left, Vec2::Zero());
  device.SetStick(Side::Right, Vec2::Zero());
}

TEST_F(PilotableHeadsetTest, TheMotionScreenShowsOnlyForAComfortSeekerOrWhenForced) {
  PilotableHeadset& headset = Boot();
  headset.AddPlayer();
  headset.TurnOff(true);  // it updates on or off; off, nothing else turns it
  const SceneObject& screen = *Find("Headset/Motion screen");
  const Transform& upperLid = *Find("Headset/Motion screen/Upper lid")->GetTransform();
  const Material& grid = *Find<Renderer>("Headset/Motion screen/Grid/Across 1")->GetMaterial();
  // Turns it by `degrees` each step for a second and a half.
  const auto turnFor = [&](float degrees) {
    // 108 steps are a second and a half, which gives the shown amount time to settle. The rotation
    // is multiplied on the left, so the headset turns about the world's up axis whatever its
    // attitude.
    for (int step = 0; step < 108; ++step) {
      Transform& transform = *headset.GetTransform();
      transform.SetRotation(Quat::AngleAxis(degrees, Vec3::Up()) * transform.GetRotation());
      RunFrames();
    }
    return headset.GetMotionScreenActiveAmt();
  };
  EXPECT_EQ(turnFor(0.3f), 0.0f) << "without the comfort setting it never shows";
  EXPECT_FALSE(screen.IsActiveSelf());

  // The setting is reached through a shared instance. It is switched off again further down, so
  // that the forced part is tested without it.
  Duzu9000::i->SetReducedMotion(true);
  // The template's thresholds are 0.05 and 0.5 degrees a step, its curve straight.
  const float amount = turnFor(0.3f);
  // 0.3 degrees a step lies between the thresholds: (0.3 - 0.05) / 0.45 = 0.556. The same amount
  // has to reach the grid's material and the lid, which at 0.556 stands at about -69 degrees.
  EXPECT_NEAR(amount, (0.3f - 0.05f) / 0.45f, 0.02f);
  EXPECT_TRUE(screen.IsActiveSelf());
  EXPECT_NEAR(grid.GetFloat(PropertyId("_AlphaMod")), amount, 0.01f);
  EXPECT_LT(Angle(upperLid.GetLocalRotation(),
                  Quat::Euler(Math::Lerp(-55.0f, -80.0f, amount), 0.0f, 0.0f)),
            0.5f);
  EXPECT_LT(turnFor(0.0f), 0.05f) << "held still it fades";
  Duzu9000::i->SetReducedMotion(false);

  headset.ForcingMotionScreenActive = true;
  // Without any turning the forced amount is what shows. Turning at the upper threshold of 0.5
  // degrees a step then has to lift it to full, so forcing sets a floor and not a fixed value.
  EXPECT_NEAR(turnFor(0.0f), PilotableHeadset::kForcedMotionScreen, 0.005f);
  EXPECT_GT(turnFor(0.5f), 0.99f) << "a forced screen still follows the turning above its floor";
  // Forcing is still on here, and yet leaving takes the screen to exactly zero within one frame,
  // with no fading.
  headset.RemovePlayer();
  RunFrames();
  EXPECT_EQ(headset.GetMotionScreenActiveAmt(), 0.0f) << "nobody inside, nothing shown";
  EXPECT_FALSE(screen.IsActiveSelf());
  headset.ForcingMotionScreenActive = false;
}

TEST_F(PilotableHeadsetTest, AMovingFlapForcesTheMotionScreenUntilItsLastStretchOrItsCut) {
  PilotableHeadset& headset = Boot(kRoroFlapScene);
  RoroFlapController& flap = *Find<RoroFlapController>("Flap");
  headset.AddPlayer();
  flap.ExternalLowerFlap();
  // Three quarters of the way down the screen is still forced. The next tenth brings the flap to
  // 85 percent, past the 80 where the forcing ends, though the flap is still moving.
  RunSeconds(0.75f * flap.FlapLowerDuration);
  EXPECT_TRUE(headset.ForcingMotionScreenActive);
  EXPECT_NEAR(headset.GetMotionScreenActiveAmt(), PilotableHeadset::kForcedMotionScreen, 0.01f);
  RunSeconds(0.1f * flap.FlapLowerDuration);
  EXPECT_FALSE(headset.ForcingMotionScreenActive) << "the last fifth of the travel is not forced";
  ASSERT_TRUE(RunUntil([&] { return flap.IsFullyDown(); }));

  flap.ExternalRaiseFlap(0.0f);
  RunSeconds(1.0f);
  ASSERT_TRUE(headset.ForcingMotionScreenActive);
  // The cut comes in the middle of the movement, and the flag is read with no frame in between.
  // Were the forcing left to the last stretch of the travel, a cut would skip that and leave it
  // on.
  flap.HardCutToUp();
  EXPECT_FALSE(headset.ForcingMotionScreenActive) << "a cut ends the movement, forcing too";
  RunSeconds(3.0f);
  EXPECT_LT(headset.GetMotionScreenActiveAmt(), 0.01f);
}

TEST_F(PilotableHeadsetTest, SeatedTheSubtitlesStandUprightToTheSeat) {
  PilotableHeadset& headset = Boot(R"({"name": "Subtitles", "children": [{"name": "Rig"}],
    "components": {"SubtitleCameraFollower": {"_subtitleRoot": "Rig", "_catchUpSpeed": 20}}})");
  const Transform& rig = *Find("Subtitles/Rig")->GetTransform();
  headset.TurnOff(true);  // off, nothing levels it
  headset.AddPlayer();
  // A lean of 60 degrees about the forward axis brings the dot product of the seat's up and the
  // world's up to cos 60 = 0.5, under the 0.6 asked for below.
  headset.GetTransform()->SetRotation(Quat::AngleAxis(60.0f, Vec3::Forward()));
  RunSeconds(1.0f);
  // Held by value, so after the player has left it still tells how the seat leaned.
  const Vec3 seatUp = headset.SubtitlesRoot()->GetUp();
  ASSERT_LT(Dot(seatUp, Vec3::Up()), 0.6f) << "the seat leans";
  EXPECT_GT(Dot(rig.GetUp(), seatUp), 0.99f);
  headset.RemovePlayer();
  RunSeconds(1.0f);
  // Subtitles that went back to the world's upright would give a dot product of about 0.5 with the
  // leaning seat.
  EXPECT_LT(Dot(rig.GetUp(), seatUp), 0.9f) << "out of it, they no longer follow the seat";
}

// A spawn meant for the headset has to switch it on, seat the player and carry on from the spawn's
// place without a reset. A spawn of another kind then has to take the player out by one full reset
// and clear ResetToHeadset.
TEST_F(PilotableHeadsetTest, ASpawnIntoTheHeadsetSeatsThePlayerInFlightAndAnyOtherTakesThemOut) {
  PilotableHeadset& headset = Boot(R"({"name": "Gate", "position": [10, 30, -50],
    "rotation": [0, 90, 0], "components": {"VPSpawnPoint": {"spawnConfig": "PilotableHeadset"}}})");
  const Ref<Transform> gate = Find("Gate")->GetTransform();
  EXPECT_EQ(PilotableHeadsetManager::HeadsetResetPoint(), gate) << "such a spawn is the checkpoint";
  const auto starts = Record(PilotableHeadsetManager::OnHeadsetResetStart);
  // Everything the spawn must put right is upset first: the headset is off and its yoke is tilted
  // by 20 degrees. The lever is set to full speed, which the spawn has to leave alone.
  headset.TurnOff(true);
  headset.Yole()->GetTransform()->SetLocalEuler({20.0f, 0.0f, 0.0f});
  headset.Throttle()->SetThrottleControlAngs(headset.Throttle()->MaxSpeedAngle);

  BaseMindBodyTransitioner& transitioner = *VPGlobals::GetMech()->transitioner;
  transitioner.TeleportMechAndBody(*gate, VPSpawnPoint::SpawnConfig::PilotableHeadset);
  RunFrames();
  EXPECT_TRUE(headset.IsHeadsetOn());
  EXPECT_TRUE(headset.IsPlayerInside());
  EXPECT_TRUE(headset.IgnitionKey()->IsOn());
  EXPECT_EQ(headset.Yole()->GetNormalizedUpAngle(), 0.0f);
  EXPECT_TRUE(IsNear(headset.GetTransform()->GetPosition(), gate->GetPosition(), 0.5f))
      << "where the spawn stands, flying on";
  EXPECT_LT(Angle(headset.GetTransform()->GetRotation(), gate->GetRotation()), 1.0f);
  RunFrames(36);
  // Half a second at full throttle from rest is well above 5 m/s; a lever put back to neutral
  // would leave the headset standing.
  EXPECT_GT(headset.CurrentSpeed(), 5.0f) << "with its lever as it was";
  EXPECT_TRUE(starts->empty());

  // Set by hand so that the following spawn has something to clear. Left on, it could turn the
  // full reset into a return to the gate, which is the checkpoint here.
  PilotableHeadsetManager::ResetToHeadset = true;
  transitioner.TeleportMechAndBody({0, 0, 0}, Quat::Identity(),
                                   VPSpawnPoint::SpawnConfig::DataBodyInMech);
  RunFrames();
  EXPECT_FALSE(PilotableHeadsetManager::ResetToHeadset);
  EXPECT_EQ(*starts, std::vector<bool>{false}) << "one full reset";
  EXPECT_FALSE(headset.IsPlayerInside());
  EXPECT_FALSE(headset.IsHeadsetOn());

  // The same spawn again with nobody seated: the flag still has to be cleared, but the headset is
  // not reset a second time.
  PilotableHeadsetManager::ResetToHeadset = true;
  transitioner.TeleportMechAndBody({0, 0, 0}, Quat::Identity(),
                                   VPSpawnPoint::SpawnConfig::DataBodyInMech);
  EXPECT_FALSE(PilotableHeadsetManager::ResetToHeadset);
  EXPECT_EQ(starts->size(), 1u) << "not seated, no reset";
}

TEST_F(PilotableHeadsetTest, SeatedThePlayerLosesFiveAbilities) {
  PilotableHeadset& headset = Boot();
  headset.AddPlayer();
  EXPECT_TRUE(VPPlayerGlobals::I->IsInHeadset());
  for (const auto ability :
       {VPRestrictableAbility::SwapPerspective, VPRestrictableAbility::DataJoystickMove,
        VPRestrictableAbility::DataQuickTurn, VPRestrictableAbility::DataTeleport,
        VPRestrictableAbility::TakeMechDamage}) {
    EXPECT_FALSE(headset.IsPermitted(ability)) << EnumName(ability);
  }
  // An ability outside the list has to stay permitted, so being seated is no general ban.
  EXPECT_TRUE(headset.IsPermitted(VPRestrictableAbility::MechJump));
  headset.RemovePlayer();
  EXPECT_TRUE(headset.IsPermitted(VPRestrictableAbility::DataTeleport));
}

// The zone's box runs from z = -25 to -15, and the headset flies into it from z = 0. The dock is a
// child at (0, -3, -2), so the glide has to end at (0, 17, -22), away from the place where the
// zone was entered.
TEST_F(PilotableHeadsetTest, AFlyingHeadsetGlidesOntoTheDockOfTheZoneItEnters) {
  PilotableHeadset& headset = Boot(R"(
    {"name": "Dock zone", "position": [0, 20, -20], "components": {
      "BoxCollider": {"size": [10, 10, 10], "isTrigger": true},
      "HeadsetDockingController": {"_landingZone": ".", "_dockedParent": "Dock", "_isInMech": false}},
     "children": [{"name": "Dock", "position": [0, -3, -2]}]})");
  const Ref<Transform> dock = Find("Dock zone/Dock")->GetTransform();
  headset.SetInFlight(true);
  headset.SetSpeed(10.0f, Vec3(0, 0, -10.0f));
  // The lever stays at full throughout, so the landing has to prevail over the drive.
  FullThrottle();
  ASSERT_TRUE(RunUntil([&] { return headset.IsDockedOrDocking(); }, 3.0f));
  RunFrames(2);
  EXPECT_FALSE(headset.IsHeadsetOn()) << "switched off for the landing";
  // Two frames of the glide have already run, so waiting its whole length from here goes just past
  // its end.
  RunSeconds(HeadsetDockingController::kGlideSeconds);
  EXPECT_FALSE(headset.InFlight());
  EXPECT_LT(Distance(headset.GetTransform()->GetPosition(), dock->GetPosition()), 0.001f);
}

// The interior shares the world's coordinates: on its dock in the mech the hull must meet only the
// interior, and once switched on only the world.
TEST_F(PilotableHeadsetTest, ItsHullMeetsTheInteriorOnTheDockAndTheWorldOnceItIsOn) {
  BootWith(R"({"name": "Mech dock", "components": {
      "BoxCollider": {"size": 4, "isTrigger": true},
      "HeadsetDockingController": {"_landingZone": ".", "_dockedParent": "."}},
     "children": [{"name": "Docked headset", "template": "@templates/vehicles/pilotable_headset",
       "components": {"PilotableHeadset": {"_inMechDockingController": ".."}}}]})");
  PilotableHeadset& headset = *Find<PilotableHeadset>("Docked headset");
  // Boot is not used here, because it would switch the headset on and lift it away. The test needs
  // to see the headset first as it wakes on its dock.
  VPPlayerGlobals::I->pilotableHeadset = &headset;
  RunFrames();
  const auto hullLayer = [&] { return headset.GetSceneObject()->GetLayer(); };
  EXPECT_EQ(hullLayer(), GameLayers::kInteriorFixed);
  headset.TurnOn();
  // Read with no frame in between: the hull has to change layers inside TurnOn, or for a frame it
  // would still meet the interior. The reset below has to change it back just as promptly.
  EXPECT_EQ(hullLayer(), GameLayers::kMech);
  RunFrames();
  headset.ResetHeadsetAndPlayer(false);
  EXPECT_EQ(hullLayer(), GameLayers::kInteriorFixed);
}

}  // namespace
}  // namespace vp
