#include "engine/content/content.h"
#include "game/chapters/redlight/arena/arena_admittance_sequence.h"
#include "game/chapters/redlight/district_test_support.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/larvae/arena/larvae_arena_controller.h"
#include "game/enemies/larvae/arena/rounds/larvae_arena_single_combat_minigame.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_capture_device.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/vp_room_restriction.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/claw/claw_manipulator.h"
#include "support/arms_test.h"
#include "support/game_test.h"
#include "support/saved_admittance.h"

namespace vp {
namespace {

using Progress = ArenaAdmittanceSequence::SequenceProgressState;
using Saved = RLDArenaAdmittanceSaveData::SaveableProgressState;
using State = VPScriptedSequence::PlaybackState;
using Tasks = AllTaksEnum;

class ArenaAdmittanceTest : public GameTest {
 protected:
  /// An admittance that starts when it is switched on, after the record says `saved`.
  Ref<ArenaAdmittanceSequence> StartWith(Saved saved, const std::string& name) {
    manager->GetData()->ArenaAdmittanceSaveData->savedProgress = saved;
    const auto admittance = Find<ArenaAdmittanceSequence>(fmt::format("Arena/{}", name));
    admittance->onProgress.Add(ListenerOwner::Forever(),
                               [this](Progress progress) { raised.push_back(progress); });
    admittance->GetSceneObject()->SetActive(true);
    RunFrames(1);
    return admittance;
  }

  void SetUp() override {
    std::string admittances;
    for (const char* name : {"A0", "A1", "A2", "A3"}) {
      admittances += fmt::format(
          R"({{"name": "{}", "active": false, "components": {{"ArenaAdmittanceSequence": {{
            "_saveManager": "/Test level/Saves", "larvaeArenaSequence": null,
            "_rldRoomRestriction": "/Test level/Restriction",
            "cb_WorminalsFinished": "@dialogue/redlight#cb_WorminalsFinished",
            "cb_PostWinConvo": "@dialogue/redlight#cb_PostWinConvo",
            "bc_NoLarvaeRejection": "@dialogue/redlight#bc_NoLarvaeRejection"}}}}}},)",
          name);
    }
    admittances.pop_back();
    BootWith(R"({"name": "Saves", "components": {"PlazaDestroyedSaveManager": {}}},
                {"name": "Restriction", "components": {"VPRoomRestriction": {}}},
                {"name": "Arena", "children": [)" +
             admittances + "]}");
    manager = Find<PlazaDestroyedSaveManager>("Saves");
    MilestoneManager::Instance->SetMilestone(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
    ASSERT_TRUE(RunToEnd(manager->Load()));
  }

  Ref<PlazaDestroyedSaveManager> manager;
  std::vector<Progress> raised;
};

TEST_F(ArenaAdmittanceTest, EachSavedProgressLoadsItsStateAndSaysSoOnce) {
  struct Case {
    Saved saved;
    const char* name;
    Progress progress;
    bool started;
  };
  for (const Case& c : {Case{Saved::NotStarted, "A0", Progress::None, false},
                        Case{Saved::DeviceBuilt, "A1", Progress::CaptureFirstLarvae, true},
                        Case{Saved::ArenaAdmittedHaventWon, "A2", Progress::GotIntoArena, true},
                        Case{Saved::AdmittedToTucson, "A3", Progress::AdmittedToTucson, false}}) {
    SCOPED_TRACE(c.name);
    raised.clear();
    const auto admittance = StartWith(c.saved, c.name);
    EXPECT_EQ(admittance->GetProgress(), c.progress);
    EXPECT_EQ(raised, std::vector{c.progress});
    EXPECT_EQ(admittance->playbackState == State::Playing, c.started);
    EXPECT_EQ(admittance->AreRoommatesFollowing(), c.saved == Saved::ArenaAdmittedHaventWon);
    EXPECT_EQ(admittance->ArePrerequisitesMet(), c.saved != Saved::AdmittedToTucson);
    admittance->GetSceneObject()->SetActive(false);
  }
}

// A reload past the first visit gives back, a moment later, the tasks that the desk and the
// admittance had left, and keeps the mech out of the district's inner rooms until the arena is won.
class ArenaAdmittanceReloadTest : public ArenaAdmittanceTest,
                                  public testing::WithParamInterface<Saved> {};

