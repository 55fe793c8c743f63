#include <fmt/ranges.h>

#include "engine/input/input.h"
#include "engine/input/script/input_script.h"
#include "engine/scene/frame.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_manager.h"
#include "game/chapters/spa/trials/climbing_sequences.h"
#include "game/chapters/spa/trials/scrunch_bud_tutorial_sequence.h"
#include "game/chapters/spa/trials/soccer_stadium_sequence.h"
#include "game/chapters/spa/yoga/hot_yoga_sequence.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/robots/spa/locker_larvae_spawner.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/object/vp_object.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/stages/spa_rhythm_game_gameplay_sequence.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;
using Sequence = SpaSaveData::Sequence;
using Ability = VPRestrictableAbility;

// The climbing wall's fight and way in, the stadium with its lift and three short rounds, and the
// scrunch-bud lesson's course end with three parts.
constexpr char kTrials[] = R"(
  {"name": "Spa saves", "components": {"SpaSaveManager": {}}},
  {"name": "Spa hub", "components": {"SpaLevelController": {"saveManager": "../Spa saves"}}},
  {"name": "Spa Daverud", "template": "@templates/npc/daverud", "position": [-40, 0, 40]},
  {"name": "First wave", "components": {"EnemyEncounterGroup": {}}},
  {"name": "Second wave", "components": {"EnemyEncounterGroup": {}}},
  {"name": "Yoga", "components": {"HotYogaSequence": {}}},
  {"name": "Climb", "components": {"RockClimbingSequence": {"firstWave": "../First wave",
    "secondWave": "../Second wave", "_hotyoga": "../Yoga", "entranceClimb": "../Yoga entrance"}}},
  {"name": "Yoga entrance", "position": [0, 1.6, -200]},
  {"name": "Way in", "active": false},
  {"name": "Climbing entry", "components": {"ClimbingSequence": {"entrance": "../Way in"}}},
  {"name": "Stadium", "components": {"SoccerStadiumSequence": {"enterTrigger": "../Stadium door",
    "lift": "../Lift", "PADialogueSource": "../PA", "spaSave": "../To boss", "Wave1_RespawnDrones": "../Top-up", "Round1Duration": 2, "Round2Duration": 2, "Round3Duration": 2}}},
  {"name": "Stadium door", "position": [0, 1.5, 0], "components": {
    "BoxCollider": {"isTrigger": true, "size": [10, 3, 10]}, "MechCollisionTrigger": {}}},
  {"name": "Lift", "position": [0, 0, 0]},
  {"name": "Top-up", "position": [0, 5, 10], "components": {"HoverDroneSpawnGroup": {"numToSpawn": 0}}},
  {"name": "PA", "position": [0, 10, 0], "components": {"VPDialogueSource": {}}},
  {"name": "To boss", "components": {"SpaSaveProgressor": {"NewActiveSequence": "boss"}}},
  {"name": "To climbing", "components": {"SpaSaveProgressor": {"NewActiveSequence": "climbing"}}},
  {"name": "Lesson", "components": {"ScrunchBudTutorialSequence": {"spaSave": "../To climbing",
    "_forceEndSequenceTrigger": "../Course end", "_colliderForScrunchBudToHit": "../Target",
    "_015_supplyRoomObjectsToVacuum": ["../Part 1", "../Part 2", "../Part 3"]}}},
  {"name": "Course end", "position": [0, 1.5, 200], "components": {
    "BoxCollider": {"isTrigger": true, "size": [10, 3, 10]}, "MechCollisionTrigger": {}}},
  {"name": "Target", "position": [0, 0, 100], "components": {"BoxCollider": {"isTrigger": true}}},
  {"name": "Part 1", "template": "@templates/objects/crate", "position": [20, 0.2, 0]},
  {"name": "Part 2", "template": "@templates/objects/crate", "position": [21, 0.2, 0]},
  {"name": "Part 3", "template": "@templates/objects/crate", "position": [22, 0.2, 0]})";

class SpaTrialsTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(kTrials);
    ASSERT_TRUE(RunToEnd(Find<SpaSaveManager>("Spa saves")->Load()));
    MechTo({0, 0, -30});
  }
  static void MechTo(Vec3 place) {
    Switch().TeleportMechAndBody(place, Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(3);
  }
  /// Listed and not yet done.
  static bool Listed(AllTaksEnum task) {
    return std::ranges::any_of(TaskSystem::I->GetTodoTasks(), [&](const auto& row) {
      return row->myTaskEnum == task && row->taskState != TaskSystem::TaskState::InCompleteQueue &&
             row->taskState != TaskSystem::TaskState::Completed;
    });
  }
};

TEST_F(SpaTrialsTest, TheDroneFightEndsOnTheSecondWaveAndZozivoWaitsOnlyWhileYogaHasNot) {
  const Ref<RockClimbingSequence> climb = Find<RockClimbingSequence>("Climb");
  ASSERT_TRUE(climb->TryStartSequence(true));
  RunFrames(3);
  EXPECT_TRUE(Listed(AllTaksEnum::Wellness_Defeat_Security_Drones));
  Find<EnemyEncounterGroup>("First wave")->onDefeated.Raise();
  RunFrames(2);
  EXPECT_EQ(climb->playbackState, State::Playing);
  Find<EnemyEncounterGroup>("Second wave")->onDefeated.Raise();
  RunFrames(3);
  EXPECT_EQ(climb->playbackState, State::FinishedSuccess);
  EXPECT_FALSE(Listed(AllTaksEnum::Wellness_Defeat_Security_Drones));

  RunFrames(5);
  EXPECT_EQ(CountLogged("Player waiting for yoga"), 0) << "a per-frame line, verbose only";
  Log::SetVerbose(true);
  RunFrames(3);
  EXPECT_GE(CountLogged("Player waiting for yoga"), 3);
  Log::SetVerbose(false);
  ASSERT_TRUE(Find<HotYogaSequence>("Yoga")->TryStartSequence(true));
  RunFrames(3);
  Log::SetVerbose(true);
  const int before = CountLogged("Player waiting for yoga");
  RunFrames(3);
  EXPECT_EQ(CountLogged("Player waiting for yoga"), before) << "hot yoga has begun";
  Log::SetVerbose(false);
  EXPECT_FALSE(climb->IsZozivoDone());
}

TEST_F(SpaTrialsTest, TheClimbingWayInOpensOnceThePlayerIsInside) {
  const Ref<ClimbingSequence> entry = Find<ClimbingSequence>("Climbing entry");
  ASSERT_TRUE(entry->TryStartSequence(true));
  RunFrames(3);
  EXPECT_FALSE(Find("Way in")->IsActiveSelf());
  entry->EnterRoom();
  RunFrames(2);
  EXPECT_TRUE(Find("Way in")->IsActiveSelf());
  EXPECT_TRUE(entry->ArePrerequisitesMet()) << "may play again";
}

TEST_F(SpaTrialsTest, TheStadiumLiftsTheMechHoldsItsControlsAndGivesItBackOnAnAbort) {
  const Ref<SoccerStadiumSequence> stadium = Find<SoccerStadiumSequence>("Stadium");
  ASSERT_TRUE(stadium->TryStartSequence(true));
  EXPECT_EQ(SpaLevelController::i->CurrentSaveDataSequence(), Sequence::stadium);
  const Ref<Transform> parent = Mech().motionRoot->GetParent();
  MechTo({0, 0, 0});
  RunSeconds(1.0f);
  EXPECT_EQ(Mech().motionRoot->GetParent(), Find("Lift")->GetTransform());
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Data);
  const VPAbilityPermission& permission = VPAbilityPermission::Instance();
  for (const Ability ability :
       {Ability::MechThrottle, Ability::MechJump, Ability::ScrunchBud, Ability::SwapPerspective}) {
    EXPECT_FALSE(permission.Permitted(ability)) << EnumName(ability);
  }
  EXPECT_TRUE(permission.Permitted(Ability::AnyTool));

  stadium->AbortSequence();
  RunFrames(2);
  EXPECT_EQ(SpaLevelController::i->CurrentSaveDataSequence(), Sequence::stadium)
      << "only games won move the checkpoint on";
  EXPECT_EQ(Mech().motionRoot->GetParent(), parent) << "off the lift";
  EXPECT_FALSE(Mech().locomotion->IsUnderExteriorControl());
  EXPECT_TRUE(permission.Permitted(Ability::MechThrottle));
}

