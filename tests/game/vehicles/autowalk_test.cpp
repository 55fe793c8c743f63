/*
 * Drives the mech without the player's input, first by single movement orders and then by a whole
 * autowalk stream. An order goes to the mover as a waypoint, jump, spline or path node with a
 * callback, and the tests run frames until the callback has fired. The walk controller lays
 * segments from biomes end to end, keeps a window of them around the mech, and shifts everything
 * back to the origin after the mech enters a new one. While it holds the mech, locomotion is under
 * exterior control; pausing, switching off or failing to start must let go of it.
 */
#include "game/core/math/vector_helpers.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/vehicles/autowalk/auto_mech_movement_controller.h"
#include "game/vehicles/autowalk/autowalk_biomes.h"
#include "game/vehicles/autowalk/autowalk_controller.h"
#include "game/vehicles/autowalk/autowalk_path_nodes.h"
#include "game/vehicles/autowalk/base_autowalk_segment.h"
#include "game/vehicles/flat_screen/flat_screen_help_bar.h"
#include "game/vehicles/headset/entry/enter_headset_controller.h"
#include "support/player_test.h"

namespace vp {
namespace {

class MechMovementTest : public PlayerTest {
 protected:
  static AutoMechMovementController& Mover() { return *Find<AutoMechMovementController>("Mover"); }
  static Transform& MotionRoot() { return *Mech().motionRoot; }
  static Vec3 MechAt() { return MotionRoot().GetPosition(); }

