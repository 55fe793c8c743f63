/*
 * Drives the headset's sonar frame by frame and checks what its pulses reveal, how a roommate is
 * scanned aboard, and how the scan bar and the trench points choose what to show. Scenes are put
 * together from text: a headset comes first, then fragments that each begin with a comma. Boot
 * publishes the headset in the player globals and registers the scannables before a frame runs,
 * and Update then advances scanner and game together. The trench tests build on the same fixture
 * and add a manager that plays one point's conversation at a time.
 */
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/pulses/sonar_fx_manager.h"
#include "game/render/staging/scannable_fx.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/sonar/scan_bar.h"
#include "game/vehicles/headset/sonar/sonar_scannable.h"
#include "game/vehicles/headset/sonar/sonar_scanner.h"
#include "game/vehicles/headset/sonar/trench_poi.h"
#include "support/game_test.h"

namespace vp {
namespace {

using State = SonarScannable::ScannableState;

/// A headset 20 m up with its sonar, whose emitter faces -z, the way the headset flies.
constexpr std::string_view kHeadset = R"(
  {"name": "Sonar craft", "template": "@templates/vehicles/pilotable_headset", "position": [0, 20, 0],
   "components": {"PilotableHeadset": {"sonarScanner": "Sonar"}},
   "children": [{"name": "Sonar", "components": {"SonarScanner": {
     "_headset": "..", "_sonarEmitter": "Emitter", "bracketCenter": "Emitter", "scanBeep": {"sound": "@sounds/beep"}}},
     "children": [{"name": "Emitter", "rotation": [0, 180, 0]}]}]})";

/// The same headset with the cabin's eye, whose beam sweeps a roommate being scanned, and a
/// Zodida seat that is drawn, so that her arrival can be scanned in.
constexpr std::string_view kHeadsetWithEye = R"(
  {"name": "Sonar craft", "template": "@templates/vehicles/pilotable_headset", "position": [0, 20, 0],
   "components": {"PilotableHeadset": {"sonarScanner": "Sonar"}},
   "overrides": {"Passengers/Zodida": {"components": {
     "MeshRenderer": {"mesh": "@builtin/box", "materials": ["@materials/palette#dark"]},
     "ScannableFX": {"startDeletePos": "."}}}},
   "children": [{"name": "Sonar", "components": {"SonarScanner": {
     "_headset": "..", "_eye": "Eye", "_sonarEmitter": "Emitter", "bracketCenter": "Emitter",
     "scanBeep": {"sound": "@sounds/beep"}}},
     "children": [{"name": "Emitter", "rotation": [0, 180, 0]},
       {"name": "Eye", "components": {"HeadsetEye": {"eyePupil": "Pupil", "eyeLidUpper": "Upper lid",
         "eyeLidLower": "Lower lid", "initialEyePupil": "Rest", "scanner": "Scanner", "scanLines": "Scan lines"}},
        "children": [{"name": "Pupil"}, {"name": "Upper lid"}, {"name": "Lower lid"}, {"name": "Rest"},
          {"name": "Scanner", "active": false},
          {"name": "Scan lines", "active": false, "components": {"RazozeScanLines": {"lineRendererPool": ["Line"]}},
           "children": [{"name": "Line", "components": {"LineRenderer": {"materials": ["@materials/palette#line"]}}}]}]}]}]})";

// Builds one scene object as text to append to a headset, hence the leading comma. Doubled braces
// come out of the formatting as single ones. The name serves both as object name and as target
// name, so a test can compare RoomieScanTargetName with the name it passed in.
std::string Scannable(std::string_view name, Vec3 at, bool isRoomie) {
  return fmt::format(
      R"(, {{"name": "{}", "position": [{}, {}, {}], "components": {{"SonarScannable": {{
    "isRoomie": {}, "targetName": "{}", "beaconRoot": "Marker", "nameText": "Marker:Text"}}}},
    "children": [{{"name": "Marker", "template": "@templates/ui/label"}}]}})",
      name, at.x, at.y, at.z, isRoomie, name);
}