TEST_F(SpaTrialsTest, ThreeRoundsWinTheGamesAndADeathStartsAgainAtRoundOne) {
  const Ref<SoccerStadiumSequence> stadium = Find<SoccerStadiumSequence>("Stadium");
  ASSERT_TRUE(stadium->TryStartSequence(true));
  MechTo({0, 0, 0});
  ASSERT_TRUE(RunUntil([&] { return stadium->GetRound() == 2; }, 5.0f));
  VPSceneManager::lastActivatedSceneRoot->InvokeOnResetStart();
  RunFrames(3);
  EXPECT_EQ(stadium->GetRound(), 1) << "a death restarts the games";
  stadium->UnlockMechMovement();
  ASSERT_TRUE(RunUntil([&] { return stadium->playbackState == State::FinishedSuccess; }, 10.0f));
  EXPECT_FALSE(stadium->IsGamesInProgress());
  EXPECT_EQ(SpaLevelController::i->CurrentSaveDataSequence(), Sequence::boss);
}

// The first round's top-up brings no drones, so the round stays short of them: it is asked again
// once a second, not every frame.
TEST_F(SpaTrialsTest, ATopUpThatBringsNoDronesIsAskedAgainOnlyOnceASecond) {
  const Ref<SoccerStadiumSequence> stadium = Find<SoccerStadiumSequence>("Stadium");
  const auto routines = [&] {
    int count = 0;
    for (const auto& thread : GlobalCoroutineContainer::instance->GetThreads()) {
      if (thread.owner == Ref<Component>(stadium)) ++count;
    }
    return count;
  };
  ASSERT_TRUE(stadium->TryStartSequence(true));
  MechTo({0, 0, 0});
  stadium->UnlockMechMovement();
  ASSERT_TRUE(RunUntil([&] { return stadium->GetRound() == 1; }, 5.0f));
  const int atStart = routines();
  RunSeconds(1.5f);
  EXPECT_LE(routines(), atStart + 2) << "one subscription a second at most";
}

TEST_F(SpaTrialsTest, ReachingTheCourseEndEarlyMovesTheCheckpointAndEndsTheLessonOnce) {
  const Ref<ScrunchBudTutorialSequence> lesson = Find<ScrunchBudTutorialSequence>("Lesson");
  EXPECT_FALSE(lesson->AreScrunchBudPartsVacuumed());
  Find<VPObject>("Part 1")->isInside = true;
  EXPECT_TRUE(lesson->AreScrunchBudPartsVacuumed()) << "one in three is above a fifth";
  Find<VPObject>("Part 1")->isInside = false;

  ASSERT_TRUE(lesson->TryStartSequence(true));
  RunFrames(3);
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::ScrunchBud));
  EXPECT_TRUE(Listed(AllTaksEnum::Wellness_Find_a_way_across));
  MechTo({0, 0, 200});
  RunSeconds(4.0f);
  EXPECT_EQ(lesson->playbackState, State::Playing);
  RunSeconds(1.5f);
  EXPECT_EQ(lesson->playbackState, State::Aborted);
  EXPECT_EQ(SpaLevelController::i->CurrentSaveDataSequence(), Sequence::climbing);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::ScrunchBud));
  EXPECT_FALSE(Listed(AllTaksEnum::Wellness_Find_a_way_across));
}

TEST_F(SpaTrialsTest, AnAbortedLessonDoesNotMoveTheCheckpoint) {
  const Ref<ScrunchBudTutorialSequence> lesson = Find<ScrunchBudTutorialSequence>("Lesson");
  ASSERT_TRUE(lesson->TryStartSequence(true));
  RunFrames(3);
  lesson->AbortSequence();
  RunFrames(2);
  EXPECT_EQ(SpaLevelController::i->CurrentSaveDataSequence(), Sequence::asmr);
}

class SpaStadiumTest : public PlayerTest {};

