#include <algorithm>
#include <cmath>

#include "engine/animation/timeline/timeline_player.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "game/chapters/endgame/climb/upward_ho_level_controller.h"
#include "game/chapters/endgame/climb/upward_ho_save_manager.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/splines/spline_tube.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/save/records/endgame_save_data.h"
#include "game/shell/save/save_manager.h"
#include "game/shell/save_file_helpers.h"
#include "game/story/sequences/vp_scripted_sequence.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/scrunch/scrunch_manager.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// Two segments: the first is ridden in on tube A and left at A's middle point, where the mech
/// goes on in tube B from B's middle point.
constexpr std::string_view kClimb = R"(
  {"name": "Tube A", "components": {
    "SplineTube": {"Spline": "Main", "RadiusMultCurve": [[0, 1], [1, 1]]},
    "MechSzaduzo": {"splineTube": "."}},
   "children": [{"name": "Main", "template": "@templates/splines/straight", "position": [0, 3, 0], "scale": [1, 1, 5]}]},
  {"name": "Tube B", "position": [40, 0, 0], "components": {
    "SplineTube": {"Spline": "Main", "RadiusMultCurve": [[0, 1], [1, 1]]},
    "MechSzaduzo": {"splineTube": "."}},
   "children": [{"name": "Main", "template": "@templates/splines/straight", "position": [0, 3, 0], "scale": [1, 1, 5]}]},
  {"name": "First segment"}, {"name": "Second segment"},
  {"name": "Intro", "components": {"SimpleTimelineSequenceRunner": {"timeline": ":TimelineController", "repeatable": true},
     "TimelineController": {"_director": ":TimelinePlayer"},
     "TimelinePlayer": {"timeline": {"tracks": [{"class": "ActivationTrack", "name": "a", "clips": [{"start": 0, "duration": 0.1}]}]}}}},
  {"name": "Climb saves", "components": {"UpwardHoSaveManager": {"LevelController": "#Climb controller:UpwardHoLevelController"}}},
  {"name": "Climb controller", "active": false, "components": {"UpwardHoLevelController": {
    "firstInteriorSequence": "#Intro:SimpleTimelineSequenceRunner",
    "LevelSegments": [
      {"SegmentName": "Entry", "SegmentRoot": "#First segment", "EntryTube": "#Tube A:MechSzaduzo",
       "ExitTube": "#Tube A:MechSzaduzo", "ExitPoint": "#Tube A/Main/Middle:BezierPoint"},
      {"SegmentName": "Field", "SegmentRoot": "#Second segment", "EntryTube": "#Tube B:MechSzaduzo",
       "EntryPoint": "#Tube B/Main/Middle:BezierPoint"}]}}})";

class ClimbTest : public PlayerTest {
 protected:
  void Boot() {
    BootWith(kClimb);
    saves = Find<UpwardHoSaveManager>("Climb saves");
    ASSERT_TRUE(RunToEnd(saves->Load()));
    Find("Climb controller")->SetActive(true);
    climb = Find<UpwardHoLevelController>("Climb controller");
    RunFrames();
  }

  Ref<UpwardHoSaveManager> saves;
  Ref<UpwardHoLevelController> climb;
};

TEST_F(ClimbTest, TheFirstSegmentScoopsTheMechAndTheIntroGetsOneTryAtTheFirstScrunch) {
  Boot();
  EXPECT_TRUE(Find("First segment")->IsActiveSelf());
  EXPECT_FALSE(Find("Second segment")->IsActiveSelf());
  EXPECT_TRUE(
      RunUntil([] { return MechSzaduzo::currentSzaduzo == Find<MechSzaduzo>("Tube A"); }, 2.0f));

  const auto intro = Find<VPScriptedSequence>("Intro");
  int starts = 0;
  intro->onStartedPlaying.Add(*intro, [&](VPScriptedSequence&) { ++starts; });
  ScrunchManager::instance->OnScrunchComplete.Raise();
  RunSeconds(0.5f);
  ScrunchManager::instance->OnScrunchComplete.Raise();
  RunSeconds(0.5f);
  EXPECT_EQ(starts, 1);
}