  /// The mech inside, at the origin, facing +z.
  static void Boot(std::string_view more = {}) {
    BootWith(fmt::format(
        R"({{"name": "Mover", "components": {{"AutoMechMovementController": {{}}}}}}{}{})",
        more.empty() ? "" : ",", more));
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
    RunSeconds(0.2f);
  }
};

TEST_F(MechMovementTest, AWaypointBehindIsFacedOnTheSpotAndThenWalkedAtItsSpeed) {
  Boot();
  bool reached = false;
  Mover().SetWaypoint({0, 0, -3}, [&] { reached = true; });
  EXPECT_TRUE(Mech().locomotion->IsUnderExteriorControl());
  int turningFrames = 0;
  // The walk may not begin until the mech faces within 15 degrees of the waypoint, so the position
  // is checked before each turning frame. The 400-frame limit, about 5.6 s at 72 Hz, ends the test
  // if the turn stalls.
  while (Angle(MotionRoot().GetForward().WithY(0), Vec3::Back()) >= 15.0f) {
    EXPECT_TRUE(IsNear(MechAt(), Vec3::Zero(), 1e-4f));
    RunFrames();
    ASSERT_LT(++turningFrames, 400);
  }
  // Three metres take about two seconds: not there at 1.9 s, there by 2.1 s, which is a speed near
  // 1.5 m/s.
  RunSeconds(1.9f);
  EXPECT_FALSE(reached);
  RunSeconds(0.2f);
  EXPECT_TRUE(reached);
  EXPECT_TRUE(IsNear(MechAt(), {0, 0, -3}, 0.01f));
}

TEST_F(MechMovementTest, AJumpPeaksAboveTheHigherEndAndLandsOnTheGoalAndCannotBePaused) {
  Boot();
  bool landed = false;
  Mover().SetJump({0, 0, 0}, {0, 4, 6}, [&] { landed = true; });
  float peak = -Math::kInfinity;
  bool refusedInTheAir = false;
  for (int frame = 0; frame < 72 * 10 && !landed; ++frame) {
    RunFrames();
    peak = Math::Max(peak, MechAt().y);
    // TryPause is asked only while the mech is in the air, and no more after the first refusal.
    if (Mover().IsJumping() && !refusedInTheAir) refusedInTheAir = !Mover().TryPause();
  }
  ASSERT_TRUE(landed);
  EXPECT_TRUE(refusedInTheAir);
  // The peak lies 3 above the higher end: 4 + 3 = 7.
  EXPECT_NEAR(peak, 7.0f, 0.1f);
  EXPECT_EQ(MechAt(), Vec3(0, 4, 6));
  EXPECT_FALSE(Mover().IsJumping());
}

TEST_F(MechMovementTest, ASplineWalkStartedOffItWalksToItsNearestPointFirst) {
  Boot(R"({"name": "Track", "template": "@templates/splines/straight", "position": [2, 0, 0]})");
  bool done = false;
  Mover().SetSpline(Find<Curvanta::BezierSpline>("Track"), [&] { done = true; });
  // Two metres across to the spline, then six along it.
  RunSeconds(1.0f);
  // A mech heading straight for the far end would already have gained more z; crossing to (2, 0,
  // 0) first keeps it low.
  EXPECT_LT(MechAt().z, 0.5f);
  for (int frame = 0; frame < 72 * 10 && !done; ++frame) RunFrames();
  ASSERT_TRUE(done);
  EXPECT_TRUE(IsNear(MechAt(), {2, 0, 6}, 0.05f));
}

TEST_F(MechMovementTest, APausedWaypointNodeWalksAgainASecondAfterResuming) {
  Boot(
      R"({"name": "Goal", "position": [0, 0, 6], "components": {"WaypointAutowalkPathNode": {}}})");
  bool reached = false;
  Mover().SetPathNode(Find<BaseAutowalkPathNode>("Goal"), [&] { reached = true; });
  RunSeconds(1.0f);
  ASSERT_TRUE(Mover().TryPause());
  const Vec3 pausedAt = MechAt();
  RunSeconds(0.5f);
  EXPECT_EQ(MechAt(), pausedAt);
  ASSERT_TRUE(Mover().TryResume());
  EXPECT_FALSE(Mover().TryResume());
  // Resuming holds the mech still for a second: no movement at 0.9 s, some by 0.9 + 0.3 = 1.2 s.
  RunSeconds(0.9f);
  EXPECT_EQ(MechAt(), pausedAt);
  RunSeconds(0.3f);
  EXPECT_GT(MechAt().z, pausedAt.z);
  RunSeconds(5.0f);
  EXPECT_TRUE(reached);
  EXPECT_FALSE(Mover().IsPaused());
}

class AutowalkTest : public PlayerTest {
 protected:
  // Two tests cut pieces out of this text by exact match, so a change to the spelling of
  // _inspectorBiomes or _segmentPool has to be made there too; std::string::replace throws when it
  // is given the npos of a failed find.
  static constexpr std::string_view kStream = R"(
    {"name": "Headset entry", "components": {"EnterHeadsetController": {}}},
    {"name": "Fog A", "components": {"EnvironmentProperties": {"fogStartDistance": 10}}},
    {"name": "Fog B", "components": {"EnvironmentProperties": {"fogStartDistance": 50}}},
    {"name": "Templates", "children": [
      {"name": "Walk piece", "template": "@templates/autowalk/walk_piece"},
      {"name": "Jump piece", "template": "@templates/autowalk/jump_piece"}
    ]},
    {"name": "Biomes", "children": [
      {"name": "Walks", "components": {"AutowalkBiome": {"_segmentPool": ["#Walk piece"],
        "_infiniteBiome": false, "_segmentCount": 7, "_environmentProperties": "#Fog A"}}},
      {"name": "Jumps", "components": {"SingleSegmentBiome": {"_segment": "#Jump piece",
        "_environmentProperties": "#Fog B"}}}
    ]},
    {"name": "Autowalk", "components": {
      "AutowalkController": {"_mechMovementController": ":AutoMechMovementController",
        "_restrictionController": ":RestrictionController",
        "_inspectorBiomes": ["#Walks", "#Jumps"]},
      "AutoMechMovementController": {}, "RestrictionController": {}}})";