TEST_F(SpaStadiumTest, AMechBroughtDownInTheGamesDrivesFromItsResetSpotToTheGym) {
  // The games scatter their soccer balls as round 1 begins; a ball on the road from the reset spot
  // held the mech there, its lever pushed forward, for as long as it drove straight.
  BootToLevel("scenes/SCN_Spa");
  Find("Stadium/Soccer balls")->SetActive(true);
  Find<VPSpawnPoint>("Stadium reset")->SetAsActiveReset();
  VPSceneManager::ResetScene(false);
  const Ref<ResetFXController> wipe = VPGlobals::I->resetFXController;
  ASSERT_TRUE(RunUntil([&] { return !wipe->IsAnimating(); }, 10.0f));
  const Vec3 spot = Find<Transform>("Stadium reset")->GetPosition();
  ASSERT_TRUE(IsNear(Mech().GetRootPosition(), spot, 0.1f)) << "respawned at the reset spot";
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Data);

  AnalogMechThrottle& throttle = *Mech().controlCenter->Throttle;
  throttle.ResetLever(throttle.MaxSpeedAngle);
  const float gymDoor = Find<Transform>("Gym")->GetPosition().z;
  EXPECT_TRUE(RunUntil([&] { return Mech().GetRootPosition().z > gymDoor; }, 30.0f))
      << "stopped at z " << Mech().GetRootPosition().z;
}

// The spa as shipped: a mech that comes into the ASMR rooms well off the middle of the road, as a
// player who turned about in the foyer and came down the hall by a curve, still meets the steam
// that the burst sends up, and a fire starts in it.
TEST_F(PlayerTest, TheAsmrRoomsSteamAMechThatComesOffTheMiddleOfTheRoad) {
  BootToLevel("scenes/SCN_Spa");
  const Vec3 rooms = Find<Transform>("ASMR Rooms")->GetPosition();
  Switch().TeleportMechAndBody(rooms + Vec3(6.5f, 0.0f, -2.0f), Quat::Identity(),
                               VPSpawnPoint::SpawnConfig::DataBodyInMech);
  RunFrames(2);
  AnalogMechThrottle& throttle = *Mech().controlCenter->Throttle;
  throttle.ResetLever(throttle.MaxSpeedAngle);
  EXPECT_TRUE(
      RunUntil([] { return FireManager::GetInstance()->GetNumObjectsBurning() > 0; }, 30.0f))
      << "passed the vents at x " << Mech().GetRootPosition().x - rooms.x;
}

// The spa as shipped: a player who stops a while in the first of the ASMR rooms, as one does who
// turns the slow view about there, and then walks on, still meets the steam while Rezovudov's
// voice talks of it, and a fire starts; Daverud names it at once, and then tells what to do,
// where a walk with such a stop passed the vents after the talk, or after their burst, with no
// fire ever.
TEST_F(PlayerTest, AMechThatStopsInTheAsmrRoomsStillCatchesFireAndDaverudSaysSo) {
  BootToLevel("scenes/SCN_Spa");
  std::vector<std::string> said;
  SpaLevelController::DaverudSource()->onSpeak.Add(
      Player(), [&said](DialogueInstancePtr line) { said.push_back(line->data->GetName()); });
  const Vec3 rooms = Find<Transform>("ASMR Rooms")->GetPosition();
  Switch().TeleportMechAndBody(rooms + Vec3(0.0f, 0.0f, -2.0f), Quat::Identity(),
                               VPSpawnPoint::SpawnConfig::DataBodyInMech);
  RunFrames(2);
  AnalogMechThrottle& throttle = *Mech().controlCenter->Throttle;
  for (const float stopAt : {5.0f, 8.5f}) {
    SCOPED_TRACE(stopAt);
    throttle.ResetLever(throttle.MaxSpeedAngle);
    ASSERT_TRUE(RunUntil([&] { return Mech().GetRootPosition().z > rooms.z + stopAt; }, 20.0f));
    throttle.ResetLever(0.0f);
    RunSeconds(8.0f);
  }
  throttle.ResetLever(throttle.MaxSpeedAngle);
  EXPECT_TRUE(
      RunUntil([] { return FireManager::GetInstance()->GetNumObjectsBurning() > 0; }, 20.0f));
  RunSeconds(2.0f);
  EXPECT_NE(std::ranges::find(said, "fire_narration_1"), said.end())
      << fmt::format("{}", fmt::join(said, ", "));
}

