/*
 * Plays the Zor and Vizaru questlines from chosen saved steps, and checks the museum's timed
 * battle and the choice of its closing talk. CitizensTest::Load boots one scene, edits the save
 * record and loads again, so that a test begins in the middle of a quest. The questline tests then
 * teleport the mech into trigger boxes or call the quest directly, and compare playback state,
 * quest status, saved step and task list. The two museum tests skip Load and boot small scenes of
 * their own.
 */
#include <algorithm>

#include "engine/content/content.h"
#include "game/chapters/redlight/citizens/museum_battle.h"
#include "game/chapters/redlight/citizens/museum_questline.h"
#include "game/chapters/redlight/citizens/vizaru_questline.h"
#include "game/chapters/redlight/citizens/zor_gazebo.h"
#include "game/chapters/redlight/citizens/zor_questline.h"
#include "game/chapters/redlight/citizens/zor_sequences.h"
#include "game/chapters/redlight/district_test_support.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/characters/minor/patrol_and_remains.h"
#include "game/dialogue/actions/dialogue_action_restriction_manager.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/objects/breakables/smash_object.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {

namespace {

using State = VPScriptedSequence::PlaybackState;
using Status = BaseRLDQuestline::QuestStatus;
using ZorStep = ZorQuestline::Steps;
using Tasks = AllTaksEnum;

// Spliced in wherever {0} stands in the scene text, so that the trigger objects there share one
// set of components. The text passes through fmt::format, which is why its JSON braces are
// doubled; a single brace would be read as a format field.
constexpr const char* kTrigger = kMechTriggerBox;

// Zor with the long and short introduction, the gazebo with Melba in two pieces, and the ending;
// Vizaru's questline with its debris, in a district whose save manager loads them.
const std::string kCitizens = fmt::format(R"(
  {{"name": "Saves", "components": {{"PlazaDestroyedSaveManager": {{"rldQuestlineController": "../Quests",
    "redLightDistrictRoot": "../District"}}}}}},
  {{"name": "District"}},
  {{"name": "Quests", "components": {{"RLDQuestlineController": {{"_questlines": ["../Zor quest", "../Vizaru quest"],
    "_rewardObjs": ["../Feather", "../Topping"]}}}}}},
  {{"name": "Feather", "position": [0, 1, 90], "components": {{"RLDQuestRewardObj": {{"_key": "feather"}}}}}},
  {{"name": "Topping", "position": [2, 1, 90], "components": {{"RLDQuestRewardObj": {{"_key": "pizzatopping"}}}}}},
  {{"name": "Zor quest", "components": {{"ZorQuestline": {{"_rewardObj": "../Feather", "zorNpc": "../Zor",
    "_sequences": ["../Zor intro", "../Gazebo", "../Zor ending"]}}}}}},
  {{"name": "Zor", "template": "@templates/dialogue/speaker", "position": [0, 0, 12],
   "components": {{"VPNpc": {{"identity": "Zor"}}}}}},
  {{"name": "Zor intro", "components": {{"ZorSequenceLS_Intro": {{"_startTrigger": "../Zor start",
    "_abortTrigger": "../Zor walk-out", "_introImportant": "@dialogue/redlight_compound#cb_ZorImportant",
    "_introExtra": "@dialogue/redlight_compound#cb_ZorExtra", "noMelbaReminderTirgger": "../No Melba",
    "_backNoMelbaBark": "@dialogue/redlight_compound#bark_ZorBackNoMelba"}}}}}},
  {{"name": "Zor start", "position": [0, 0, 10], {0}}},
  {{"name": "Zor walk-out", "position": [0, 0, 20], {0}}},
  {{"name": "No Melba", "active": false, "position": [0, 0, 30], {0}}},
  {{"name": "Gazebo", "components": {{"ZorSequence_Gazebo": {{"_melbaDeadNPC": "../Melba",
    "_nearGraveyardTrigger": "../Graveyard", "_leaveGraveyardTrigger": "../Graveyard gate",
    "_foundMelbaConversation": "@dialogue/redlight_compound#cb_ZorFoundMelba",
    "_leavingAreaBarks": {{"data": "@dialogue/redlight_compound#bark_ZorLeavingArea"}},
    "heartPos": ["../Heart/A", "../Heart/B"], "completeHeart": "../Heart"}}}}}},
  {{"name": "Graveyard", "position": [40, 0, 0], {0}}},
  {{"name": "Graveyard gate", "position": [60, 0, 0], {0}}},
  {{"name": "Melba", "active": false, "position": [45, 0, 0], "components": {{"DeadNpc": {{"vpObjBrokenParent": "."}}}},
   "children": [{{"name": "Piece 1", "template": "@templates/objects/crate", "position": [0, 1, 0]}},
                {{"name": "Piece 2", "template": "@templates/objects/crate", "position": [1, 1, 0]}}]}},
  {{"name": "Heart", "position": [45, 3, 0], "children": [{{"name": "A", "position": [0, 0, 0]}}, {{"name": "B", "position": [0.5, 0, 0]}}]}},
  {{"name": "Zor ending", "components": {{"ZorSequence_Ending": {{"_startTrigger": "../Zor start",
    "endConversation": "@dialogue/redlight_compound#cb_ZorEnding"}}}}}},
  {{"name": "Vizaru quest", "components": {{"VizarupizziniQuestline": {{"_rewardObj": "../Topping",
    "_requiredDebris": "../Debris", "_mechStopper": "../Stopper"}}}}}},
  {{"name": "Debris", "children": [{{"name": "Rubble"}}]}},
  {{"name": "Stopper"}},
  {{"name": "Speakers", "position": [0, 0, 80], "children": [
    {{"name": "Vuzi voice", "template": "@templates/dialogue/speaker", "components": {{"VPNpc": {{"identity": "Vuzi"}}}}}}]}})",
                                          kTrigger);