class SonarTest : public GameTest {
 protected:
  // The headset text has to come first, because the fragments in `more` start with a comma.
  // Registration follows scene order here, which the test of two roommates in reach relies on.
  static void Boot(std::string_view more = {}, std::string_view headset = kHeadset) {
    BootWith(fmt::format("{}{}", headset, more));
    VPPlayerGlobals::I->pilotableHeadset = Find<PilotableHeadset>("Sonar craft");
    for (const Ref<SonarScannable>& scannable : FindAllInScenes<SonarScannable>()) {
      scannable->Register();
    }
    RunFrames();
  }
  static SonarScanner& Scanner() { return *Find<SonarScanner>("Sonar"); }
  static SonarScannable& Get(std::string_view name) { return *Find<SonarScannable>(name); }
  // Calls the scanner once before each game frame, at 72 frames a second. The time is rounded to
  // whole frames: 0.2 s gives 14.4 and so 14 frames, and 1/72 s gives exactly one, which the scan
  // tests use to stop on the very frame something happens.
  static void Update(float seconds) {
    for (int frame = 0; frame < Math::RoundToInt(seconds * 72.0f); ++frame) {
      Scanner().SonarUpdate(true);
      RunFrames();
    }
  }
};

// The emitter faces -z, so negative z lies ahead. At 300 m in two seconds the sweep covers 150 m
// each second: after 1.2 s it has gone about 180 m, past the target at 100 m, while the one at 400
// m lies beyond its full reach.
TEST_F(SonarTest, PulsesEveryFiveSecondsAndReachOnlyWhatLiesAheadWithinTheSweep) {
  Boot(Scannable("Ahead", {0, 20, -100}, false) + Scannable("Behind", {0, 20, 100}, false) +
       Scannable("Far ahead", {0, 20, -400}, false));
  int pings = 0;
  Scanner().OnPing.Add(Scanner(), [&] { ++pings; });
  Update(0.2f);
  EXPECT_EQ(pings, 1);
  // The sweep covers 300 m in two seconds.
  Update(1.0f);
  EXPECT_EQ(Get("Ahead").State(), State::ScannerText);
  EXPECT_EQ(Get("Behind").State(), State::DistantBeacon);
  EXPECT_EQ(Get("Far ahead").State(), State::DistantBeacon);
  EXPECT_FALSE(Get("Ahead").HasBeenScanned());
  // Brings the total to about 5.2 s, just past the second pulse. The next second lets that pulse
  // travel beyond 100 m, and the last four seconds reach 10.2 s for the third.
  Update(4.0f);
  EXPECT_EQ(pings, 2);
  Update(1.0f);
  // Within half the reach, the second pulse reveals its label.
  EXPECT_TRUE(Get("Ahead").HasBeenScanned());
  Update(4.0f);
  EXPECT_EQ(pings, 3);
}

// The far roommate comes last in the scene but stands 30 m off, so being registered last counts
// only among those in reach.
TEST_F(SonarTest, OfTwoRoommatesInReachTheOneRegisteredLastIsTheCandidate) {
  // Both lie ahead of the scanner, so neither is lined up for a scan.
  Boot(Scannable("First roomie", {0, 20, 3}, true) + Scannable("Second roomie", {1, 20, 3}, true) +
       Scannable("Far roomie", {0, 20, 30}, true));
  Update(0.1f);
  EXPECT_EQ(Scanner().RoomieScanTargetName(), "Second roomie");
  float dot = 0.0f;
  float dist = 0.0f;
  EXPECT_FALSE(Scanner().PassingAngle(dot));
  // From the headset at (0, 20, 0) to (1, 20, 3), the cosine with +z is 3 / sqrt(10), about 0.949.
  // The angle check thus reports its value even when it fails. The distance is sqrt(1 + 9), about
  // 3.16 m.
  EXPECT_GT(dot, 0.9f);
  EXPECT_TRUE(Scanner().PassingDistance(dist));
  EXPECT_NEAR(dist, Math::Sqrt(10.0f), 1e-3f);
  // The first roommate still stands 3 m away, yet the distance check now fails, so a nearer
  // roommate does not step in for the one registered last.
  Get("Second roomie").GetTransform()->SetPosition({0, 20, 7});
  Update(0.1f);
  EXPECT_FALSE(Scanner().PassingDistance(dist));
  // Both have to move out, since either one left within reach could still be the candidate.
  Get("First roomie").GetTransform()->SetPosition({0, 20, 9});
  Get("Second roomie").GetTransform()->SetPosition({0, 20, 9});
  Update(0.1f);
  EXPECT_FALSE(Scanner().HasRoomieScanTarget());
}