// As a player did by hand at a desk, at a few frames a second: the mech catches fire in the ASMR
// rooms and runs on through them for a while before the player goes inside. Daverud names the
// fire at once, and says where the extinguisher is only once the player is back at the controls,
// where he said it while the mech still ran on, among the rooms' lines, and nothing once inside.
TEST_F(PlayerTest, AtADeskDaverudSaysWhereTheExtinguisherIsOnceThePlayerIsBackInside) {
  PossessTheMechAtADesk("scenes/SCN_Spa");
  std::vector<std::string> said;
  SpaLevelController::DaverudSource()->onSpeak.Add(
      Player(), [&said](DialogueInstancePtr line) { said.push_back(line->data->GetName()); });
  const auto saidIt = [&said](std::string_view line) {
    return std::ranges::find(said, line) != said.end();
  };
  const auto runAtFourFramesASecond = [](float seconds) {
    for (int frame = 0; frame < Math::RoundToInt(seconds * 4.0f); ++frame) Frame::Run(0.25f);
  };
  InputScript::Parse("mouse aim Spa offset 0 2 100000\npress key W").PlayToEnd();
  for (float waited = 0.0f; FireManager::GetInstance()->GetNumObjectsBurning() == 0;
       waited += 1.0f) {
    ASSERT_LT(waited, 60.0f) << "no fire";
    runAtFourFramesASecond(1.0f);
  }
  runAtFourFramesASecond(10.0f);
  Input::Feed::SetKey(Key::W, false);
  runAtFourFramesASecond(2.0f);
  EXPECT_TRUE(saidIt("fire_narration_1")) << fmt::format("{}", fmt::join(said, ", "));
  EXPECT_FALSE(saidIt("fire_narration_2")) << "said while the mech ran on";
  InputScript::Parse(R"(tap key P
until @VP2DMindBodyTransitioner bodyMode == Data within 3
until @VP2DMindBodyTransitioner isPlayingTransition == false within 3
)")
      .PlayToEnd();
  runAtFourFramesASecond(3.0f);
  EXPECT_TRUE(saidIt("fire_narration_2")) << fmt::format("{}", fmt::join(said, ", "));
}

// Nor does the open hall beside the rooms lead past them: a mech driven on beside them stops at
// their front.
TEST_F(PlayerTest, TheHallBesideTheAsmrRoomsIsShut) {
  BootToLevel("scenes/SCN_Spa");
  const Vec3 rooms = Find<Transform>("ASMR Rooms")->GetPosition();
  Switch().TeleportMechAndBody(rooms + Vec3(-20.0f, 0.0f, -6.0f), Quat::Identity(),
                               VPSpawnPoint::SpawnConfig::DataBodyInMech);
  RunFrames(2);
  AnalogMechThrottle& throttle = *Mech().controlCenter->Throttle;
  throttle.ResetLever(throttle.MaxSpeedAngle);
  RunSeconds(12.0f);
  EXPECT_LT(Mech().GetRootPosition().z, rooms.z) << "went on beside the rooms";
}

// The spa as shipped: as a player did by hand, a mech that drives into each force-field room along
// one of its sides, not by the middle, lets the room's larvae out of their locker before it stops
// at the field, where it met the field with no larva to punch that would drop it.
TEST_F(PlayerTest, AMechAlongTheSideOfAForceFieldRoomLetsItsLarvaeOut) {
  BootToLevel("scenes/SCN_Spa");
  const Vec3 rooms = Find<Transform>("Force Field Rooms")->GetPosition();
  AnalogMechThrottle& throttle = *Mech().controlCenter->Throttle;
  for (const auto& [room, side] :
       {std::pair{"Force field room 1", 8.0f}, std::pair{"Force field room 2", -8.0f}}) {
    SCOPED_TRACE(room);
    const Vec3 entry = Find<Transform>(room)->GetPosition();
    Switch().TeleportMechAndBody(Vec3(rooms.x + side, entry.y, entry.z + 1.0f), Quat::Identity(),
                                 VPSpawnPoint::SpawnConfig::DataBodyInMech);
    RunFrames(2);
    throttle.ResetLever(throttle.MaxSpeedAngle);
    const Ref<LockerLarvaeSpawner> larvae =
        Find<LockerLarvaeSpawner>(fmt::format("{}/Larva locker/Approach", room));
    EXPECT_TRUE(RunUntil([&] { return larvae->IsSpawned(); }, 20.0f))
        << "stopped at z " << Mech().GetRootPosition().z - entry.z;
    throttle.ResetLever(0.0f);
    RunFrames(2);
  }
}

