/*
 * Follows the player from standing before the headset into its seat: both hands in the goo pools
 * start a ritual, the eye's scanner sweeps the body, and the player ends up inside.
 * EnterHeadsetController runs the ritual and can be held shut by restricters such as the cabin
 * rebuild, while HeadsetEye changes state along with it. Other tests break that path with a
 * missing ability, a moving flap or a reset, and two look at the eye's gaze and the scan beams by
 * themselves. The tests work by moving the tracked hands, raising the reset events and letting
 * time pass.
 */
#include "engine/render/line_renderer.h"
#include "game/objects/hands/goo_hand.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/shell/save/vp_game_data.h"
#include "game/vehicles/headset/entry/enter_headset_controller.h"
#include "game/vehicles/headset/entry/headset_eye.h"
#include "game/vehicles/headset/entry/headset_rebuild_controller.h"
#include "game/vehicles/headset/entry/razoze_scan_lines.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// The data body on foot before a raised flap, with a headset, its eye and two goo pools in reach
/// of the hands.
class HeadsetEntryTest : public PlayerTest {
 protected:
  // References in this scene are paths relative to the object that holds them, and the tests look
  // objects up by name, so renaming or moving one means changing the paths and lookups that lead
  // to it.
  static EnterHeadsetController& Boot() {
    BootWith(R"({"name": "Test objects", "active": false, "children": [
      {"name": "Flap up", "position": [0, 0, 3]}, {"name": "Flap down", "position": [0, -3, 3]},
      {"name": "Flap switches", "components": {"KnifeSwitchNetwork": {}}},
      {"name": "Hangar flap", "position": [0, 0, 3], "components": {"RoroFlapController": {
        "knifeSwitchNetwork": "../Flap switches", "turntable": "Turntable", "targetDownPos": "../Flap down",
        "targetUpPos": "../Flap up", "FlapLowerMotionCurve": "Linear", "FlapRotateMotionCurve": "Linear",
        "lowerAudioPitchCurve": 1}},
       "children": [{"name": "Turntable", "components": {"BoxCollider": {"size": [3, 0.2, 3]}}}]},
      {"name": "Entry headset", "template": "@templates/vehicles/pilotable_headset", "position": [0, 0.8, 3],
       "components": {"PilotableHeadset": {"_rebuildController": "../Cabin rebuild"}}},
      {"name": "Left pool", "position": [-0.2, 1.2, 0.8],
       "components": {"MeshRenderer": {"mesh": "@builtin/sphere", "materials": ["@materials/palette#goo"]},
         "SphereCollider": {"radius": 0.2}, "HandCollisionTrigger": {"handSide": "left", "handEnterSFX": {"sound": "@sounds/squelch"}},
         "GooHand": {"trigger": ".", "stickyRadius": 0.1, "angelicLoop": {}}}},
      {"name": "Right pool", "position": [0.2, 1.2, 0.8],
       "components": {"MeshRenderer": {"mesh": "@builtin/sphere", "materials": ["@materials/palette#goo"]},
         "SphereCollider": {"radius": 0.2}, "HandCollisionTrigger": {"handSide": "right", "handEnterSFX": {"sound": "@sounds/squelch"}},
         "GooHand": {"trigger": ".", "stickyRadius": 0.1, "angelicLoop": {}}}},
      {"name": "Cabin eye", "position": [0, 1.6, 2], "rotation": [0, 180, 0], "components": {"HeadsetEye": {
        "eyePupil": "Pupil", "eyeLidUpper": "Upper lid", "eyeLidLower": "Lower lid", "initialEyePupil": "Rest",
        "scanner": "Scanner", "scanLines": "Scan lines"}},
       "children": [{"name": "Pupil"}, {"name": "Upper lid"}, {"name": "Lower lid"}, {"name": "Rest"},
         {"name": "Scanner", "active": false},
         {"name": "Scan lines", "active": false, "components": {"RazozeScanLines": {"lineRendererPool": ["Line"]}},
          "children": [{"name": "Line", "components": {"LineRenderer": {"materials": ["@materials/palette#line"]}}}]}]},
      {"name": "Cabin lamp", "position": [0, 2.5, 3], "components": {"Light": {"type": "Point", "range": 2}}},
      {"name": "Cabin rebuild", "components": {"HeadsetRebuildController": {
        "startingDeletePos": "../Entry headset", "headsetInteriorRoots": ["../Entry headset/Visuals"],
        "nonRebuildableObjs": ["../Cabin lamp"]}}},
      {"name": "Entry", "components": {"EnterHeadsetController": {
        "gooHandLeft": "../Left pool", "gooHandRight": "../Right pool", "headsetEye": "../Cabin eye",
        "pilotableHeadset": "../Entry headset", "rebuildController": "../Cabin rebuild"}}}]})");
    // The data body stands at the origin with the pools 0.8 m ahead along z. The eye is 2 m ahead
    // and turned by 180 degrees, so it faces back toward the body.
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::StandaloneDataBody);
    Mech().flapController = Find<RoroFlapController>("Hangar flap");
    VPPlayerGlobals::I->pilotableHeadset = Find<PilotableHeadset>("Entry headset");
    VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::PilotableHeadset,
                                      true);
    // Activation comes after the mech's flap, the global headset and the ability are set, so that
    // components waking with the tree find them in place.
    Find("Test objects")->SetActive(true);
    RunSeconds(0.3f);
    return *Find<EnterHeadsetController>("Entry");
  }
  static HeadsetEye& Eye() { return *Find<HeadsetEye>("Cabin eye"); }
  static bool IsScannerShown() { return Find("Cabin eye/Scanner")->IsActiveSelf(); }
  // The targets are the centres of the two pools. The hands go in one after the other, and each
  // pool's trigger is set to its own side, so the ritual has to wait for the second hand.
  static void BothHandsIn() {
    Glide(TrackedPart::LeftHand, {-0.2f, 1.2f, 0.8f}, 5);
    Glide(TrackedPart::RightHand, {0.2f, 1.2f, 0.8f}, 5);
  }
};