TEST_F(ClimbTest, TheMechGoesOnInTheNextTubePastItsEntryPointAndTheSegmentIsSaved) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return climb->GetCurrSegIndex() == 1; }, 20.0f));
  EXPECT_EQ(MechSzaduzo::currentSzaduzo, Find<MechSzaduzo>("Tube B"));
  // Landed past the middle point by at most a frame's travel of a 30 m tube.
  EXPECT_GE(climb->GetEntryActualStartT(), 0.5f);
  EXPECT_LT(climb->GetEntryActualStartT(), 0.51f);
  EXPECT_FALSE(Find("First segment")->IsActiveSelf());
  EXPECT_TRUE(Find("Second segment")->IsActiveSelf());
  EXPECT_EQ(saves->GetData()->activeSequence, 1);
  // Just after the hand-over the sky is at its flattest, and it clears along the new tube.
  EXPECT_GT(climb->GetLightBlend(), 0.9f);
  RunSeconds(2.0f);
  EXPECT_LT(climb->GetLightBlend(), 0.9f);
}

TEST_F(ClimbTest, ASegmentThatIsNoneStartsTheClimbAfreshAndIsWrittenBackSo) {
  BootWith(kClimb);
  saves = Find<UpwardHoSaveManager>("Climb saves");
  climb = Find<UpwardHoLevelController>("Climb controller");
  for (const int stored : {99, -1}) {
    SCOPED_TRACE(stored);
    save_files::Write(
        "slot0/UpwardHoSaveData_save.vp",
        save_files::Record("SceneSaveData", fmt::format(R"({{"activeSequence":{},)"
                                                        R"("nTimesSatisfiedChargeReminder":2}})",
                                                        stored)));
    GameDataManager::Initialize();
    ASSERT_TRUE(RunToEnd(saves->Load()));
    Find("Climb controller")->SetActive(true);
    RunFrames();
    EXPECT_EQ(CountLogged(fmt::format("The climb has no segment {}", stored)), 1);
    EXPECT_EQ(climb->GetCurrSegIndex(), 0);
    EXPECT_TRUE(Find("First segment")->IsActiveSelf());

    // Once the autosave has written it, a later start finds the segment that this one resumed at.
    RunSeconds(2.0f);
    SaveLoad::SaveManager later(GameDataManager::ActiveSave->GetSlotId());
    const auto written = UpwardHoSaveData::Restore(later);
    EXPECT_EQ(written->activeSequence, 0);
    EXPECT_EQ(written->nTimesSatisfiedChargeReminder, 2);
  }
}

TEST_F(ClimbTest, TheChargeReminderComesLessOftenWithEachChargeAndStopsAfterThree) {
  Boot();
  PlugGun& glove = *Mech().boxingGloveTool;
  for (int charges = 0; charges < 3; ++charges) {
    for (int punch = 0; punch < 10 * (charges + 1); ++punch) PlugGun::OnPunch.Raise(glove);
    EXPECT_EQ(climb->GetPunchCounter(), 10 * (charges + 1));
    PlugGun::OnChargeCompleted.Raise(glove);
    EXPECT_EQ(climb->GetPunchCounter(), 0);
    EXPECT_EQ(saves->GetData()->nTimesSatisfiedChargeReminder, charges + 1);
  }
  PlugGun::OnPunch.Raise(glove);
  PlugGun::OnChargeCompleted.Raise(glove);
  EXPECT_EQ(climb->GetPunchCounter(), 0);  // no longer listening
  EXPECT_EQ(saves->GetData()->nTimesSatisfiedChargeReminder, 3);
}