// The warehouse's walls keep the mech on its floor and meet the ends of the rooms' walls: one
// driven out sideways from the locker rooms, either way, stops at the hall's wall, where it walked
// through the east one and fell off the floor's edge, and went round the rooms' walls by the west.
TEST_F(PlayerTest, TheSpaHallsWallsKeepTheMechOnItsFloor) {
  BootToLevel("scenes/SCN_Spa");
  const Vec3 lockers = Find<Transform>("Locker Rooms")->GetPosition();
  AnalogMechThrottle& throttle = *Mech().controlCenter->Throttle;
  // Which way, and the last x short of the wall that way.
  for (const auto& [yaw, wall] : {std::pair{90.0f, 28.0f}, std::pair{-90.0f, -30.0f}}) {
    SCOPED_TRACE(yaw);
    Switch().TeleportMechAndBody(lockers + Vec3(yaw > 0.0f ? 18.0f : -18.0f, 0.0f, 8.0f),
                                 Quat::AngleAxis(yaw, Vec3::Up()),
                                 VPSpawnPoint::SpawnConfig::DataBodyInMech);
    RunFrames(2);
    throttle.ResetLever(throttle.MaxSpeedAngle);
    const float side = yaw > 0.0f ? 1.0f : -1.0f;
    float farthest = 0.0f;
    float lowest = Mech().GetRootPosition().y;
    EXPECT_FALSE(RunUntil(
        [&] {
          farthest = Math::Max(farthest, side * Mech().GetRootPosition().x);
          lowest = Math::Min(lowest, Mech().GetRootPosition().y);
          return false;
        },
        20.0f));
    EXPECT_GT(farthest, side * wall - 4.0f) << "drove out to the side";
    EXPECT_LT(farthest, side * wall) << "walked through the hall's wall";
    EXPECT_GT(lowest, -1.0f) << "fell off the floor";
    throttle.ResetLever(0.0f);
    RunSeconds(1.0f);
  }
}

// As the spa plays it at a desk: the belly's scoop forbids the arms' levers while the small body is
// in the cabin, which locks them and folds the mech's hands away; the player is then sent out as
// the small body alone, the scoop's end gives the levers back while the cabin's controls are not
// running, and the song takes the player into the mech. The striking hand followed the mouse no
// more than the folded hands did, the levers' lock never lifted, and a person saw no hand move.
TEST_F(PlayerTest, AtADeskTheSteamRoomsStrikingHandFollowsTheMouseAfterTheScoop) {
  UseFlatScreen();
  BootToLevel("scenes/SCN_Spa");
  const Vec3 stage = Find<Transform>("Steam Room Stage")->GetPosition();
  Switch().TeleportMechAndBody(stage, Quat::Identity(), VPSpawnPoint::SpawnConfig::DataBodyInMech);
  RunFrames(2);
  const Ref<RestrictionController> scoop =
      Find("Steam Room Stage")->AddComponent<RestrictionController>();
  scoop->SetRestriction(VPRestrictableAbility::MechArmLevers);
  VPAbilityPermission::Instance().AddRestricter(scoop);
  RunFrames(5);
  Switch().TeleportMechAndBody(stage, Quat::Identity(),
                               VPSpawnPoint::SpawnConfig::StandaloneDataBody);
  RunFrames(5);
  scoop->RemoveRestriction(VPRestrictableAbility::MechArmLevers);
  VPAbilityPermission::Instance().RemoveRestricter(scoop);
  RunFrames(5);
  const Ref<VPRhythmGameController> controller = Find<VPRhythmGameController>("Rhythm controller");
  Find<SpaRhythmGameGameplaySequence>("Steam room sequence")->OvelEventTryStartSequence();
  ASSERT_TRUE(RunUntil(
      [&] {
        return controller->CurrentPlayStatus() == QMRhythmGameController::PlayStatus::Playing;
      },
      20.0f));
  RunSeconds(3.0f);
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  const Transform& hand = *Find("Right tracker")->GetTransform();
  const Vec3 before = hand.GetPosition();
  Input::Feed::MoveMouse({0.0f, 60.0f});
  RunFrames(3);
  EXPECT_GT(hand.GetPosition().y - before.y, 0.3f) << "the striking hand stood still";
}

}  // namespace
}  // namespace vp