TEST_F(HeadsetEntryTest, BothHandsInThePoolsScanThePlayerIntoTheSeat) {
  EnterHeadsetController& entry = Boot();
  PilotableHeadset& headset = *Find<PilotableHeadset>("Entry headset");
  EXPECT_EQ(Eye().GetEyeState(), HeadsetEye::HeadsetEyeState::Scanning);
  BothHandsIn();
  ASSERT_TRUE(RunUntil([&] { return entry.IsRitualRunning(); }, 1.0f));
  EXPECT_EQ(Eye().GetEyeState(), HeadsetEye::HeadsetEyeState::EntranceRitual);
  EXPECT_FALSE(entry.IsPermitted(VPRestrictableAbility::SwapPerspective));
  // The ritual holds back swapping perspective but not the tools, so both a refused and a granted
  // ability are checked.
  EXPECT_TRUE(entry.IsPermitted(VPRestrictableAbility::AnyTool));
  // The scan is timed from the moment the scanner shows, not from the start of the ritual.
  ASSERT_TRUE(RunUntil([] { return IsScannerShown(); }, 1.0f));
  // Sweeps of 0.4, 0.325 and 0.125 s, 0.5 s still, 0.5 s of flicker and 0.15 s of shrinking.
  RunSeconds(1.8f);
  // Those steps add up to 2.0 s, so after 1.8 s the player must still be outside; the further 0.5
  // s takes in the end of the scan with some slack.
  EXPECT_FALSE(headset.IsPlayerInside());
  ASSERT_TRUE(RunUntil([&] { return headset.IsPlayerInside(); }, 0.5f));
  EXPECT_FALSE(entry.IsRitualRunning());
  EXPECT_FALSE(IsScannerShown());
  EXPECT_EQ(Eye().GetEyeState(), HeadsetEye::HeadsetEyeState::Closed);
  EXPECT_TRUE(entry.IsPermitted(VPRestrictableAbility::SwapPerspective));
}