// The roommate afloat is set not to register her identity on waking, so the directory lookup after
// the scan can tell that the passenger aboard has taken the name.
TEST_F(SonarTest, AScannedRoommateComesAboardAndThePulsesRestForTwentyFiveSeconds) {
  Boot(
      R"(, {"name": "Zodida afloat", "template": "@templates/dialogue/speaker", "position": [0, 20, -3],
      "components": {"VPNpc": {"identity": "Zodida", "registerIdentOnAwake": false},
        "SonarScannable": {"isRoomie": true, "passengerName": "Zodida", "npc": ".", "targetName": "Zodida",
          "beaconRoot": "Marker", "nameText": "Marker:Text"}},
      "children": [{"name": "Marker", "template": "@templates/ui/label"}]})");
  PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
  const Ref<VPNpc> aboard = headset.GetCopilot(PilotableHeadset::HeadsetPassengers::Zodida);
  int pings = 0;
  int scans = 0;
  Scanner().OnPing.Add(Scanner(), [&] { ++pings; });
  Get("Zodida afloat").OnScan.Add(Scanner(), [&] { ++scans; });
  Update(0.2f);
  ASSERT_EQ(pings, 1);

  // Seated, the player looks through the bracket at her, straight ahead and near, where she is
  // registered with the scanner.
  headset.AddPlayer();
  RunFrames(2);
  // The eye is read only after the player is seated and two frames have run, because emitter and
  // roommate are both placed relative to it. The emitter ends up 0.5 m in front of the eye and the
  // roommate 3.1 m beyond the emitter, on one line along -z.
  const Vec3 eye = VPCameraAccess::Get().GetPosition();
  Find("Sonar/Emitter")->GetTransform()->SetPosition(eye + Vec3(0, 0, -0.5f));
  Find("Zodida afloat")->GetTransform()->SetPosition(eye + Vec3(0, 0, -3.6f));
  Get("Zodida afloat").Register();
  // Without an eye or highlights to wait for, the scan runs through at once.
  for (int frame = 0; frame < 72 && scans == 0; ++frame) Update(1.0f / 72);
  EXPECT_FALSE(Scanner().IsScanningRoomie());
  EXPECT_EQ(Get("Zodida afloat").State(), State::Finished);
  EXPECT_EQ(scans, 1);
  EXPECT_TRUE(aboard->GetSceneObject()->IsActiveSelf());
  Ref<VPNpc> named;
  ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Zodida, named));
  EXPECT_EQ(named, aboard);
  EXPECT_FALSE(Find("Zodida afloat")->IsActiveSelf()) << "the one afloat is gone";

  // The windows enclose the 25 s rest: nothing by 24 s, one pulse by 26 s. At the usual five
  // seconds between pulses, at least four would have fallen into the first window.
  const int before = pings;
  Update(24.0f);
  EXPECT_EQ(pings, before) << "a quiet spell after the scan";
  Update(2.0f);
  EXPECT_EQ(pings, before + 1);
}