TEST_F(ClimbTest, AfterALoadPastTheFirstSegmentTheSkyClearsOverTheRestOfTheEntryTube) {
  // As after a load at the second segment: no hand-over has measured the blend's distance.
  BootWith(kClimb);
  saves = Find<UpwardHoSaveManager>("Climb saves");
  ASSERT_TRUE(RunToEnd(saves->Load()));
  climb = Find<UpwardHoLevelController>("Climb controller");
  climb->SetCurrSegIndex(1);
  Find("Climb controller")->SetActive(true);
  RunFrames();
  const auto tube = Find<MechSzaduzo>("Tube B");
  tube->ManuallyScoop(0.3f);
  ASSERT_TRUE(RunUntil([&] { return MechSzaduzo::currentSzaduzo == tube; }, 2.0f));

  // The blend runs over what follows the entry point, down to the tube's end.
  const Ref<Curvanta::BezierSpline> spline = Find<SplineTube>("Tube B")->Spline;
  const float entry = spline->GetDistanceTraveledByT(0.5f);
  const float span = spline->GetTotalDistTraveled() - entry;
  const auto inside = Create<EnvironmentProperties>();
  const auto outside = Create<EnvironmentProperties>();
  int before = 0, along = 0;
  for (int frame = 0; frame < 2000 && MechSzaduzo::currentSzaduzo == tube; ++frame) {
    RunFrames();
    const float blend = climb->GetLightBlend();
    ASSERT_TRUE(std::isfinite(blend)) << tube->currentT;
    outside->fogStartDistance = 100;
    outside->fullOpacityDistance = 200;
    climb->EnvPostProcess(*inside, *outside);
    ASSERT_TRUE(std::isfinite(outside->fogStartDistance) &&
                std::isfinite(outside->fullOpacityDistance))
        << tube->currentT;
    const float past = spline->GetDistanceTraveledByT(tube->currentT) - entry;
    if (past < -1.0f) {
      EXPECT_FLOAT_EQ(blend, 1.0f) << tube->currentT;
      ++before;
    } else if (past > 1.0f && past < span - 1.0f) {
      const float left = 1.0f - past / span;
      EXPECT_NEAR(blend, left * left, 0.05f) << tube->currentT;
      ++along;
    }
  }
  EXPECT_GT(before, 0);
  EXPECT_GT(along, 10);
}

// The climb's record is read before its root becomes the current level; the segment it resumes at
// is still where a death brings the mech back, not the level's own spawn before the first tube.
class ClimbLoadTest : public PlayerTest {
 protected:
  static void ExpectADeathToReturnToTheStartOf(int segment) {
    BootWith();
    const auto stored = UpwardHoSaveData::Restore(*GameDataManager::ActiveSave);
    stored->activeSequence = segment;
    stored->MarkDirty(*GameDataManager::ActiveSave);
    ASSERT_TRUE(RunToEnd(VPLoadMilestone(VPMilestone::_230_Climb).Execute()));
    const std::string start = fmt::format("Segment {}/Start", segment);
    const Vec3 spawn = Find<VPSpawnPoint>(start)->GetTransform()->GetPosition();
    const auto distance = [&] { return Distance(VPGlobals::GetMech()->GetRootPosition(), spawn); };
    // The first segment begins with the ride through its entry tube, which ends short of the start.
    ASSERT_TRUE(RunUntil([&] { return distance() < 5.0f; }, 30.0f));
    VPGlobals::GetMech()->GetTransform()->SetPosition(spawn + Vec3{3.0f, 0.0f, 6.0f});
    VPGlobalEventRouter::Instance()->Respawn();
    RunFrames();
    ASSERT_TRUE(RunUntil([] { return !VPGlobals::I->resetFXController->IsAnimating(); }, 20.0f));
    EXPECT_LT(distance(), 1.0f);
  }
};

TEST_F(ClimbLoadTest, ADeathOnANewClimbBringsTheMechBackToTheFirstSegment) {
  ExpectADeathToReturnToTheStartOf(0);
}

TEST_F(ClimbLoadTest, ALoadAtTheLastSegmentStartsThereAndADeathComesBackThere) {
  ExpectADeathToReturnToTheStartOf(2);
}