TEST_F(HeadsetEntryTest, NoRitualWithoutTheHeadsetOrWhileTheFlapIsOnItsWayDown) {
  EnterHeadsetController& entry = Boot();
  // Boot grants the ability, so it has to be taken away again here.
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::PilotableHeadset,
                                    false);
  BothHandsIn();
  RunSeconds(1.0f);
  EXPECT_FALSE(entry.IsRitualRunning()) << "not yet the player's";

  // The hands are drawn back to z = 0.3, which is 0.5 m from the pool centres and outside their
  // 0.2 m radius. The next BothHandsIn is then a fresh entry, and with the ability restored only
  // the flap is left to hold the ritual back.
  Glide(TrackedPart::LeftHand, {-0.2f, 1.2f, 0.3f}, 5);
  Glide(TrackedPart::RightHand, {0.2f, 1.2f, 0.3f}, 5);
  VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::PilotableHeadset, true);
  Find<RoroFlapController>("Hangar flap")->ExternalLowerFlap();
  // Two frames let the flap get under way before the hands arrive.
  RunFrames(2);
  BothHandsIn();
  RunSeconds(1.0f);
  EXPECT_FALSE(entry.IsRitualRunning()) << "the flap is moving";
}

// A reset in mid-scan must not leave the beam, its loop or the pools' ritual behind.
TEST_F(HeadsetEntryTest, AResetInMidScanEndsTheBeamAndTheEyeLooksAboutAgain) {
  EnterHeadsetController& entry = Boot();
  BothHandsIn();
  // The wait is for the beam itself, since a reset before the scanner shows would have no beam to
  // end.
  ASSERT_TRUE(RunUntil([] { return IsScannerShown(); }, 2.0f));
  // Once begun, the ritual goes on without the hands; out of the pools, they ask for no new one.
  Glide(TrackedPart::LeftHand, {-0.2f, 1.2f, 0.3f}, 5);
  Glide(TrackedPart::RightHand, {0.2f, 1.2f, 0.3f}, 5);
  ASSERT_TRUE(entry.IsRitualRunning());
  // The reset goes out through the shared static event, not through the controller. Its listeners
  // run within Raise, so the checks follow without a frame in between.
  PilotableHeadsetManager::OnHeadsetResetStart.Raise(false);
  EXPECT_FALSE(entry.IsRitualRunning());
  EXPECT_FALSE(IsScannerShown());
  EXPECT_TRUE(Eye().GetScanLines()->interiorLines);
  EXPECT_EQ(Eye().GetEyeState(), HeadsetEye::HeadsetEyeState::Scanning);
  EXPECT_TRUE(entry.IsPermitted(VPRestrictableAbility::SwapPerspective));
  // Three seconds outlast the whole 2.0 s scan, so a ritual still running unseen would have seated
  // the player by now.
  RunSeconds(3.0f);
  EXPECT_FALSE(Find<PilotableHeadset>("Entry headset")->IsPlayerInside())
      << "the stopped ritual seats nobody";
  EXPECT_FALSE(IsScannerShown());
}

TEST_F(HeadsetEntryTest, AFullResetAfterFlightRebuildsTheCabinForSixSecondsWithTheEntryShut) {
  EnterHeadsetController& entry = Boot();
  HeadsetRebuildController& rebuild = *Find<HeadsetRebuildController>("Cabin rebuild");
  // The list of restricters holds scene objects, so the rebuild is recognised there by the object
  // that carries it.
  const Ref<SceneObject> rebuilder = rebuild.GetSceneObject();
  // The visuals have to be gone before the reset finishes, as it is the finished reset that sets
  // the rebuild going.
  rebuild.DestroyHeadsetVisuals();
  PilotableHeadsetManager::OnHeadsetResetFinish.Raise(false);
  EXPECT_FALSE(Find("Cabin lamp")->IsActiveSelf()) << "what the sweep cannot draw is hidden";
  RunFrames();
  // The time is read a frame after the rebuild began, so the span measured from here comes out
  // slightly short; the 0.05 s allowance in the last check covers that.
  const float rebuiltFrom = Time::Now();
  EXPECT_FALSE(rebuild.GetNeedsRebuild());
  EXPECT_EQ(EnterHeadsetController::GetActiveRestricters(), std::vector{rebuilder});
  BothHandsIn();
  RunSeconds(1.0f);
  EXPECT_FALSE(entry.IsRitualRunning()) << "the pools are shut";
  ASSERT_TRUE(RunUntil([] { return Find("Cabin lamp")->IsActiveSelf(); }, 5.0f));
  // The lamp comes back while the entry is still shut; the restricter is released only after that.
  EXPECT_FALSE(EnterHeadsetController::GetActiveRestricters().empty());
  ASSERT_TRUE(
      RunUntil([] { return EnterHeadsetController::GetActiveRestricters().empty(); }, 5.0f));
  EXPECT_GE(Time::Now() - rebuiltFrom, HeadsetRebuildController::kRebuildSeconds - 0.05f);
}