  static AutowalkController& Walk() { return *Find<AutowalkController>("Autowalk"); }
  static Vec3 MechAt() { return Mech().motionRoot->GetPosition(); }
  static Vec3 OriginOf(const BaseAutowalkSegment& segment) {
    return segment.GetOriginPoint()->GetPosition();
  }
  static Vec3 ConnectionOf(const BaseAutowalkSegment& segment) {
    return segment.GetConnectionPoint()->GetPosition();
  }
  // Lists the segments in walking order, oldest first, so that neighbours in the result are
  // neighbours on the ground.
  static std::vector<Ref<BaseAutowalkSegment>> Stream() {
    std::vector<Ref<BaseAutowalkSegment>> all = Walk().GetSegmentsBehind();
    all.push_back(Walk().GetActiveSegment());
    all.insert(all.end(), Walk().GetSegmentsAhead().begin(), Walk().GetSegmentsAhead().end());
    return all;
  }
  static void ExpectJoined() {
    const auto all = Stream();
    // Starts at 1 because the first segment has no predecessor whose end it could be compared
    // with.
    for (size_t i = 1; i < all.size(); ++i) {
      EXPECT_TRUE(IsNear(OriginOf(*all[i]), ConnectionOf(*all[i - 1]), 1e-3f)) << i;
    }
  }
  /// Walks until the active segment changes.
  static void WalkOneSegment() {
    // The limit of 20 s at 72 Hz keeps a stalled walk from looping for ever. A failed assertion
    // returns from this helper only, not from the test that called it.
    const Ref<BaseAutowalkSegment> active = Walk().GetActiveSegment();
    for (int frame = 0; frame < 72 * 20 && Walk().GetActiveSegment() == active; ++frame) {
      RunFrames();
    }
    ASSERT_NE(Walk().GetActiveSegment(), active);
  }
  /// The walk starts two frames after its level is on.
  static void Boot() {
    // The stream is booted inactive and then switched on, so that its start can be watched from
    // the first frame. Five frames leave room for the two it needs.
    BootWith(fmt::format(R"({{"name": "Autowalk stream", "active": false, "children": [{}]}})",
                         kStream));
    Find("Autowalk stream")->SetActive(true);
    for (int frame = 0; frame < 5 && !Walk().IsWalking(); ++frame) RunFrames();
    ASSERT_TRUE(Walk().IsWalking());
  }
};

TEST_F(AutowalkTest, AWalkSetUpWithNothingToHoldOrLayNamesTheFieldAndDoesNotStart) {
  // The closing brace is part of the match, so each replacement in the table has to end with one
  // as well.
  const std::string_view biomes = R"("_inspectorBiomes": ["#Walks", "#Jumps"]})";
  const struct {
    std::string_view fields;
    std::string_view error;
  } cases[] = {
      {R"("_inspectorBiomes": ["#Walks", "#Jumps"], "_maxAhead": 0})", "_maxAhead is below 1"},
      {R"("_inspectorBiomes": ["#Walks", "#Jumps"], "_maxBehind": 0})", "_maxBehind is below 1"},
      {R"("_inspectorBiomes": []})", "_inspectorBiomes is empty"},
  };
  for (const auto& c : cases) {
    std::string stream(kStream);
    stream.replace(stream.find(biomes), biomes.size(), c.fields);
    BootWith(fmt::format(R"({{"name": "Autowalk stream", "children": [{}]}})", stream));
    // Announced before the frames run, as the error comes only when the walk tries to start.
    ExpectError(std::string(c.error));
    RunFrames(5);
    EXPECT_FALSE(Walk().IsWalking()) << c.error;
  }
}

TEST_F(AutowalkTest, ABiomeWithAnEmptySegmentPoolNamesItAndTheWalkLetsTheMechGo) {
  const std::string_view pool = R"("_segmentPool": ["#Walk piece"])";
  std::string stream(kStream);
  stream.replace(stream.find(pool), pool.size(), R"("_segmentPool": [])");
  BootWith(fmt::format(R"({{"name": "Autowalk stream", "children": [{}]}})", stream));
  ExpectError("Autowalk biome Walks has an empty _segmentPool");
  ExpectError("has no segment with a path to start on");
  RunFrames(5);
  EXPECT_FALSE(Walk().IsWalking());
  // A failed start must leave nothing behind: the controller turns itself off, the mech is free,
  // and the headset entry is no longer restricted by it.
  EXPECT_FALSE(Walk().IsEnabled());
  EXPECT_FALSE(Mech().locomotion->IsUnderExteriorControl());
  EXPECT_EQ(
      std::ranges::count(EnterHeadsetController::GetActiveRestricters(), Walk().GetSceneObject()),
      0);
}

TEST_F(AutowalkTest, TheStreamKeepsTwoBehindOneActiveThreeAheadAndRecentresAfterEachSegment) {
  Boot();
  EXPECT_EQ(Walk().GetSegmentsBehind().size(), 2u);
  EXPECT_EQ(Walk().GetSegmentsAhead().size(), 3u);
  ExpectJoined();
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  EXPECT_TRUE(Mech().locomotion->IsUnderExteriorControl());
  EXPECT_TRUE(IsNear(MechAt(), OriginOf(*Walk().GetActiveSegment()), 0.01f));
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));
  // The entry controller also forbids entering while the headset is not owned.
  EXPECT_EQ(
      std::ranges::count(EnterHeadsetController::GetActiveRestricters(), Walk().GetSceneObject()),
      1);

  for (int segment = 0; segment < 3; ++segment) {
    // The front of the list is the oldest segment, the one that drops out when the window moves on
    // by one.
    const Ref<BaseAutowalkSegment> oldest = Walk().GetSegmentsBehind().front();
    WalkOneSegment();
    // The dropped segment is switched off, and the counts stay at 2 and 3 because another is laid
    // ahead for it.
    EXPECT_FALSE(oldest->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(Walk().GetSegmentsBehind().size(), 2u);
    EXPECT_EQ(Walk().GetSegmentsAhead().size(), 3u);
    // The shift comes about a second after the segment changes, so the wait runs just past it.
    RunSeconds(1.05f);
    // The shift took the mech back to the origin, and everything with it.
    EXPECT_LT(MechAt().Length(), 0.2f);
    // The level's spawn point has to follow the shift, or a later spawn there would land off the
    // path.
    EXPECT_TRUE(
        IsNear(Find<VPSceneRoot>("Test level")->activateSpawn->GetTransform()->GetPosition(),
               OriginOf(*Walk().GetActiveSegment()), 1e-3f));
    ExpectJoined();
    // It walks on from there, on its way across the active segment.
    RunSeconds(0.5f);
    const Vec3 across = ConnectionOf(*Walk().GetActiveSegment()) - MechAt();
    EXPECT_GT(across.Length(), 3.0f);
    EXPECT_LT(across.Length(), 5.5f);
  }
}

/// At a desk a player who takes the mech over during the walk is carried along. The shift back to
/// the origin puts them in the data body, as it puts a headset player, and the mech taken over
/// again starts from there.
TEST_F(AutowalkTest, AtADeskTheDrivenMechWalksAlongUntilTheShift) {
  UseFlatScreen();
  Boot();
  Switch().ForceTransitionToMech();
  ASSERT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
  const Transform& driven = *Find("Flat mech")->GetTransform();
  const Vec3 start = driven.GetPosition();
  RunSeconds(0.5f);
  EXPECT_GT(Distance(driven.GetPosition(), start), 0.5f);
  EXPECT_TRUE(IsNear(driven.GetPosition(), MechAt(), 0.05f));
  WalkOneSegment();
  // Past the shift the player is in the data body again, so the mech must be taken over once more
  // before the following can be checked.
  RunSeconds(1.05f);
  EXPECT_LT(MechAt().Length(), 0.2f);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  Switch().ForceTransitionToMech();
  RunSeconds(0.5f);
  EXPECT_TRUE(IsNear(driven.GetPosition(), MechAt(), 0.05f));
  EXPECT_LT(Distance(Find("Chase rig")->GetTransform()->GetPosition(), MechAt()), 0.5f);
}

// As a player found by hand at a desk: at the walk's rest stop P took the mech over and W walked
// it, and the player stood at the controls again with no word, as the walk went on. While the walk
// rests, the bar's walk says that walking on sets the walk going, from inside; once it goes, the
// plain walk is back.
TEST_F(AutowalkTest, AtADeskTheBarSaysThatAWalkOffARestStopGoesOnFromInside) {
  UseFlatScreen();
  Boot();
  ASSERT_TRUE(Walk().TryPause());
  EXPECT_TRUE(Walk().IsResting());
  Switch().ForceTransitionToMech();
  RunFrames(2);
  const Ref<FlatScreenHelpBar> bar = Find<FlatScreenHelpBar>("Chase camera/Mech legend");
  EXPECT_NE(bar->ComposeHints().find("WASD walk: off the rest stop the walk goes on, from inside"),
            std::string::npos)
      << bar->ComposeHints();
  ASSERT_TRUE(Walk().TryResume());
  EXPECT_FALSE(Walk().IsResting());
  // The resumed walk is given a moment to bring the player back inside, undoing the transition
  // made during the rest.
  RunSeconds(0.5f);
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data) << "taken inside as the walk goes on";
  Switch().ForceTransitionToMech();
  RunFrames(2);
  EXPECT_EQ(bar->ComposeHints().find("rest stop"), std::string::npos) << bar->ComposeHints();
}

TEST_F(AutowalkTest, ANewBiomeBlendsInWhenItsFirstSegmentBecomesActive) {
  Boot();
  const Ref<EnvironmentProperties> fogA = Find<EnvironmentProperties>("Fog A");
  const Ref<EnvironmentProperties> fogB = Find<EnvironmentProperties>("Fog B");
  // Seven walks, then jumps: the first jump is active after five walked segments.
  EXPECT_EQ(Walk().GetCurrentEnvironmentProperties(), fogA);
  // The window starts with two segments behind and the third active; the eighth is the first jump,
  // so 8 - 3 = 5 segments are walked.
  while (Walk().GetActiveSegment()->GetBiome() != Find<BaseAutowalkBiome>("Jumps")) {
    WalkOneSegment();
    if (Walk().GetActiveSegment()->GetBiome() != Find<BaseAutowalkBiome>("Jumps")) {
      EXPECT_EQ(Walk().GetNextEnvironmentProperties(), fogA);
    }
  }
  // The next environment is set at once with the new segment, while the current one changes only
  // when the blend ends, between 2.8 and 3.1 s later.
  EXPECT_EQ(Walk().GetNextEnvironmentProperties(), fogB);
  RunSeconds(2.8f);
  EXPECT_EQ(Walk().GetCurrentEnvironmentProperties(), fogA);
  RunSeconds(0.3f);
  EXPECT_EQ(Walk().GetCurrentEnvironmentProperties(), fogB);
}

TEST_F(AutowalkTest, PausingInAJumpIsRefusedButHandsTheMechBack) {
  Boot();
  // Biome 1 is Jumps, counted from zero in _inspectorBiomes; loading it directly saves walking the
  // seven segments before it.
  Walk().LoadIntoBiome(1);
  Walk().ToNextBiome();
  AutoMechMovementController& mover = *Find<AutoMechMovementController>("Autowalk");
  for (int frame = 0; frame < 72 * 60 && !mover.IsJumping(); ++frame) RunFrames();
  ASSERT_TRUE(mover.IsJumping());
  // The mover can't stop in mid-air, so the pause reports failure, but control and throttle go
  // back to the player all the same. That leaves TryResume something to undo, and it succeeds.
  EXPECT_FALSE(Walk().TryPause());
  EXPECT_FALSE(Mech().locomotion->IsUnderExteriorControl());
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));
  EXPECT_TRUE(Walk().TryResume());
  EXPECT_TRUE(Mech().locomotion->IsUnderExteriorControl());
}