// The climb's goal stands in the To do from its start, so that the wrist menu is offered and shows
// where the climb leads, until the board room is reached: in the upper offices too, which load a
// mech of their own, and with it a list that starts afresh.
TEST_F(ClimbLoadTest, TheClimbsGoalIsInTheToDoFromItsStartToTheBoardRoom) {
  BootWith();
  for (const VPMilestone milestone : {VPMilestone::_230_Climb, VPMilestone::_240_UpperOffices}) {
    SCOPED_TRACE(EnumName(milestone));
    ASSERT_TRUE(RunToEnd(VPLoadMilestone(milestone).Execute()));
    RunFrames(2);
    const std::vector<TaskSystem::VPTaskPtr>& tasks = TaskSystem::I->GetTodoTasks();
    EXPECT_EQ(std::ranges::count(tasks, TaskSystem::AllTaksEnum::Climb_Find_the_Board_Room,
                                 &TaskSystem::VPTask::myTaskEnum),
              1);
  }
}

// The tube sets the mech down on a level slab, however long the ride in took, so that the step down
// to the floor ahead still wants the first scrunch; once that scrunch has started the roommates'
// talk, the wall ahead says that it waits for them, where it went on asking for a scrunch.
TEST_F(ClimbLoadTest, TheRideInEndsOnALevelSlabAndTheWallAheadSaysWhatItWaitsFor) {
  UseFlatScreen();
  BootWith();
  ASSERT_TRUE(RunToEnd(VPLoadMilestone(VPMilestone::_230_Climb).Execute()));
  VPMech& mech = *VPGlobals::GetMech();
  Ref<Collider> slab;
  ASSERT_TRUE(RunUntil(
      [&] {
        slab = mech.locomotion->GetCurrentGround();
        return slab && slab->GetSceneObject()->GetName() == "Landing slab";
      },
      30.0f));
  const auto tilt = [&] { return Angle(slab->GetTransform()->GetUp(), Vec3::Up()); };
  EXPECT_LT(tilt(), 1.0f);
  // Walked off it onto the floor, the slab left behind keeps level.
  const Vec3 start = Find<VPSpawnPoint>("Segment 0/Start")->GetTransform()->GetPosition();
  mech.motionRoot->SetPosition(start + Vec3{0.0f, 0.0f, 15.0f});
  RunSeconds(20.0f);
  EXPECT_LT(tilt(), 1.0f);

  EXPECT_TRUE(Find("Blocker ahead/Sign")->IsActiveInHierarchy());
  EXPECT_FALSE(Find("Blocker ahead/Wait sign")->IsActiveInHierarchy());
  ScrunchManager::instance->OnScrunchComplete.Raise();
  ASSERT_TRUE(RunUntil(
      [] {
        return Find<VPScriptedSequence>("Accounting intro")->playbackState ==
               VPScriptedSequence::PlaybackState::Playing;
      },
      5.0f));
  EXPECT_FALSE(Find("Blocker ahead/Sign")->IsActiveInHierarchy());
  EXPECT_TRUE(Find("Blocker ahead/Wait sign")->IsActiveInHierarchy());
}

// The first segment's checkpoint lies on the slab that the tube sets the mech down on: however long
// the mech was away, a fall into the void brings it back to that slab, standing, in either mode.
class ClimbFallTest : public PlayerTest {
 protected:
  static bool StandsOnTheSlab() {
    const Ref<Collider> ground = VPGlobals::GetMech()->locomotion->GetCurrentGround();
    return ground && ground->GetSceneObject()->GetName() == "Landing slab";
  }