TEST_P(ArenaAdmittanceReloadTest, RestoresTheTasksAndTheRoomRestriction) {
  const Saved saved = GetParam();
  const bool restored = saved != Saved::NotStarted;
  TaskSystem::AddTask(Tasks::PlazaDestroyed_Talk_to_beetle, TaskSystem::kRestored,
                      TaskSystem::kAppend);
  RunFrames(2);
  StartWith(saved, fmt::format("A{}", static_cast<int>(saved)));
  EXPECT_EQ(Find<VPRoomRestriction>("Restriction")->IsEnabled(), saved != Saved::AdmittedToTucson);
  RunSeconds(0.1f);
  EXPECT_FALSE(IsTaskListed(Tasks::PlazaDestroyed_Restore_Power)) << "not before 0.2 s";
  EXPECT_FALSE(IsTaskDone(Tasks::PlazaDestroyed_Talk_to_beetle));
  RunSeconds(0.2f);
  EXPECT_EQ(IsTaskListed(Tasks::PlazaDestroyed_Restore_Power), restored);
  EXPECT_EQ(IsTaskListed(Tasks::PlazaDestroyed_Speak_with_Zodida), restored);
  EXPECT_EQ(IsTaskDone(Tasks::PlazaDestroyed_Talk_to_beetle), restored);
  // Won, the way on to Zodida's compound is listed again.
  EXPECT_EQ(IsTaskListed(Tasks::RLD_Find_Zodidas_Compound), saved == Saved::AdmittedToTucson);
}

INSTANTIATE_TEST_SUITE_P(EachSavedProgress, ArenaAdmittanceReloadTest,
                         testing::Values(Saved::NotStarted, Saved::DeviceBuilt,
                                         Saved::ArenaAdmittedHaventWon, Saved::AdmittedToTucson));

TEST_F(ArenaAdmittanceTest, ToolsStayTakenUntilTheArenaIsWon) {
  const auto admittance = StartWith(Saved::ArenaAdmittedHaventWon, "A2");
  admittance->DisarmMech();
  const VPAbilityPermission& permissions = VPAbilityPermission::Instance();
  EXPECT_FALSE(permissions.Permitted(VPRestrictableAbility::ChangeToolLeft));
  EXPECT_FALSE(permissions.Permitted(VPRestrictableAbility::ChangeToolRight));
  EXPECT_TRUE(permissions.Permitted(VPRestrictableAbility::MechJump));
  manager->SetTucsonAdmittanceState(Saved::AdmittedToTucson);
  EXPECT_TRUE(admittance->IsDisarmed());
  EXPECT_TRUE(permissions.Permitted(VPRestrictableAbility::ChangeToolLeft));
}

TEST_F(ArenaAdmittanceTest, AWinAdmitsTheMechToTucsonAndSendsItToZodida) {
  const auto admittance = StartWith(Saved::ArenaAdmittedHaventWon, "A2");
  raised.clear();
  ExpectError("LarvaeArenaController");  // this test level has no contest
  admittance->HandleArenaWin();
  EXPECT_EQ(raised, std::vector{Progress::AdmittedToTucson});
  EXPECT_EQ(admittance->GetProgress(), Progress::AdmittedToTucson);
  RunSeconds(2.0f);
}

// The admittance finished at the first entry, and the contest was lost. A larva loaded and shown to
// the bouncer again gets the mech in once more, and his conversation takes the tools again.
class ArenaRepeatAdmittanceTest : public SavedAdmittanceTest {
 protected:
  /// The district booted on an admittance saved in an earlier run as far as `saved`.
  static Ref<ArenaAdmittanceSequence> BootTheDistrictAfter(Saved saved) {
    SaveAdmittanceInAnEarlierRun(saved);
    BootToLevel("scenes/SCN_District");
    RunSeconds(0.5f);
    return Find<ArenaAdmittanceSequence>("Admittance");
  }
};