// She starts 30 m off so that the state before the scan can be checked, and is brought near
// afterwards. From then on each update is a single frame, which lets the times be counted from the
// start of the scan.
TEST_F(SonarTest, TheScanSweepsTheEyeOverTheRoommateAndTradesHerHighlightsUnderItsLighting) {
  Boot(
      R"(, {"name": "Zodida afloat", "template": "@templates/dialogue/speaker", "position": [0, 20, -30],
      "components": {"VPNpc": {"identity": "Zodida", "registerIdentOnAwake": false},
        "SonarScannable": {"isRoomie": true, "passengerName": "Zodida", "npc": ".", "targetName": "Zodida",
          "beaconRoot": "Marker", "nameText": "Marker:Text"},
        "MeshRenderer": {"mesh": "@builtin/box", "materials": ["@materials/palette#dark"]},
        "ScannableFX": {"startDeletePos": "."}},
      "children": [{"name": "Marker", "template": "@templates/ui/label"}]})",
      kHeadsetWithEye);
  PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
  const Ref<SceneObject> afloat = Find("Zodida afloat");
  const Ref<SceneObject> aboard =
      headset.GetCopilot(PilotableHeadset::HeadsetPassengers::Zodida)->GetSceneObject();
  // How far up the object its scan line stands (3 when whole), and whether it glitches.
  const auto line = [](const Ref<SceneObject>& object) {
    return object->FindComponent<MeshRenderer>()->GetMaterial()->GetFloat(
               ScannableFX::RebuildWorldHeight) -
           object->GetTransform()->GetPosition().y;
  };
  const auto glitches = [](const Ref<SceneObject>& object) {
    return object->FindComponent<MeshRenderer>()->GetMaterial()->IsKeywordEnabled("GLITCH");
  };
  // Probes on either side of order 2: the interior light colour is reset just before it and read
  // just after it, so only lighting that runs at order 2 is seen.
  Color lit;
  VPRoomManager& rooms = *VPRoomManager::GetInstance();
  // This probe shares order 2 with the scan's lighting and is added before any scan starts. If it
  // ran after that lighting, it would wipe the colour and the probe at order 3 would never read
  // white.
  rooms.AddPostProcessToStack(
      Scanner(), "Reset", [](auto& indoor, auto&) { indoor.sceneLightColor = Color::Black(); }, 2);
  rooms.AddPostProcessToStack(
      Scanner(), "Read", [&lit](auto& indoor, auto&) { lit = indoor.sceneLightColor; }, 3);
  Update(0.2f);
  EXPECT_FALSE(Scanner().IsScanningRoomie())
      << "30 m off, she is no candidate from the first update";
  EXPECT_EQ(lit, Color::Black());

  headset.AddPlayer();
  RunFrames(2);
  const Vec3 eye = VPCameraAccess::Get().GetPosition();
  Find("Sonar/Emitter")->GetTransform()->SetPosition(eye + Vec3(0, 0, -0.5f));
  afloat->GetTransform()->SetPosition(eye + Vec3(0, 0, -3.6f));
  Get("Zodida afloat").Register();
  for (int frame = 0; frame < 10 && !Scanner().IsScanningRoomie(); ++frame) Update(1.0f / 72);
  ASSERT_TRUE(Scanner().IsScanningRoomie());

  // She rides along at once, but is known by her name only once the scan is done.
  EXPECT_TRUE(aboard->IsActiveSelf());
  Ref<VPNpc> named;
  EXPECT_FALSE(VPDirectory::GetReference(NpcIdentity::Zodida, named));

  // Counts the time since the scan began, starting at one frame because the loop updates before it
  // checks. It is therefore never zero, which lets zero mean "not seen yet" in the three times
  // below.
  float t = 1.0f / 72;
  float afloatGlitch = 0.0f;
  float aboardGlitch = 0.0f;
  float finished = 0.0f;
  for (; t < 10.0f && finished == 0.0f; t += 1.0f / 72) {
    Update(1.0f / 72);
    if (afloatGlitch == 0.0f && glitches(afloat)) afloatGlitch = t;
    if (aboardGlitch == 0.0f && glitches(aboard)) aboardGlitch = t;
    if (Get("Zodida afloat").State() == State::Finished) finished = t;
    // The window of half a frame either way picks the single frame nearest to 1.275 s, which is
    // frame 92 at about 1.278 s. The highlights trade over 5.1 s and a height of 3, so a quarter
    // of the way leaves 3 * 0.75 = 2.25 on one body and 3 * 0.25 = 0.75 on the other.
    if (std::abs(t - 5.1f / 4) < 0.5f / 72) {
      // A quarter through, the one afloat is three quarters whole and the one aboard a quarter.
      EXPECT_NEAR(line(afloat), 2.25f, 0.05f);
      EXPECT_NEAR(line(aboard), 0.75f, 0.05f);
      EXPECT_EQ(lit, Color::White()) << "full scan lighting a third of a second in";
      EXPECT_TRUE(Find("Sonar/Eye/Scanner")->IsActiveSelf());
    }
    // Falls after the trade ends at 5.1 s and before the scan finishes at about 7.05 s, while the
    // beam is still active. A dot product above 0.999 allows it to be off by about 2.6 degrees.
    if (std::abs(t - 5.3f) < 0.5f / 72) {
      // Its sweeps done, the beam holds on the one afloat.
      const Transform& beam = *Find("Sonar/Eye/Scanner")->GetTransform();
      EXPECT_GT(Dot(beam.GetForward(),
                    (afloat->GetTransform()->GetPosition() - beam.GetPosition()).Normalized()),
                0.999f);
    }
  }
  EXPECT_NEAR(afloatGlitch, 5.1f, 0.05f);
  EXPECT_NEAR(aboardGlitch, 5.1f, 0.05f);
  // The eye's scan at one and a half times its length: its sweeps, hold, flicker and shrink.
  EXPECT_NEAR(finished, 7.05f, 0.1f);
  EXPECT_TRUE(VPDirectory::GetReference(NpcIdentity::Zodida, named));
  EXPECT_FALSE(Find("Sonar/Eye/Scanner")->IsActiveSelf());
  // The colour was last read while the scan was still finishing, so the probes have to run again
  // before its absence can show.
  RunFrames();
  EXPECT_EQ(lit, Color::Black()) << "the lighting goes with the scan";
}