  static void ExpectTheSlabAfterEachFall(BodyMode body) {
    BootWith();
    ASSERT_TRUE(RunToEnd(VPLoadMilestone(VPMilestone::_230_Climb).Execute()));
    VPMech& mech = *VPGlobals::GetMech();
    const Vec3 start = Find<VPSpawnPoint>("Segment 0/Start")->GetTransform()->GetPosition();
    ASSERT_TRUE(RunUntil([] { return StandsOnTheSlab(); }, 30.0f));
    if (VPGlobals::GetBodyMode() != body) {
      Input::Feed::SetKey(Key::P, true);
      RunFrames();
      Input::Feed::SetKey(Key::P, false);
      ASSERT_TRUE(RunUntil([&] { return VPGlobals::GetBodyMode() == body; }, 3.0f));
      RunSeconds(1.0f);
    }
    for (int fall = 0; fall < 2; ++fall) {
      // Away on the floor ahead while the slab turns, then off into the gap behind it.
      mech.motionRoot->SetPosition(start + Vec3{0.0f, 0.0f, 20.0f});
      RunSeconds(40.0f);
      if (body == BodyMode::Mech) {
        mech.motionRoot->SetPosition(start);
        RunSeconds(1.0f);
        Input::Feed::SetKey(Key::S, true);
        EXPECT_TRUE(RunUntil([&] { return mech.GetRootPosition().z < start.z - 10.0f; }, 20.0f));
        Input::Feed::SetKey(Key::S, false);
      } else {
        mech.motionRoot->SetPosition(start + Vec3{0.0f, 0.0f, -20.0f});
      }
      ASSERT_TRUE(RunUntil([&] { return mech.GetRootPosition().y < -10.0f; }, 5.0f)) << fall;
      ASSERT_TRUE(RunUntil([&] { return Distance(mech.GetRootPosition(), start) < 2.0f; }, 15.0f))
          << fall;
      ASSERT_TRUE(RunUntil([] { return !VPGlobals::I->resetFXController->IsAnimating(); }, 10.0f));
      RunSeconds(5.0f);
      EXPECT_TRUE(StandsOnTheSlab()) << fall;
      EXPECT_LT(Distance(mech.GetRootPosition(), start), 1.0f) << fall;
    }
  }
};

TEST_F(ClimbFallTest, InTheHeadsetAFallBringsTheMechBackOntoTheSlab) {
  ExpectTheSlabAfterEachFall(BodyMode::Data);
}

TEST_F(ClimbFallTest, AtADeskAFallBringsTheMechBackOntoTheSlabWithTheSmallBodyAboard) {
  UseFlatScreen();
  ExpectTheSlabAfterEachFall(BodyMode::Data);
}

TEST_F(ClimbFallTest, AtADeskAFallBringsTheDrivenMechBackOntoTheSlab) {
  UseFlatScreen();
  ExpectTheSlabAfterEachFall(BodyMode::Mech);
}

// A desk player who takes the mech over on the first slab and only walks ahead meets the way
// closed short of the exit tube: the roommates' first talk inside, which adds the climb's task,
// waits for the first scrunch, and the way opens only once that talk is over.
class ClimbWalkTest : public PlayerTest {};

TEST_F(ClimbWalkTest, AMechThatOnlyWalksAheadIsStoppedShortOfTheFirstExitTube) {
  UseFlatScreen();
  BootWith();
  ASSERT_TRUE(RunToEnd(VPLoadMilestone(VPMilestone::_230_Climb).Execute()));
  const Vec3 start = Find<VPSpawnPoint>("Segment 0/Start")->GetTransform()->GetPosition();
  VPMech& mech = *VPGlobals::GetMech();
  ASSERT_TRUE(RunUntil(
      [&] {
        const Ref<Collider> ground = mech.locomotion->GetCurrentGround();
        return ground && ground->GetSceneObject()->GetName() == "Landing slab";
      },
      30.0f));
  RunSeconds(2.0f);
  Input::Feed::SetKey(Key::P, true);
  RunFrames();
  Input::Feed::SetKey(Key::P, false);
  ASSERT_TRUE(RunUntil([] { return VPGlobals::GetBodyMode() == BodyMode::Mech; }, 3.0f));
  RunSeconds(1.0f);
  Input::Feed::SetKey(Key::W, true);
  RunSeconds(40.0f);
  Input::Feed::SetKey(Key::W, false);
  const auto climb = Find<UpwardHoLevelController>("Climb controller");
  EXPECT_EQ(climb->GetCurrSegIndex(), 0);
  EXPECT_GT(mech.GetRootPosition().z, start.z + 15.0f) << "it walked on over the floor";
  EXPECT_LT(mech.GetRootPosition().z, 70.0f);
}

}  // namespace
}  // namespace vp