TEST_F(ArenaRepeatAdmittanceTest, ALoadedLarvaShownAfterALossIsLetInDisarmedOnceMore) {
  const auto admittance = BootTheDistrictAfter(Saved::ArenaAdmittedHaventWon);
  ASSERT_EQ(admittance->GetProgress(), Progress::GotIntoArena);
  ASSERT_EQ(admittance->playbackState, State::Playing) << "a reload starts it at once";
  admittance->MarkFinished();
  ASSERT_EQ(admittance->playbackState, State::FinishedSuccess);

  admittance->OnApproachBouncer();
  RunSeconds(0.5f);
  EXPECT_FALSE(admittance->IsDisarmed()) << "with nothing loaded the bouncer only turns it away";

  LarvaeManager& larvae = *LarvaeManager::I();
  const Ref<InteriorLarvaeBrain> caught = larvae.invasionManager->SpawnInvaderLarvae(false);
  ASSERT_TRUE(caught);
  LarvaeCaptureDevice& device = *VPPlayerGlobals::Mech->larvaeCaptureDevice;
  device.GetStoragePots().front()->AttachLarvae(caught->baseBrain);
  ASSERT_EQ(device.GetActiveLarvae(), caught->baseBrain->body);
  admittance->OnApproachBouncer();
  ASSERT_TRUE(RunUntil([&] { return admittance->IsDisarmed(); }, 3.0f))
      << "the repeat's conversation forces the puppet on the mech";
  const auto contest = Find<LarvaeArenaController>("Contest");
  ASSERT_TRUE(RunUntil([&] { return contest->IsPlayingOrPaused(); }, 10.0f));
  EXPECT_FALSE(admittance->IsDisarmed()) << "the tools come back at the arena's door";
  EXPECT_EQ(admittance->playbackState, State::FinishedSuccess) << "it does not finish twice";
}

// The first larva caught by hand is a weak one, whatever it was: one rank of C, the rest D. The
// contest's last round goes to the player's larva only from an eating speed of B, or of C with
// five ranks more, so that first catch falls in the single combat whatever the player does.
TEST_F(ArenaRepeatAdmittanceTest, TheFirstLarvaCaughtByHandCanNeverWinTheContest) {
  const auto admittance = BootTheDistrictAfter(Saved::DeviceBuilt);
  ASSERT_EQ(admittance->GetProgress(), Progress::CaptureFirstLarvae);
  const Ref<InteriorLarvaeBrain> caught =
      LarvaeManager::I()->invasionManager->SpawnInvaderLarvae(false);
  ASSERT_TRUE(caught);
  LarvaeArenaStats& stats = caught->baseBrain->body->arenaStats;
  VPPlayer& player = *VPPlayerGlobals::I->player;
  for (int grab = 0; grab < 12; ++grab) {
    SCOPED_TRACE(grab);
    stats.eatSpeed = stats.agility = stats.discipline = LarvaeArenaStats::Rank::S;
    player.OnAnyDataHandGrab.Raise(*player.rightMindHand, caught->baseBrain->body->vpObject);
    EXPECT_EQ(stats.GetStatSum(), 1);
    EXPECT_FALSE(LarvaeArenaSingleCombatMinigame::IsPlayerForecastToWin(stats));
  }
}

// The first visit played with a loose larva in the claw, the mech possessed.
class ArenaFirstVisitTest : public ArmsTest {
 protected:
  static void MoveMech(Vec3 to) {
    Switch().TeleportMechAndBody(to, Quat::Identity(), SpawnConfig::PossessingMech);
  }

  /// The first visit begins with a loose larva of the street in the mech's claw, to be shown to
  /// the bouncer.
  void ClawALooseLarvaAsTheFirstVisitBegins(ArenaAdmittanceSequence& admittance) {
    Ref<EnemyLarvaeBrain> loose;
    for (const Ref<EnemyLarvaeBrain>& larva : LarvaeManager::I()->exteriorLarvae) {
      if (larva && larva->GetSceneObject()->IsActiveInHierarchy()) loose = larva;
    }
    ASSERT_TRUE(loose);
    VPMech& mech = Mech();
    MoveMech(Vec3(0, 0, -20));
    Hands().OnTransitionToMech(false, MechHandManager::kBothLevers);
    Hands().SetToolQuickForMechHand(mech.clawManipulatorTool, Hand::right);
    RunSeconds(0.4f);
    admittance.TryStartSequence(true);
    ASSERT_TRUE(RunUntil(
        [&] { return admittance.GetProgress() == Progress::AwaitInitialRejection; }, 1.0f));
    const Ref<VPObject> held = loose->body->vpObject;
    mech.clawManipulatorTool->Grab(*held, held->GetTransform()->GetPosition(), true);
  }
};