// The unit is chosen from the distance before rounding: 999.6 is still below 1000 and reads
// "1000m", while 1000.0 already reads "1.0k". Kilometres keep one decimal, so 2345 gives 2.345 and
// then "2.3k".
TEST_F(SonarTest, DistancesReadInMetresThenKilometres) {
  const struct {
    float dist;
    std::string_view text;
  } cases[] = {{12.4f, "12m"}, {999.6f, "1000m"}, {1000.0f, "1.0k"}, {2345.0f, "2.3k"}};
  for (const auto& [dist, text] : cases) EXPECT_EQ(SonarScannable::FormatDistance(dist), text);
}

TEST_F(SonarTest, TheScanBarShowsAnIconUpTo40DegreesAndAnArrowBeyond) {
  Boot(
      R"(, {"name": "Strip", "position": [0, 20, 0], "components": {"ScanBar": {"localMidPos": "Mid", "maxIcons": 3,
        "barIcon": "Icon", "arrowLeft": "Left arrow", "arrowRight": "Right arrow"}},
     "children": [{"name": "Mid"}, {"name": "Icon", "components": {"ScanBarIcon": {}}},
       {"name": "Left arrow"}, {"name": "Right arrow"}]})" +
      Scannable("Target", {0, 20, 10}, false));
  ScanBar& bar = *Find<ScanBar>("Strip");
  SonarScannable& target = Get("Target");
  // Puts the target 10 m from the strip, turned by the given angle from +z, and updates the bar
  // directly without running a frame. Positive angles lie towards the right arrow.
  const auto placeAt = [&](float degrees) {
    target.GetTransform()->SetPosition(Vec3(0, 20, 0) +
                                       Quat::Euler(0, degrees, 0) * Vec3(0, 0, 10));
    bar.UpdateIcons({target});
  };
  placeAt(38.0f);
  const Ref<SceneObject> icon = Find("Strip/Mid/Icon");
  EXPECT_TRUE(icon->IsActiveSelf());
  // At 38 degrees the icon stands 0.38 from the middle, a hundredth of a unit per degree. It is
  // shown there, yet anyIconVisible stays false, so that flag keeps to a narrower angle than the
  // icon does; at -20 degrees it is set.
  EXPECT_NEAR(icon->GetTransform()->GetLocalPosition().x, 0.38f, 1e-3f);
  EXPECT_FALSE(bar.anyIconVisible);
  EXPECT_FALSE(Find("Right arrow")->IsActiveSelf());
  placeAt(40.01f);  // just past 40, as the angle is measured in floats
  EXPECT_FALSE(icon->IsActiveSelf());
  EXPECT_TRUE(Find("Right arrow")->IsActiveSelf());
  placeAt(-20.0f);
  EXPECT_TRUE(bar.anyIconVisible);
  EXPECT_FALSE(Find("Right arrow")->IsActiveSelf());
}