TEST_F(AutowalkTest, TurnedOffAndOnAgainTheWalkTakesTheMechBackUnlessPaused) {
  Boot();
  Walk().SetEnabled(false);
  EXPECT_FALSE(Mech().locomotion->IsUnderExteriorControl());
  Walk().SetEnabled(true);
  EXPECT_TRUE(Mech().locomotion->IsUnderExteriorControl());
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));
  EXPECT_EQ(Walk().GetNextEnvironmentProperties(), Find<EnvironmentProperties>("Fog A"));

  // Switching the controller on again must not take the mech while the walk is paused.
  ASSERT_TRUE(Walk().TryPause());
  Walk().SetEnabled(false);
  Walk().SetEnabled(true);
  EXPECT_FALSE(Mech().locomotion->IsUnderExteriorControl());
}

TEST_F(AutowalkTest, APlatformsEndsShiftFromWhereTheyStartedHoweverOftenItIsReused) {
  BootWith(R"({"name": "Platform", "template": "@templates/autowalk/jump_piece"})");
  BaseAutowalkSegment& platform = *Find<BaseAutowalkSegment>("Platform");
  const Vec3 rest = platform.GetConnectionPoint()->GetLocalPosition();
  // Over 200 reuses, a shift that started from the last place could drift far beyond 0.3; starting
  // from the rest position, read before the first shift, keeps each one within it. The extra 1e-4
  // is for rounding.
  for (int reuse = 0; reuse < 200; ++reuse) {
    platform.OnPrePositionSet();
    // The shift is a point of the unit ball scaled by 0.3 across.
    EXPECT_LE(Distance(platform.GetConnectionPoint()->GetLocalPosition(), rest), 0.3f + 1e-4f);
  }
}