// Keeps the trigger boxes far apart along the axes: Zor's start at z 10, his walk-out at z 20, the
// graveyard at x 40 and its gate at x 60. One teleport therefore enters one place without crossing
// another.
class CitizensTest : public PlayerTest {
 protected:
  // The two numbers are cast to the quests' step enums. For Zor, 0 is the introduction, 1 the
  // gazebo and 2 the ending, in the order of _sequences. Load returns void because the ASSERT
  // macros of GoogleTest need that.
  void Load(int zorStep = 0, int vizaruStep = 0) {
    BootWith(kCitizens);
    MilestoneManager::Instance->SetMilestone(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
    // Parked outside the trigger boxes before loading, so that no sequence starts by itself.
    MoveMech(Vec3(0, 0, -20));
    saves = Find<PlazaDestroyedSaveManager>("Saves");
    // The save data is edited after this first load, since the record comes from the manager that
    // has just loaded.
    ASSERT_TRUE(RunToEnd(saves->Load()));
    const auto record = saves->GetData()->QuestlineSaveData;
    record->HasMetWithPawnshopOwner = true;
    record->RLDQBOA->ActiveStep = static_cast<ZorStep>(zorStep);
    record->RLDQSP->ActiveStep = static_cast<VizarupizziniQuestline::Steps>(vizaruStep);
    // Written out before the second load, which is meant to start from the edited steps.
    saves->SaveToFile();
    // The first load, without the owner met, put the citizens away; a game loads once.
    Find("Zor quest")->SetActive(true);
    Find("Vizaru quest")->SetActive(true);
    ASSERT_TRUE(RunToEnd(saves->Load()));
    zor = Find<ZorQuestline>("Zor quest");
    RunFrames(2);
  }
  // Teleports without running a frame, so a caller must run frames before a trigger can answer to
  // the new position.
  static void MoveMech(Vec3 to) {
    Switch().TeleportMechAndBody(to, Quat::Identity(), SpawnConfig::DataBodyInMech);
  }

  // Both references are filled by Load and are empty before it.
  Ref<PlazaDestroyedSaveManager> saves;
  Ref<ZorQuestline> zor;
};

// The introduction has a point of no return. A walk-out before the important part puts it back to
// NotPlaying with the saved step still at Intro; a walk-out after that part counts as a finish.
TEST_F(CitizensTest, ZorsLongIntroductionComesBackAfterAWalkOutAndEndsWithTheNextOne) {
  Load();
  const Ref<ZorSequenceLS_Intro> intro = Find<ZorSequenceLS_Intro>("Zor intro");
  MoveMech(Vec3(0, 0, 10));
  ASSERT_TRUE(RunUntil([&] { return intro->playbackState == State::Playing; }, 1.0f));
  EXPECT_EQ(zor->GetStatus(), Status::Started_Active);
  MoveMech(Vec3(0, 0, 20));
  RunFrames(3);
  EXPECT_EQ(intro->playbackState, State::NotPlaying) << "armed again";
  EXPECT_EQ(zor->GetStatus(), Status::Started_InActive);
  EXPECT_EQ(zor->GetSaveData()->ActiveStep, ZorStep::Intro);

  MoveMech(Vec3(0, 0, 10));
  // The saved step moves on as soon as the important part is said, while the sequence is still
  // playing, so leaving during the rest loses no progress.
  ASSERT_TRUE(RunUntil([&] { return intro->HasSaidImportant(); }, 6.0f));
  EXPECT_EQ(zor->GetSaveData()->ActiveStep, ZorStep::Gazebo);
  MoveMech(Vec3(0, 0, 20));
  RunFrames(3);
  EXPECT_EQ(intro->playbackState, State::FinishedSuccess) << "a walk-out now finishes it";
  // The introduction and the ending share the start trigger. The mech has been moved away from it,
  // so the ending must not be playing on a trigger that is still armed.
  EXPECT_FALSE(Find("Zor start")->IsActiveSelf() &&
               Find<VPScriptedSequence>("Zor ending")->playbackState == State::Playing);
}

// Starts at the gazebo step and goes on through the ending. The step advances when Melba is
// collected, before the gazebo sequence has finished; that finish waits for the mech to reach the
// graveyard gate.
TEST_F(CitizensTest, VacuumingAPieceFindsAndCollectsMelbaAndTheEndingGivesTheFeather) {
  Load(1);
  RunSeconds(0.2f);
  EXPECT_TRUE(Find("Melba")->IsActiveSelf());
  const Ref<ZorSequence_Gazebo> gazebo = Find<ZorSequence_Gazebo>("Gazebo");
  MoveMech(Vec3(40, 0, 0));
  ASSERT_TRUE(RunUntil([&] { return gazebo->playbackState == State::Playing; }, 1.0f));
  // Raising the event takes the place of vacuuming a piece. The checks below follow with no frame
  // between, so finding, collecting and saving the step must happen inside the event's handlers.
  Find<DeadNpc>("Melba")->OnHasBeenVac.Raise();
  EXPECT_TRUE(gazebo->HasFoundMelba());
  EXPECT_TRUE(gazebo->HasCollectedMelba());
  EXPECT_EQ(zor->GetSaveData()->ActiveStep, ZorStep::Ending);
  ASSERT_TRUE(RunUntil([] { return !Find("Piece 1")->IsActiveSelf(); }, 6.0f))
      << "the pieces fly into the heart and the mech";
  MoveMech(Vec3(60, 0, 0));
  ASSERT_TRUE(RunUntil([&] { return gazebo->playbackState == State::FinishedSuccess; }, 3.0f));

  // The same box that starts the introduction; with the saved step at Ending it now starts the
  // ending.
  MoveMech(Vec3(0, 0, 10));
  const Ref<VPScriptedSequence> ending = Find<VPScriptedSequence>("Zor ending");
  ASSERT_TRUE(RunUntil([&] { return ending->playbackState == State::Playing; }, 1.0f));
  // The reward, the completed status and the new task are due once the ending plays, not when it
  // is over.
  EXPECT_TRUE(Find<RLDQuestRewardObj>("Feather")->GetIsAquiredByPlayer());
  EXPECT_EQ(zor->GetStatus(), Status::Completed);
  // One past the last of the three steps 0, 1 and 2, so no step is left to play.
  EXPECT_EQ(static_cast<int>(zor->GetSaveData()->ActiveStep), 3);
  EXPECT_TRUE(IsTaskListed(Tasks::Zor_Trade_in_the_Feather));
  ASSERT_TRUE(RunUntil([&] { return ending->playbackState == State::FinishedSuccess; }, 8.0f));
  EXPECT_FALSE(ending->ArePrerequisitesMet()) << "it plays once";
}

TEST_F(CitizensTest, VizaruLoadedAtTheDozezuvidHandsTheTasksOnAndKeepsOneSpareOfTheDebris) {
  // Added ahead of Load, so that loading at step 1 finds a task of the earlier step still open and
  // has to close it.
  TaskSystem::AddTask(Tasks::Vizaru_Find_Vizaru_at_Palladium, TaskSystem::kRestored,
                      TaskSystem::kAppend);
  Load(0, 1);
  RunSeconds(0.2f);
  EXPECT_TRUE(IsTaskDone(Tasks::Vizaru_Find_Vizaru_at_Palladium));
  EXPECT_TRUE(IsTaskListed(Tasks::Vizaru_Take_Vizaru_to_Vizaru));
  EXPECT_TRUE(Find("Stopper")->IsActiveSelf());

  const Ref<VizarupizziniQuestline> vizaru = Find<VizarupizziniQuestline>("Vizaru quest");
  // Activating the sequence twice must replace the spare copy of the debris, not add a second one.
  vizaru->SetSequenceActive(0);
  RunFrames(1);
  const Ref<SceneObject> first = vizaru->RequiredDebrisCopy();
  vizaru->SetSequenceActive(0);
  // Two frames give the replaced copy time to be destroyed; after that its reference tests false.
  RunFrames(2);
  EXPECT_FALSE(first) << "the earlier copy is gone";
  ASSERT_TRUE(vizaru->RequiredDebrisCopy());
  // The spare is kept inactive, out of the scene's play.
  EXPECT_FALSE(vizaru->RequiredDebrisCopy()->IsActiveSelf());

  // Completing the two remaining steps in order completes the quest without their sequences being
  // played, and that takes the stopper away.
  vizaru->SetStepComplete(VizarupizziniQuestline::Steps::Dozezuvid);
  vizaru->SetStepComplete(VizarupizziniQuestline::Steps::Ending);
  EXPECT_EQ(vizaru->GetStatus(), Status::Completed);
  EXPECT_FALSE(Find("Stopper")->IsActiveSelf());
}

TEST_F(CitizensTest, AMuseumWaveFromASpawnerEndsSoonerForEachEnemyThatFalls) {
  // Four drones of a spawner; three of them fall at once: 30 s of budget at 3/4 a second last 40 s.
  BootWith(R"({"name": "Battle", "components": {"MuseumDirectorSequence_Battle": {}}},
    {"name": "Wave", "position": [0, 3, 40], "components": {"EnemyEncounterGroup": {
      "spawners": ["Wave spawner"]}}, "children": [
      {"name": "Wave spawner", "components": {"HoverDroneSpawnGroup": {"numToSpawn": 4}}}]})");
  // The routine runs on the battle component, while the wave is a separate object that is passed
  // to it.
  MuseumDirectorSequence_Battle& battle = *Find<MuseumDirectorSequence_Battle>("Battle");
  const Ref<EnemyEncounterGroup> wave = Find<EnemyEncounterGroup>("Wave");
  // Their bolts would end the mech, and with it the wave, in a checkpoint reset.
  VPAbilityPermission::Instance().dialogueActionRestrictionManager->SetRestrictionsFromDgAction(
      false, VPRestrictableAbility::TakeMechDamage, VPRestrictableAbility::None);
  const RoutineHandle fight = battle.StartRoutine(battle.C_Encounter(wave, /*killAll=*/false));
  RunFrames();
  ASSERT_EQ(wave->GetEnemies().size(), 4u);
  const float start = Time::Now();
  // A copy of the list, so that the loop does not depend on what Kill does to the group's own.
  const std::vector<Ref<VPEnemy>> drones = wave->GetEnemies();
  for (int i = 0; i < 3; ++i) drones[i]->Kill();
  EXPECT_FLOAT_EQ(wave->CountShareDefeated(), 0.75f);
  EXPECT_EQ(wave->GetPercentDefeated(), 0.0f) << "the encounter itself waits for its spawner";
  // The 45 s limit leaves room above the expected 40 s and stays far below 150 s, which would be
  // the same 30 s budget spent at 0.2 a second.
  ASSERT_TRUE(RunToEnd(fight, 45.0f)) << "not the 150 s of a wave counted as none defeated";
  EXPECT_NEAR(Time::Now() - start, 40.0f, 0.2f);
  EXPECT_FALSE(wave->isDefeated) << "the survivor stays";
  // The permission object is shared through Instance(), so the restriction set above is lifted
  // again here.
  VPAbilityPermission::Instance().dialogueActionRestrictionManager->SetRestrictionsFromDgAction(
      true, VPRestrictableAbility::TakeMechDamage, VPRestrictableAbility::None);
}

// Covers both halves of the verdict: the percentage left after breakage, and the talk picked for a
// percentage.
TEST_F(CitizensTest, TheDirectorJudgesTheArtThatSurvived) {
  BootWith(R"(
    {"name": "Art", "components": {"MuseumArtStatusTracker": {"_pieces": [
      {"_artPiece": "../Vase"}, {"_artPiece": "../Bust"}, {"_artPiece": "../Urn"}, {"_artPiece": "../Jar"}]}}},
    {"name": "Vase", "template": "@templates/objects/crate", "position": [0, 1, 20], "components": {"SmashObject": {}}},
    {"name": "Bust", "template": "@templates/objects/crate", "position": [2, 1, 20], "components": {"SmashObject": {}}},
    {"name": "Urn", "template": "@templates/objects/crate", "position": [4, 1, 20], "components": {"SmashObject": {}}},
    {"name": "Jar", "template": "@templates/objects/crate", "position": [6, 1, 20], "components": {"SmashObject": {}}})");
  MuseumArtStatusTracker& art = *Find<MuseumArtStatusTracker>("Art");
  EXPECT_EQ(art.RemainingArtPercent(), 0.0f) << "nothing counted before the battle is armed";
  art.Init();
  // Broken twice on purpose: one of four pieces is gone, so 3 / 4 = 75 percent is left. Counting
  // both calls would give 50.
  Find<SmashObject>("Vase")->Break();
  Find<SmashObject>("Vase")->Break();
  EXPECT_EQ(art.RemainingArtPercent(), 75.0f) << "a piece counts once";

  // Three different conversations serve as markers; the check compares which one comes back and
  // plays none of them.
  const Ref<VPConversationBeatData> best =
      Content::Load<VPConversationBeatData>("dialogue/redlight_compound#cb_ZorEnding");
  const Ref<VPConversationBeatData> middle =
      Content::Load<VPConversationBeatData>("dialogue/redlight_compound#cb_ZorExtra");
  const Ref<VPConversationBeatData> worst =
      Content::Load<VPConversationBeatData>("dialogue/redlight_compound#cb_ZorIntro");
  struct Case {
    float remaining;
    Ref<VPConversationBeatData> talk;
  };
  // The bounds belong to the lower talk: above 75 is best, above 40 up to 75 is middle, the rest
  // is worst. With four pieces, one loss gives exactly 75 and so the middle talk, two give 50 and
  // the middle again, three give 25 and the worst. A comparison with NAN is false, and it must end
  // at the worst talk too.
  for (const Case& c : {Case{100, best}, Case{75.1f, best}, Case{75, middle}, Case{40.1f, middle},
                        Case{40, worst}, Case{0, worst}, Case{NAN, worst}}) {
    EXPECT_EQ(ChooseEndingTalk(c.remaining, best, middle, worst), c.talk) << c.remaining;
  }
}

}  // namespace
}  // namespace vp