TEST_F(HeadsetEntryTest, ALookingEyeTurnsAtMost35DegreesTowardTheBodyAndBlinksNowAndThen) {
  Boot();
  HeadsetEye& eye = Eye();
  // The body stands 56 degrees off the eye's rest.
  eye.GetTransform()->SetPosition({3, 1.6f, 2});
  // The eye now sits at (3, 1.6, 2) and rests facing -z, while the body lies along (-3, 0, -2)
  // from it. The angle between them is atan(3 / 2), about 56 degrees, which is beyond the eye's
  // reach, so its limit of 35 is what shows.
  const Vec3 rest = Find("Cabin eye/Rest")->GetTransform()->GetForward();
  const Vec3 toBody = (Vec3::Zero() - eye.GetTransform()->GetPosition()).WithY(0.0f).Normalized();
  int blinks = 0;
  // Starting at -10 makes the first gap longer than 10 s, so the wait before the first blink
  // cannot pass for the shortest gap.
  float lastBlink = -10.0f;
  float shortestGap = Math::kInfinity;
  bool wasShut = false;
  for (float clock = 0.0f; clock < 20.0f; clock += Time::Delta()) {
    RunFrames();
    const bool isShut = eye.GetEyeCloseAmt() > 0.99f;
    // A blink counts on the frame where the lids become shut, so lids that stay shut for several
    // frames count once. Anything in the first half second is left out.
    if (isShut && !wasShut && clock > 0.5f) {
      shortestGap = std::min(shortestGap, clock - lastBlink);
      lastBlink = clock;
      ++blinks;
    }
    wasShut = isShut;
  }
  // The count is held to a range, not to one number. The shortest gap shows besides that the
  // blinks do not come in bursts.
  EXPECT_GE(blinks, 3);
  EXPECT_LE(blinks, 9);
  EXPECT_GE(shortestGap, 2.0f);
  const Vec3 look = Find("Cabin eye/Pupil")->GetTransform()->GetForward().WithY(0.0f).Normalized();
  EXPECT_NEAR(Angle(rest.WithY(0.0f), look), 35.0f, 2.0f);
  // The angle above has no sign, so 35 degrees away from the body would satisfy it as well. The
  // dot product settles the side: about 0.55 at rest, about 0.93 when turned toward the body and
  // close to 0 when turned away.
  EXPECT_GT(Dot(look, toBody), Dot(rest.WithY(0.0f).Normalized(), toBody)) << "toward the body";
}

using ScanLinesTest = GameTest;

TEST_F(ScanLinesTest, ABeamEndsOnWhatItHitsAndElseAtItsFullLength) {
  BootWith(R"({"name": "Scan fan", "position": [60, 1, 60], "components": {"RazozeScanLines": {
      "lineRendererPool": ["Beam"], "angleClamp": 1, "selfScan": false}},
     "children": [{"name": "Beam", "components": {"LineRenderer": {"materials": ["@materials/palette#line"]}}}]},
    {"name": "Scanned wall", "position": [60, 1, 64], "layer": "ExteriorFixed",
     "components": {"BoxCollider": {"size": [4, 4, 0.2]}}})");
  const RazozeScanLines& fan = *Find<RazozeScanLines>("Scan fan");
  // Points 0 and 1 are the two ends of the first line, so the distance between them is the length
  // of the beam as drawn.
  const auto length = [&] {
    const LineRenderer& beam = *fan.GetScanLines().front().line;
    return Distance(beam.GetPosition(0), beam.GetPosition(1));
  };
  RunSeconds(1.0f);
  // The wall's centre is 4 m ahead and the wall is 0.2 m thick, so its near face stops the beam at
  // 4 - 0.1 = 3.9 m.
  EXPECT_NEAR(length(), 3.9f, 0.05f);
  // With the wall inactive nothing stands in the way, and the same beam has to grow to its full
  // length, not keep its last hit.
  Find("Scanned wall")->SetActive(false);
  RunSeconds(1.0f);
  EXPECT_NEAR(length(), fan.maxLineLength, 0.05f);
}

}  // namespace
}  // namespace vp