TEST_F(AutowalkTest, BiomesFlagTheirLastSegment) {
  BootWith(R"({"name": "Piece", "template": "@templates/autowalk/walk_piece"},
    {"name": "Three", "components": {"AutowalkBiome": {"_segmentPool": ["../Piece"], "_infiniteBiome": false}}},
    {"name": "Endless", "components": {"AutowalkBiome": {"_segmentPool": ["../Piece"]}}},
    {"name": "Single", "components": {"SingleSegmentBiome": {"_segment": "../Piece"}}})");
  // Three leaves _segmentCount unset and flags its third segment, then counts anew, so the sixth
  // is flagged too. Endless leaves _infiniteBiome unset and gets no flag, so a biome is infinite
  // by default.
  const struct {
    std::string_view biome;
    std::vector<bool> flags;
  } cases[] = {
      {"Three", {false, false, true, false, false, true}},
      {"Endless", {false, false, false, false, false, false}},
      {"Single", {true, true, true}},
  };
  for (const auto& [name, expected] : cases) {
    BaseAutowalkBiome& biome = *Find<BaseAutowalkBiome>(name);
    std::vector<bool> flags;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_TRUE(biome.GetSegment());
      // GetSegment has to come first, as the flag tells about the segment just handed out. Reading
      // it clears it, so the second call returns false even after a last segment.
      flags.push_back(biome.ToNextBiome());
      EXPECT_FALSE(biome.ToNextBiome());
    }
    EXPECT_EQ(flags, expected) << name;
  }
}

using AutowalkSceneTest = PlayerTest;

TEST_F(AutowalkSceneTest, TheBundledAutowalkWalksIntoItsCrateFields) {
  BootToLevel("scenes/SCN_AutowalkRezovudov");
  AutowalkController& walk = *Find<AutowalkController>("Autowalk controller");
  ASSERT_TRUE(RunUntil([&] { return walk.IsWalking(); }, 2.0f));
  const Ref<BaseAutowalkBiome> crates = Find<BaseAutowalkBiome>("Crate fields");
  ASSERT_TRUE(RunUntil([&] { return walk.GetActiveSegment()->GetBiome() == crates; }, 90.0f));
  // A second later the stream has been shifted back to the origin.
  RunSeconds(1.1f);
  EXPECT_LT(ExtensionMethods::Flatten(Mech().motionRoot->GetPosition()).Length(), 3.0f);
  // This passes as soon as a crate segment is active, whether the same one or a later one, within
  // 20 s.
  ASSERT_TRUE(RunUntil([&] { return walk.GetActiveSegment()->GetBiome() == crates; }, 20.0f));
}

}  // namespace
}  // namespace vp