class TrenchTest : public SonarTest {
 protected:
  // All points share one conversation and differ only in name and z. With the headset at (0, 20,
  // 0) and each mark at the same height, the distance to a point is simply the size of its z.
  static std::string Point(std::string_view name, float z) {
    return fmt::format(R"(, {{"name": "{0}", "components": {{"PoiSegment": {{"scannable": "Mark",
        "conversation": "@dialogue/welcome#welcome_beat"}}}},
      "children": [{{"name": "Mark", "position": [0, 20, {1}], "components": {{"SonarScannable": {{"isRoomie": false, "isPoi": true}}}}}}]}})",
                       name, z);
  }
  static constexpr std::string_view kSpeakers = R"(,
    {"name": "Razoze", "template": "@templates/dialogue/speaker"},
    {"name": "Daverud", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "Daverud"}}},
    {"name": "Pois", "components": {"TrenchPoiManager": {"allPois": ["#Point A", "#Point B", "#Point C", "#Point D"]}}})";
  // Hides the base fixture's Boot, hence the qualified call. The points are enabled only after the
  // scene is up and its scannables are registered, and the short update lets the manager and
  // scanner run before a test looks. The speakers are converted because a string and a string view
  // cannot be joined with a plus.
  static void Boot() {
    SonarTest::Boot(Point("Point A", -50) + Point("Point B", -20) + Point("Point C", -80) +
                    Point("Point D", 20) + std::string(kSpeakers));
    Manager().EnableAllPois();
    Update(0.1f);
  }
  static TrenchPoiManager& Manager() { return *Find<TrenchPoiManager>("Pois"); }
  static PoiSegment& Poi(std::string_view name) { return *Find<PoiSegment>(name); }
};

TEST_F(TrenchTest, TheNearestPlayablePointsAreOfferedNearestFirstWithTiesInListOrder) {
  Boot();
  // Points B and D both lie 20 m away, on opposite sides, and B precedes D in the manager's list.
  // A follows at 50 m, and C at 80 m is left out as the fourth.
  const std::vector<Ref<PoiSegment>> expected{&Poi("Point B"), &Poi("Point D"), &Poi("Point A")};
  EXPECT_EQ(Manager().GetClosestPois(), expected);
  EXPECT_TRUE(Manager().ShouldAppearInBar(Poi("Point A")));
  EXPECT_FALSE(Manager().ShouldAppearInBar(Poi("Point C")));
}

TEST_F(TrenchTest, OnePointPlaysAtATimeAndTheNextWaitsOnce) {
  Boot();
  Poi("Point A").PlayConversation();
  EXPECT_EQ(Manager().activePoiSegment, &Poi("Point A"));
  // The second request comes while B is already waiting. The count of 2 further down shows that A
  // and B were each counted once.
  Poi("Point B").PlayConversation();
  Poi("Point B").PlayConversation();
  EXPECT_TRUE(Poi("Point B").IsWaitingToPlay());
  EXPECT_FALSE(Poi("Point B").HasPlayed());
  ASSERT_TRUE(RunUntil([] { return Poi("Point B").HasPlayed(); }, 20.0f));
  EXPECT_FALSE(Poi("Point A").CanPlay());
  EXPECT_EQ(Manager().NumPoisCompleted(), 2);
  // B can count as played while the manager still holds it as active, so its end is awaited
  // separately.
  ASSERT_TRUE(RunUntil([] { return !Manager().activePoiSegment; }, 20.0f));
  EXPECT_FALSE(Poi("Point B").CanPlay());
}

TEST_F(TrenchTest, AConversationThatOverrunsIsStoppedAndItsPointDisabled) {
  Boot();
  Poi("Point A").PlayConversation();
  const BeatInstancePtr playing = Poi("Point A").GetConversationInstance();
  ASSERT_TRUE(playing);
  // Held paused it never ends by itself, and counts as no longer playing.
  playing->SetPaused(true);
  // Two frames are enough for the manager to drop the paused conversation. The point is spent as
  // well, since it cannot be played again.
  RunFrames(2);
  EXPECT_FALSE(Manager().activePoiSegment);
  EXPECT_FALSE(Poi("Point A").CanPlay());
}

}  // namespace
}  // namespace vp