// Vuzi already at her bench when her idea sends her there: she starts on the device only once the
// talk that sent her lets her go, so her build talk finds her free and is heard whole.
TEST_F(ArenaFirstVisitTest, VuziAtHerBenchBuildsOnlyOnceTheTalkThatSentHerThereIsOver) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  const auto admittance = Find<ArenaAdmittanceSequence>("Admittance");
  ASSERT_EQ(admittance->GetProgress(), Progress::None);
  Ref<VPNpc> vuzi;
  VPDirectory::GetReference(NpcIdentity::Vuzi, vuzi);
  ASSERT_TRUE(vuzi);

  // The first visit, with a loose larva in the claw: the bouncer lasers it and turns the mech away.
  ClawALooseLarvaAsTheFirstVisitBegins(*admittance);
  ASSERT_FALSE(HasFatalFailure());
  MoveMech(Find("Admittance/Approach")->GetTransform()->GetPosition());
  ASSERT_TRUE(RunUntil(
      [&] { return Find<MechCollisionTrigger>("Admittance/Approach")->IsMechInside(); }, 30.0f));
  RunSeconds(8.0f);  // the rejection's talk is over
  const Ref<Transform> bench = Find("Interior/Vuzi's bench")->GetTransform();
  vuzi->GetTransform()->SetPosition(bench->GetPosition());
  RunFrames(2);
  ASSERT_LT(Distance(vuzi->GetTransform()->GetPosition(), bench->GetPosition()), 0.1f);
  MoveMech(Find("Admittance/Walk away")->GetTransform()->GetPosition());

  // Her idea: the talk's cue sends her to the bench she stands at, and she waits for its end.
  const Ref<VPDialogueSource> source = vuzi->dialogueSource;
  const auto talking = [&](const Ref<VPConversationBeatData>& talk) {
    return source->conversationBeatOwner && source->conversationBeatOwner->IsActive() &&
           source->conversationBeatOwner->data == talk;
  };
  const auto introduce =
      Content::Load<VPConversationBeatData>("dialogue/redlight#cb_IntroduceCaptureDevice");
  const auto buildTalk =
      Content::Load<VPConversationBeatData>("dialogue/redlight#cb_BuildCaptureDevice");
  ASSERT_TRUE(RunUntil([&] { return talking(introduce); }, 30.0f));
  const BeatInstancePtr introduction = source->conversationBeatOwner;
  ASSERT_TRUE(RunUntil([&] { return talking(buildTalk); }, 20.0f)) << "her build talk plays";
  EXPECT_FALSE(introduction->IsActive()) << "only once the first has let her go";
  const BeatInstancePtr build = source->conversationBeatOwner;
  ASSERT_TRUE(RunUntil([&] { return !build->IsActive(); }, 20.0f));
  EXPECT_EQ(CountLogged("already reserved"), 0) << "her build talk found her free";
}

// As a player did by hand: the bouncer lasers the loose larva that the claw brought him, and the
// mech walks away from him to the west, toward the gate to the destroyed topiary; Vuzi has her idea
// of a capture device, whichever way it walked off.
TEST_F(ArenaFirstVisitTest, WalkingAwayFromTheBouncerAnyWayBringsVuzisIdea) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  const auto admittance = Find<ArenaAdmittanceSequence>("Admittance");
  ClawALooseLarvaAsTheFirstVisitBegins(*admittance);
  ASSERT_FALSE(HasFatalFailure());
  const Vec3 bouncer = Find("Admittance/Approach")->GetTransform()->GetPosition();
  MoveMech(bouncer);
  RunSeconds(8.0f);  // the bouncer lasers the larva and turns the mech away

  Ref<VPNpc> vuzi;
  VPDirectory::GetReference(NpcIdentity::Vuzi, vuzi);
  ASSERT_TRUE(vuzi);
  const Ref<VPDialogueSource> source = vuzi->dialogueSource;
  const auto introduce =
      Content::Load<VPConversationBeatData>("dialogue/redlight#cb_IntroduceCaptureDevice");
  MoveMech(bouncer + Vec3(-22.0f, 0, 0));
  EXPECT_TRUE(RunUntil(
      [&] {
        return source->conversationBeatOwner && source->conversationBeatOwner->IsActive() &&
               source->conversationBeatOwner->data == introduce;
      },
      10.0f));
}

}  // namespace
}  // namespace vp
