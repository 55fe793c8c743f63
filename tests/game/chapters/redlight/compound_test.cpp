/*
 * Tests Zodida's compound in two worlds. CompoundTest uses a small scene written as JSON, with
 * tiny trigger boxes set far apart, and steers it through Load's milestone, met flag and bouncer
 * count. DistrictSceneTest boots the full district level and checks what depends on its real
 * geometry, such as stairs, walls, brush and tube. In both, a test moves the mech or starts a
 * sequence by hand, runs frames, and reads playback state, tasks, permissions and object activity.
 * One stage manager holds the playing sequence, so what plays at the moment decides whether the
 * next one can start.
 */
#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/chapters/redlight/citizens/museum_battle.h"
#include "game/chapters/redlight/compound/bouncer_brain.h"
#include "game/chapters/redlight/compound/bouncers_manager.h"
#include "game/chapters/redlight/compound/gloop_sequences.h"
#include "game/chapters/redlight/compound/gloops.h"
#include "game/chapters/redlight/compound/lerping_colors.h"
#include "game/chapters/redlight/compound/meeting_zodida_sequence.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_controller.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_sequence.h"
#include "game/chapters/redlight/compound/zodida_brush.h"
#include "game/chapters/redlight/compound/zodida_controller.h"
#include "game/chapters/redlight/compound/zodida_goo.h"
#include "game/chapters/redlight/compound/zodida_upload_sequences.h"
#include "game/chapters/redlight/desk/base_vavira_sequence.h"
#include "game/chapters/redlight/district_test_support.h"
#include "game/chapters/redlight/pawnshop/pawn_shop_controller.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/chapters/redlight/quests/rld_tube_entrance.h"
#include "game/chapters/spa/hub/force_field.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/environment/environment_properties.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;
using Stage = RLDZodidaCompoundController::ZodidaMileStone;
using Tasks = AllTaksEnum;
using Ability = VPRestrictableAbility;

// The compound with its three stages, Zodida in two bodies, two staircases, the bouncers with
// their conversations, the gloops at the gates and the bath with its brush and goo.
constexpr char kCompound[] = R"(
  {"name": "Quests", "components": {"RLDQuestlineController": {}}},
  {"name": "Compound", "components": {"RLDZodidaCompoundController": {
    "_zodidaSequencesMileStone": [
      {"madamaeSequence": "../Meeting", "isZodidaOutsideMech": true, "objectsToActivate": ["../Bath props"]},
      {"madamaeSequence": "../Pre upload", "isZodidaOutsideMech": true, "objectsToActivate": ["../Pack props"]},
      {"madamaeSequence": "../Post upload", "isZodidaOutsideMech": false, "objectsToActivate": ["../Glitch props"]}],
    "_Zodida": "../Bath Zodida", "larvaeZodida": "../Larva Zodida", "_bouncers": "../Bouncers",
    "_gloops": "../Gloops", "_stairs": ["../Stairs A", "../Stairs B"], "postAcolyteSequence": "../Post acolyte"}}},
  {"name": "Bath props"}, {"name": "Pack props"}, {"name": "Glitch props", "children": [{"name": "Piece", "active": false}]},
  {"name": "Bath Zodida", "template": "@templates/npc/character", "position": [0, 0, 30],
   "components": {"VPNpc": {"identity": "Zodida", "registerIdentOnAwake": false},
                  "ZodidaControllerCompound": {}}},
  {"name": "Bath voice", "template": "@templates/dialogue/speaker", "position": [0, 2, 30],
   "components": {"VPNpc": {"identity": "Anonymous"}, "NpcVoicePassthrough": {"_passthroughNpc": "."}}},
  {"name": "Larva Zodida", "template": "@templates/npc/character", "position": [40, 0, 40],
   "components": {"VPNpc": {"identity": "Zodida"}}},
  {"name": "Stairs A", "components": {"ZodidaCompoundStairs": {"_blocker": "Blocker"}},
   "children": [{"name": "Blocker"}]},
  {"name": "Stairs B", "components": {"ZodidaCompoundStairs": {}}},
  {"name": "Post acolyte", "components": {"SimpleConversationSequence": {
    "conversationBeats": ["@dialogue/redlight_compound#cb_GloopsPostAcolyte"]}}},
  {"name": "Bouncers", "components": {"BouncersManager": {
    "blockEntranceRoot": "../Door blocker", "isPassableTrigger": "../Passing",
    "bouncers": ["../Bouncer"], "bouncerSequences": ["../Bouncer talk 1", "../Bouncer talk 2", "../Bouncer talk 3"],
    "postZodidaSequence": "../Bouncer talk after"}}},
  {"name": "Door blocker"},
  {"name": "Passing", "position": [0, 0, -40], "components": {"BoxCollider": {"isTrigger": true, "size": [2, 2, 2]}, "MechCollisionTrigger": {}}},
  {"name": "Bouncer start", "position": [0, 0, 8], "components": {"BoxCollider": {"isTrigger": true, "size": [12, 6, 6]}, "MechCollisionTrigger": {}}},
  {"name": "Bouncer end", "position": [0, 0, 8], "components": {"BoxCollider": {"isTrigger": true, "size": [14, 6, 8]}, "MechCollisionTrigger": {}}},
  {"name": "Bouncer talk 1", "components": {"BouncerSequence": {"sequenceStartTrigger": "../Bouncer start",
    "sequenceEndTrigger": "../Bouncer end", "conversation": "@dialogue/redlight_compound#cb_Bouncer1",
    "abortConversation": "@dialogue/redlight_compound#cb_BouncerAbort"}}},
  {"name": "Bouncer talk 2", "components": {"BouncerSequence": {"sequenceStartTrigger": "../Bouncer start",
    "sequenceEndTrigger": "../Bouncer end", "conversation": "@dialogue/redlight_compound#cb_Bouncer2"}}},
  {"name": "Bouncer talk 3", "components": {"BouncerSequence": {"sequenceStartTrigger": "../Bouncer start",
    "sequenceEndTrigger": "../Bouncer end", "conversation": "@dialogue/redlight_compound#cb_Bouncer3"}}},
  {"name": "Bouncer talk after", "components": {"BouncerSequence": {"sequenceStartTrigger": "../Bouncer start",
    "sequenceEndTrigger": "../Bouncer end", "conversation": "@dialogue/redlight_compound#cb_BouncerPostZodida"}}},
  {"name": "Bouncer", "position": [0, 0, 10], "components": {"BouncerBrain": {
    "bouncerRoot": ".", "lookRoot": ".", "passablePosition": "../Bouncer aside", "bouncerLine": "../Bouncer line",
    "mechNearbyOutside": "../Bouncer start"}}},
  {"name": "Bouncer aside", "position": [6, 0, 12]},
  {"name": "Bouncer line", "components": {"BouncerLine": {"endA": "A", "endB": "B"}},
   "children": [{"name": "A", "position": [-3, 0, 10]}, {"name": "B", "position": [3, 0, 10]}]},
  {"name": "Gloops", "components": {"GloopsManager": {"zodidaDoors": "../Door field",
    "invisibleScrunchWall": "../Scrunch wall", "_gloopsWelcomeSequence": "../Welcome",
    "_gloopsWheresThePackSeq": "../Wheres the pack"}}},
  {"name": "Door field", "components": {"ForceField": {"startOn": true}}},
  {"name": "Scrunch wall"},
  {"name": "Welcome", "components": {"GloopsWelcomeSequence": {"_controller": "../Compound",
    "_startSequenceTrigger": "../Welcome start", "_mechInsideGateTrigger": "../Inside gate",
    "_mechAtTheTopOfTheStairsTrigger": "../Top of stairs", "_playerEscapeBlocker": "../Escape blocker",
    "_outsideGatesConversation": "@dialogue/redlight_compound#cb_GloopsOutsideGates",
    "_insideGatesConversation": "@dialogue/redlight_compound#cb_GloopsInsideGates",
    "_goingUpTheStairsConversation": "@dialogue/redlight_compound#cb_GloopsGoingUpStairs",
    "_atTopOfStairsConversation": "@dialogue/redlight_compound#cb_GloopsTopOfStairs",
    "_insideTubeConversation": "@dialogue/redlight_compound#cb_GloopsInsideTube"}}},
  {"name": "Welcome start", "position": [0, 0, -60], "components": {"BoxCollider": {"isTrigger": true, "size": [2, 2, 2]}, "MechCollisionTrigger": {}}},
  {"name": "Inside gate", "position": [0, 0, -70], "components": {"BoxCollider": {"isTrigger": true, "size": [2, 2, 2]}, "MechCollisionTrigger": {}}},
  {"name": "Top of stairs", "position": [0, 0, -80], "components": {"BoxCollider": {"isTrigger": true, "size": [2, 2, 2]}, "MechCollisionTrigger": {}}},
  {"name": "Escape blocker"},
  {"name": "Wheres the pack", "components": {"GloopsWheresThePackSequence": {
    "_wheresThePackConversation": "@dialogue/redlight_compound#cb_GloopsWheresThePack"}}},
  {"name": "Pre upload", "components": {"ZodidaPreuploadSequence": {"_startSequenceTrigger": "../Pack start",
    "backWithPack": "@dialogue/redlight_compound#cb_ZodidaBackWithPack", "barkHeadset": "@dialogue/redlight_compound#bark_ZodidaHeadset",
    "_abilities": ["MechJump"], "restrictions": "../Restrictions", "fannyTransform": "../Flying pack", "endTransform": "../Pack place",
    "ogFanny": "../Pack on the shelf", "moveTowardsTime": 1}}},
  {"name": "Post upload", "components": {"PostUploadZodidaSequence": {"_startSequenceTrigger": "../Pack start",
    "roomColor": "../Room light", "postUpload": "@dialogue/redlight_compound#cb_ZodidaPostUpload",
    "areasToRain": ["../Glitch props"], "allGlitchPieces": ["../Glitch props/Piece"], "szaduzoSecurityDesk": "../To the desk",
    "szaduzoToCompound": "../To the compound", "visualBlocker": "../Tube cover"}}},
  {"name": "To the desk", "components": {"MechSzaduzo": {}}}, {"name": "To the compound", "components": {"MechSzaduzo": {}}},
  {"name": "Tube cover", "active": false},
  {"name": "Pack start", "position": [0, 0, 70], "components": {"BoxCollider": {"isTrigger": true, "size": [2, 2, 2]}, "MechCollisionTrigger": {}}},
  {"name": "Flying pack", "active": false}, {"name": "Pack place", "position": [0, 1, 30]}, {"name": "Pack on the shelf", "active": false},
  {"name": "Meeting", "components": {"MeetingZodidaSequence": {
    "_startSequenceTrigger": "../Meeting start", "_bouncersManager": "../Bouncers", "_tubeEntrance": "../Tube entrance",
    "_zodidaNpcPassthrough": "../Bath voice", "_abilities": ["MechJump"], "restrictions": "../Restrictions",
    "zodidaController": "../Bath Zodida", "zodidaBrush": "../Brush", "zodidaGooSpawner": "../Blob pool",
    "roomColor": "../Room light", "welcomeZodida": "@dialogue/redlight_compound#cb_ZodidaWelcome",
    "_zodidaConvos": [{"Conversation": "@dialogue/redlight_compound#cb_ZodidaLoofa", "CanAsmr": true},
                      {"Conversation": "@dialogue/redlight_compound#cb_ZodidaFannyPack", "CanAsmr": false}],
    "_barksScrub": ["@dialogue/redlight_compound#bark_ZodidaScrubbing"],
    "szaduzoTube": "../Tube mouth", "loofaGoal": "../Loofa goal", "postMeetingBarkTriggers": "../After meeting"}}},
  {"name": "Meeting start", "position": [0, 0, 50], "components": {"BoxCollider": {"isTrigger": true, "size": [2, 2, 2]}, "MechCollisionTrigger": {}}},
  {"name": "Restrictions", "components": {"RestrictionController": {}}},
  {"name": "Brush", "active": false, "template": "@templates/objects/crate", "position": [1, 1, 30],
   "components": {"ZodidaBrush": {"rb": "."}}},
  {"name": "Blob pool", "active": false, "children": [
    {"name": "Blob 1", "components": {"GooZodida": {}, "SphereCollider": {"radius": 0.2}}},
    {"name": "Blob 2", "components": {"GooZodida": {}, "SphereCollider": {"radius": 0.2}}}],
   "components": {"ZodidaGooSpawner": {"timeDoneMelting": 1}}},
  {"name": "Room light", "components": {"LerpingColors": {"roomColor": ".", "lerpingColors": ["#ff0000", "#00ff00", "#0000ff"], "timeBetweenColors": 1},
                                         "EnvironmentProperties": {}}},
  {"name": "Tube mouth", "position": [5, 0, 60]},
  {"name": "Tube entrance", "components": {"RLDTubeEntrance": {}}},
  {"name": "Loofa goal", "position": [1, 2, 30]},
  {"name": "After meeting"},
  {"name": "Windows", "components": {"MuseumDirectorWindowController": {"_windowPositions": ["W1", "W2", "W3"]}},
   "children": [{"name": "W1", "position": [0, 3, 10]}, {"name": "W2", "position": [10, 3, 0]}, {"name": "W3", "position": [-10, 3, 0]}]},
  {"name": "Speakers", "position": [0, 0, 90], "children": [
    {"name": "Bouncer voice 1", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "ZodidaBouncer1"}}},
    {"name": "Bouncer voice 2", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "ZodidaBouncer2"}}},
    {"name": "Gloop voice 1", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "GloopInWaiting1"}}},
    {"name": "Gloop voice 2", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "GloopInWaiting2"}}},
    {"name": "Whisper voice", "template": "@templates/dialogue/speaker", "components": {"VPNpc": {"identity": "ZodidaASMR"}}}]})";

// Works on the scene above, where places are told apart by z: the gloops' boxes at -60, -70 and
// -80, the bouncers at 8, the meeting at 50 and the pack at 70. The default mech position, z -20,
// is clear of them all. The bouncers' start box covers z 5 to 11 and their end box z 4 to 12, so a
// mech at the rim of the first is still inside the second.
class CompoundTest : public PlayerTest {
 protected:
  /// The compound loaded at `milestone`, with the player's mech at `at` and its data body inside.
  void Load(VPMilestone milestone, bool metZodida = false, int bouncerTalks = 0,
            Vec3 at = Vec3(0, 0, -20)) {
    BootWith(kCompound);
    // The milestone and the mech's place are set before the compound is initialised, so that it
    // arms its triggers with the mech already where the test wants it.
    MilestoneManager::Instance->SetMilestone(milestone);
    Switch().TeleportMechAndBody(at, Quat::Identity(), SpawnConfig::DataBodyInMech);
    quests = Find<RLDQuestlineController>("Quests");
    // These two values must be in the quest data before Initialize, which chooses the stage's
    // state and the listening bouncer conversation from them.
    quests->GetData()->HasMetWithZodida = metZodida;
    quests->GetData()->NumBouncerSequences = bouncerTalks;
    compound = Find<RLDZodidaCompoundController>("Compound");
    // Tells the controller its milestone directly, and before Initialize, which works on the stage
    // chosen from it.
    compound->OnSetMilestone(milestone);
    compound->Initialize(quests);
    // Lets the freshly armed triggers and sequences settle before a test moves the mech.
    RunFrames(2);
  }
  // A teleport skips the boxes between the two places. It runs no frame, so triggers notice it
  // once the caller does.
  static void MoveMech(Vec3 to) {
    Switch().TeleportMechAndBody(to, Quat::Identity(), SpawnConfig::DataBodyInMech);
  }

  // Both references are filled by Load, so a test must call it before using them.
  Ref<RLDQuestlineController> quests;
  Ref<RLDZodidaCompoundController> compound;
};

// The first of three load tests, one for each stage: milestone 150 gives the meeting, 210 the
// visit before the upload and 225 the one after it. A stage switches on its own props and leaves
// those of the others off.
TEST_F(CompoundTest, EachLoadArmsItsStageAndRepairsTheTasks) {
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  EXPECT_EQ(compound->CurrMilestone(), Stage::MeetingZodida);
  EXPECT_TRUE(Find("Bath props")->IsActiveSelf());
  EXPECT_FALSE(Find("Pack props")->IsActiveSelf());
  EXPECT_TRUE(Find("Meeting start")->IsActiveSelf());
  EXPECT_FALSE(IsTaskListed(Tasks::RLD_Find_the_fanny_pack)) << "no meeting yet: no task changes";
  EXPECT_FALSE(Find<ZodidaCompoundStairs>("Stairs A")->IsDropped());
}

TEST_F(CompoundTest, AfterTheMeetingTheFannyPackTasksComeFirst) {
  // An older task is put on the list first, so that the test can tell whether the new ones go in
  // ahead of it or merely follow it.
  TaskSystem::AddTask(Tasks::RLD_Take_the_Lazy_River, TaskSystem::kRestored, TaskSystem::kAppend);
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict, true);
  const auto& todo = TaskSystem::I->GetTodoTasks();
  // Guards the two index reads below, which would run past the end of a shorter list.
  ASSERT_GE(todo.size(), 2u);
  EXPECT_EQ(todo[0]->myTaskEnum, Tasks::RLD_Find_the_fanny_pack);
  EXPECT_EQ(todo[1]->myTaskEnum, Tasks::RLD_Seek_out_the_King_of_Phoenix);
  // The milestone is the same 150 as in the test before; the met flag alone turns the meeting off
  // and lets the bouncers stand aside.
  EXPECT_FALSE(Find("Meeting start")->IsActiveSelf()) << "a met Zodida arms no meeting";
  EXPECT_FALSE(Find("Door blocker")->IsActiveSelf()) << "the bouncers let the mech pass";
  EXPECT_TRUE(Find<BouncerBrain>("Bouncer")->isPassable);
}

TEST_F(CompoundTest, AtTheVisitBeforeTheUploadOnlyTheFirstStaircaseDropsAndZodidaIsHers) {
  // Load writes false for the met flag here, so the true read below must come from the controller
  // itself.
  Load(VPMilestone::_210_PlazaDestroyed_ToZodida);
  EXPECT_EQ(compound->CurrMilestone(), Stage::PreUploadZodida);
  EXPECT_TRUE(Find<ZodidaCompoundStairs>("Stairs A")->IsDropped());
  EXPECT_FALSE(Find("Stairs A/Blocker")->IsActiveSelf());
  EXPECT_FALSE(Find<ZodidaCompoundStairs>("Stairs B")->IsDropped());
  EXPECT_TRUE(quests->GetData()->HasMetWithZodida) << "any milestone past 200 counts her as met";
  EXPECT_TRUE(IsTaskListed(Tasks::Zodida_Bring_the_fanny_pack));
  EXPECT_TRUE(IsTaskListed(Tasks::PlazaDestroyed_Restore_Power));
  // Two characters carry the identity Zodida. The larva registers as it wakes while the one in the
  // bath is told not to, so finding the bath's in the directory shows that the controller has put
  // her there.
  Ref<VPNpc> zodida;
  ASSERT_TRUE(VPDirectory::GetReference(NpcIdentity::Zodida, zodida));
  EXPECT_EQ(zodida, Find<VPNpc>("Bath Zodida"));
  EXPECT_TRUE(Find("Pack props")->IsActiveSelf());
  EXPECT_FALSE(Find("Bouncers")->IsActiveSelf()) << "the bouncers keep to the first stage";
  const Ref<VPScriptedSequence> later = Find<VPScriptedSequence>("Post acolyte");
  // 0.3 s is still short of the half second's delay, and 0.6 s is past it.
  RunSeconds(0.3f);
  EXPECT_EQ(later->playbackState, State::NotPlaying);
  RunSeconds(0.3f);
  EXPECT_EQ(later->playbackState, State::Playing) << "half a second after the load";
}

TEST_F(CompoundTest, AfterTheUploadBothZodidasLeaveTheDirectoryAndTheGloveIsOwned) {
  Load(VPMilestone::_225_PlazaDestroyed_AfterUploadZodida);
  EXPECT_EQ(compound->CurrMilestone(), Stage::PostUpload);
  // The lookup must fail, so neither the bath's Zodida nor the larva may still be registered under
  // that identity.
  Ref<VPNpc> zodida;
  EXPECT_FALSE(VPDirectory::GetReference(NpcIdentity::Zodida, zodida));
  EXPECT_FALSE(Find("Bath Zodida")->IsActiveSelf());
  EXPECT_TRUE(VPGameData::ABILITIES->HasElectroPulseGlove());
  EXPECT_TRUE(Find("Glitch props")->IsActiveSelf());
  EXPECT_FALSE(IsTaskListed(Tasks::PlazaDestroyed_Restore_Power));
  // Longer than the half second after which this sequence starts at the visit before the upload;
  // at this stage it must stay silent.
  RunSeconds(0.7f);
  EXPECT_EQ(Find<VPScriptedSequence>("Post acolyte")->playbackState, State::NotPlaying);
}

// One row of the table below: the number of talks already saved, whether Zodida has been met, and
// the name of the sequence object expected to play. A null name means that nothing may play.
struct BouncerCount {
  int saved;
  bool met;
  const char* listening;  // or none
};

class BouncerCountTest : public CompoundTest, public testing::WithParamInterface<BouncerCount> {};

TEST_P(BouncerCountTest, TheSavedCountChoosesTheOneConversationThatListens) {
  const BouncerCount c = GetParam();
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict, c.met, c.saved);
  // The centre of the one start box that the four bouncer sequences share, so the sequence that
  // plays here is the one that was left listening.
  MoveMech(Vec3(0, 0, 8));
  RunFrames(3);
  const Ref<VPScriptedSequence> playing = VPStageManager::Find()->playingSequence;
  if (!c.listening) {
    EXPECT_FALSE(playing);
    // Leaves before the reads below, which need a playing sequence.
    return;
  }
  ASSERT_TRUE(playing);
  EXPECT_EQ(playing->GetSceneObject()->GetName(), c.listening);
  // The count goes up as the talk starts, not when it ends: saved 0 plays talk 1 and stores 1,
  // saved 2 plays talk 3 and stores 3, and a load with 3 finds no talk left.
  if (!c.met) EXPECT_EQ(quests->GetData()->NumBouncerSequences, c.saved + 1);
}

// The first talk, the last talk, one past the last, and a met Zodida. The last row carries a count
// of 1, which would choose talk 2 if the met flag did not come first.
INSTANTIATE_TEST_SUITE_P(Counts, BouncerCountTest,
                         testing::Values(BouncerCount{0, false, "Bouncer talk 1"},
                                         BouncerCount{2, false, "Bouncer talk 3"},
                                         BouncerCount{3, false, nullptr},
                                         BouncerCount{1, true, "Bouncer talk after"}));

TEST_F(CompoundTest, ABouncerConversationEndsWhenTheMechWalksOffAndSendsItToSneakIn) {
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  // Put on the list so that the end of the talk has an open task to complete.
  TaskSystem::AddTask(Tasks::RLD_Find_Zodidas_Compound, TaskSystem::kRestored, TaskSystem::kAppend);
  const Ref<BouncerSequence> first = Find<BouncerSequence>("Bouncer talk 1");
  MoveMech(Vec3(0, 0, 8));
  ASSERT_TRUE(RunUntil([&] { return first->playbackState == State::Playing; }, 1.0f));
  RunSeconds(4.0f);
  EXPECT_EQ(first->playbackState, State::Playing) << "it lasts while the mech stays";
  // z -20 lies outside the end box, and that, not the length of the lines, ends the conversation.
  // It counts as a success, and the tasks move on with it.
  MoveMech(Vec3(0, 0, -20));
  ASSERT_TRUE(RunUntil([&] { return first->playbackState == State::FinishedSuccess; }, 5.0f));
  EXPECT_TRUE(IsTaskDone(Tasks::RLD_Find_Zodidas_Compound));
  EXPECT_TRUE(IsTaskListed(Tasks::RLD_Sneak_into_the_Compound));

  // The saved count now points at talk 2, yet walking back in starts nothing, because the
  // listening sequence is chosen during a load.
  MoveMech(Vec3(0, 0, 8));
  RunFrames(3);
  EXPECT_FALSE(VPStageManager::Find()->playingSequence) << "the next waits for the next load";
}

TEST_F(CompoundTest, ABouncerKeepsToItsLineAndShovesAtMostEveryFiveSeconds) {
  // Three saved talks leave no conversation to start, so the shoving can be watched alone. The
  // mech stands 0.6 in front of the line, which runs at z 10 from x -3 to x 3.
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict, false, 3, Vec3(2, 0, 9.4f));
  BouncerBrain& bouncer = *Find<BouncerBrain>("Bouncer");
  int shoves = 0;
  float last = bouncer.GetShoveTimer();
  // Seven seconds at 60 frames a second. With five seconds between shoves a second one fits into
  // that, while a third would need at least ten.
  for (int frame = 0; frame < 60 * 7; ++frame) {
    // Put back each frame, so that a shove cannot carry the mech out of reach and end the count
    // early.
    MoveMech(Vec3(2, 0, 9.4f));
    RunFrames(1);
    // The timer runs down by a small amount in a frame, so a rise of more than 0.1 means that it
    // has just been set anew by a shove.
    if (bouncer.GetShoveTimer() > last + 0.1f) ++shoves;
    last = bouncer.GetShoveTimer();
  }
  EXPECT_EQ(shoves, 2) << "one at once and one five seconds later";
  // The bouncer has followed the mech sideways to x 2 and kept to z 10, the depth of its line.
  EXPECT_TRUE(IsNear(bouncer.GetTransform()->GetPosition(), Vec3(2, 0, 10), 0.01f));

  MoveMech(Vec3(0, 0, -30));
  // The way back from x 2 to x 0 takes about 0.67 s at 3 m/s, so one second is enough. The timer
  // must read 0 by then as well, not the rest of its five-second gap.
  RunSeconds(1.0f);
  EXPECT_EQ(bouncer.GetShoveTimer(), 0.0f);
  EXPECT_TRUE(IsNear(bouncer.GetTransform()->GetPosition(), Vec3(0, 0, 10), 0.01f))
      << "back to the middle of its line at 3 m/s";

  bouncer.SetPassible(true);
  // Beside the bouncer's place aside, (6, 0, 12), and close enough that a guarding bouncer would
  // shove. The way there from (0, 0, 10) is about 6.3 long, some 2.1 s at 3 m/s, which leaves time
  // in the four seconds for a shove to show.
  MoveMech(Vec3(6, 0, 11.5f));
  RunSeconds(4.0f);
  EXPECT_TRUE(IsNear(bouncer.GetTransform()->GetPosition(), Vec3(6, 0, 12), 0.01f));
  EXPECT_EQ(bouncer.GetShoveTimer(), 0.0f) << "a passable bouncer never shoves";
}

// Follows the meeting through its phases: the welcome, the talk that allows whispers, the talk
// that does not, the record of the meeting, the slide to the tube, and Zodida's departure some
// seconds later. The limits on the player start with it and must be gone by the end of the slide.
TEST_F(CompoundTest, TheMeetingRecordsItOpensTheWayAndSlidesTheMechToTheTube) {
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  // The two tasks are listed as open, so that the meeting has something to mark as done.
  TaskSystem::AddTask(Tasks::PlazaDestroyed_Speak_with_Zodida, TaskSystem::kRestored,
                      TaskSystem::kAppend);
  TaskSystem::AddTask(Tasks::RLD_Sneak_into_the_Compound, TaskSystem::kRestored,
                      TaskSystem::kAppend);
  const Ref<MeetingZodidaSequence> meeting = Find<MeetingZodidaSequence>("Meeting");
  MoveMech(Vec3(0, 0, 50));
  ASSERT_TRUE(RunUntil([&] { return meeting->playbackState == State::Playing; }, 1.0f));
  // MechJump is the ability that the scene lists under the meeting's _abilities.
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::MechJump));
  EXPECT_TRUE(Find("Brush")->IsActiveSelf());
  EXPECT_EQ(meeting->ActiveZodidaConvo(), nullptr) << "no whispers during the welcome";
  EXPECT_TRUE(Find<RLDTubeEntrance>("Tube entrance")->IsLocked());

  const VPDialogueSource& whisper = *Find<VPDialogueSource>("Whisper voice");
  meeting->TryPlayAsmrBark(0);
  EXPECT_FALSE(whisper.IsPlaying()) << "no conversation is active yet";
  ASSERT_TRUE(RunUntil([&] { return meeting->ActiveZodidaConvo(); }, 6.0f));
  meeting->TryPlayAsmrBark(0);
  EXPECT_TRUE(whisper.IsPlaying()) << "the first talk lets her whisper";
  // The null check comes first because there may be no active talk at a poll. Waiting for the old
  // whisper to fall silent matters as well: one still sounding from the first talk would look like
  // a whisper allowed in the second.
  ASSERT_TRUE(RunUntil(
      [&] {
        return meeting->ActiveZodidaConvo() && !meeting->ActiveZodidaConvo()->CanAsmr &&
               !whisper.IsPlaying();
      },
      20.0f));
  meeting->TryPlayAsmrBark(0);
  EXPECT_FALSE(whisper.IsPlaying()) << "the last does not";

  // The meeting counts as held from here on, before the sequence is over. The bouncers, the door
  // and the tube entrance must follow at the same moment, since no frame is run between these
  // checks.
  ASSERT_TRUE(RunUntil([&] { return quests->GetData()->HasMetWithZodida; }, 20.0f));
  EXPECT_TRUE(IsTaskDone(Tasks::PlazaDestroyed_Speak_with_Zodida));
  EXPECT_TRUE(IsTaskDone(Tasks::RLD_Sneak_into_the_Compound));
  EXPECT_TRUE(Find<BouncerBrain>("Bouncer")->isPassable);
  EXPECT_FALSE(Find("Door blocker")->IsActiveSelf());
  EXPECT_FALSE(Find<RLDTubeEntrance>("Tube entrance")->IsLocked());
  // The slide carries the mech from the tub at (0, 0, 50) to the tube mouth at (5, 0, 60). The 3.6
  // s cover the whole of it, after which jumping is allowed again and the brush is put away.
  RunSeconds(3.6f);
  EXPECT_TRUE(IsNear(Mech().motionRoot->GetPosition(), Vec3(5, 0, 60), 0.05f));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::MechJump));
  EXPECT_FALSE(Find("Brush")->IsActiveSelf());
  EXPECT_TRUE(Find("After meeting")->IsActiveSelf());
  Ref<VPNpc> zodida;
  EXPECT_TRUE(VPDirectory::GetReference(NpcIdentity::Zodida, zodida)) << "until 6 s later";
  // The sequence ends later than the slide, and by its end the Zodida of the bath must be gone and
  // the start trigger off.
  ASSERT_TRUE(RunUntil([&] { return meeting->playbackState == State::FinishedSuccess; }, 7.0f));
  EXPECT_FALSE(Find("Bath Zodida")->IsActiveSelf());
  EXPECT_FALSE(Find("Meeting start")->IsActiveSelf());
}

TEST_F(CompoundTest, AMeetingCutShortLiftsItsRestrictionsAndCanStartAgain) {
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  const Ref<MeetingZodidaSequence> meeting = Find<MeetingZodidaSequence>("Meeting");
  // Started by call while the mech stands far from the start box, so that walking in later is a
  // fresh entry.
  ASSERT_TRUE(meeting->TryStartSequence(true));
  RunSeconds(0.5f);
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::MechJump));
  // An abort is not a finish. The state goes back to NotPlaying, the meeting is not recorded, and
  // what the start had locked, the jump and the tube entrance, must be released, or the player
  // would stay restricted with nothing playing.
  VPStageManager::Find()->AbortActiveSequence();
  RunFrames(2);
  EXPECT_EQ(meeting->playbackState, State::NotPlaying);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(Ability::MechJump));
  EXPECT_FALSE(quests->GetData()->HasMetWithZodida);
  EXPECT_FALSE(Find<RLDTubeEntrance>("Tube entrance")->IsLocked());
  EXPECT_TRUE(Find("Meeting start")->IsActiveSelf());
  MoveMech(Vec3(0, 0, 50));
  EXPECT_TRUE(RunUntil([&] { return meeting->playbackState == State::Playing; }, 1.0f))
      << "walking in again starts it";
}

/// As a player did by hand: up the stairs while the gloops still talk, and straight on to Zodida's
/// tub, where the mech waits. Her meeting starts once the gloops are done, and not only for a mech
/// that walks in afresh.
TEST_F(CompoundTest, AMechThatWaitsAtTheTubWhileTheGloopsTalkIsMetOnceTheyAreDone) {
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  const Ref<GloopsWelcomeSequence> welcome = Find<GloopsWelcomeSequence>("Welcome");
  const Ref<MeetingZodidaSequence> meeting = Find<MeetingZodidaSequence>("Meeting");
  // The gloops' talk takes the stage first, so the mech enters the meeting's box while another
  // sequence is playing.
  ASSERT_TRUE(welcome->TryStartSequence(true));
  RunFrames(2);
  MoveMech(Vec3(0, 0, 50));
  RunSeconds(2.0f);
  ASSERT_EQ(welcome->playbackState, State::Playing);
  EXPECT_EQ(meeting->playbackState, State::NotPlaying) << "not while the gloops talk";
  // Frees the stage with the mech still standing in the box. No new entry happens, so the meeting
  // has to start from the mech's presence.
  welcome->MarkFinished();
  EXPECT_TRUE(RunUntil([&] { return meeting->playbackState == State::Playing; }, 1.0f));
}

// The pool holds two blobs and a melt lasts one second. A request to a full pool places nothing:
// it starts the oldest blob melting, and requests made during that melt must neither start a
// second one nor begin the first again.
TEST_F(CompoundTest, AFullPoolMeltsItsOldestBlobOnce) {
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  Find("Blob pool")->SetActive(true);
  ZodidaGooSpawner& goo = *Find<ZodidaGooSpawner>("Blob pool");
  // The pool's object starts inactive, so it is switched on before it is set up here and asked for
  // blobs.
  goo.InitiateGooSpawner();
  goo.SpawnGooZodida(Vec3(0, 1, 30));
  goo.SpawnGooZodida(Vec3(1, 1, 30));
  ASSERT_EQ(goo.ActiveGoo().size(), 2u);
  const Ref<GooZodida> oldest = goo.ActiveGoo().front();
  goo.SpawnGooZodida(Vec3(2, 1, 30));
  // The two waits add up to 1.2 s, enough for the one melt. Had the request between them begun it
  // anew, it would be 0.6 s along and the blob still visible.
  RunSeconds(0.6f);
  goo.SpawnGooZodida(Vec3(2, 1, 30));  // refused while the first melt runs
  RunSeconds(0.6f);
  EXPECT_FALSE(oldest->GetSceneObject()->IsActiveSelf());
  // One blob, not two: the requests made while the pool was full were dropped, not kept for later.
  ASSERT_EQ(goo.ActiveGoo().size(), 1u);
  goo.SpawnGooZodida(Vec3(3, 1, 30));
  EXPECT_TRUE(oldest->GetSceneObject()->IsActiveSelf()) << "the melted blob serves again";
  // Half a second more than a melt takes, so one left over from the refused request would have
  // hidden the reused blob by now.
  RunSeconds(1.5f);
  EXPECT_TRUE(oldest->GetSceneObject()->IsActiveSelf()) << "no late melt hides it";
  EXPECT_EQ(goo.ActiveGoo().size(), 2u);
}

TEST_F(CompoundTest, TheGatesStartTheWelcomeAndAWalkOutLetsItStartAgain) {
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  GloopsManager& gloops = *Find<GloopsManager>("Gloops");
  const Ref<GloopsWelcomeSequence> welcome = Find<GloopsWelcomeSequence>("Welcome");
  RunFrames(2);
  // Called directly in place of a mech passing the gates. With Zodida unmet it lowers the door's
  // force field and starts the welcome.
  gloops.OutsideGatesToggleBarriers();
  RunSeconds(1.0f);
  EXPECT_FALSE(Find<ForceField>("Door field")->IsEngaged()) << "unmet, the field goes off";
  ASSERT_EQ(welcome->playbackState, State::Playing);
  EXPECT_TRUE(Find("Escape blocker")->IsActiveSelf());

  // Walking out takes the sequence back to NotPlaying and lowers the blocker; it does not finish
  // the welcome, so the start box has to listen again.
  welcome->OnMechLeave();
  EXPECT_EQ(welcome->playbackState, State::NotPlaying);
  EXPECT_FALSE(Find("Escape blocker")->IsActiveSelf());
  MoveMech(Vec3(0, 0, -60));
  ASSERT_TRUE(RunUntil([&] { return welcome->playbackState == State::Playing; }, 1.0f))
      << "its start trigger listens again";

  // The box inside the gate takes the welcome on to the point where the stairs come down. Both
  // staircases drop here, unlike at the load before the upload, where the second stays up.
  MoveMech(Vec3(0, 0, -70));
  ASSERT_TRUE(RunUntil([] { return Find<ZodidaCompoundStairs>("Stairs B")->IsDropped(); }, 6.0f));
  EXPECT_TRUE(Find<ZodidaCompoundStairs>("Stairs A")->IsDropped());
  // The last box, at the top of the stairs, lets the welcome finish. A finished welcome keeps the
  // blocker up, whereas the walk-out above took it down.
  MoveMech(Vec3(0, 0, -80));
  ASSERT_TRUE(RunUntil([&] { return welcome->playbackState == State::FinishedSuccess; }, 12.0f));
  EXPECT_TRUE(Find("Escape blocker")->IsActiveSelf()) << "the blocker stays up";
}

// The same call means different things by turn once Zodida is met: the first pass notes that the
// mech has gone out and leaves the field on, the second is taken as coming back and starts the
// question about the pack.
TEST_F(CompoundTest, AfterTheMeetingTheFirstPassOnlyMarksTheCompoundLeft) {
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict, true);
  GloopsManager& gloops = *Find<GloopsManager>("Gloops");
  gloops.OutsideGatesToggleBarriers();
  EXPECT_TRUE(gloops.HasLeftCompound());
  EXPECT_TRUE(Find<ForceField>("Door field")->IsEngaged());
  gloops.OutsideGatesToggleBarriers();
  RunFrames(2);
  EXPECT_EQ(Find<VPScriptedSequence>("Wheres the pack")->playbackState, State::Playing);
  EXPECT_FALSE(Find("Scrunch wall")->IsActiveSelf());
}

// Back with her pack, the mech that passes the gates is not asked for it.
TEST_F(CompoundTest, WithThePackTheGloopsDoNotAskForIt) {
  Load(VPMilestone::_210_PlazaDestroyed_ToZodida);
  GloopsManager& gloops = *Find<GloopsManager>("Gloops");
  // Loaded at this milestone the compound already counts as left, so the single pass below is like
  // the second one of the test before. That one brought up the question about the pack; this one
  // must not.
  EXPECT_TRUE(gloops.HasLeftCompound());
  gloops.OutsideGatesToggleBarriers();
  RunFrames(2);
  EXPECT_EQ(Find<VPScriptedSequence>("Wheres the pack")->playbackState, State::NotPlaying);
}

// Counts allocations over 20 frames with the five objects running and again with them switched
// off. Whatever the rest of the scene allocates is in both counts, so the first may not be larger
// than the second.
TEST_F(CompoundTest, TheBouncerTheBrushTheGooAndTheWindowsAllocateNothingAsTheyRun) {
  // Three saved talks keep the bouncers silent, and the mech stands near enough to the line for a
  // bouncer to have something to follow.
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict, false, 3, Vec3(2, 0, 7));
  Find("Brush")->SetActive(true);
  Find("Blob pool")->SetActive(true);
  ZodidaGooSpawner& goo = *Find<ZodidaGooSpawner>("Blob pool");
  goo.InitiateGooSpawner();
  goo.SpawnGooZodida(Vec3(0, 1, 30));
  goo.SpawnGooZodida(Vec3(1, 1, 30));
  // A warm-up, so that buffers filled once at the start do not count against the objects.
  RunFrames(30);
  const auto running = [] { return CountAllocations([] { RunFrames(20); }); };
  const int withThem = running();
  for (const char* name : {"Bouncer", "Brush", "Blob 1", "Blob 2", "Windows"}) {
    Find(name)->SetActive(false);
  }
  // Keeps the work of switching the objects off out of the second count.
  RunFrames(2);
  EXPECT_LE(withThem, running());
}

TEST_F(CompoundTest, BackWithThePackZodidaAsksForTheMergeAndWaitsForTheHeadset) {
  Load(VPMilestone::_210_PlazaDestroyed_ToZodida);
  const Ref<VPScriptedSequence> before = Find<VPScriptedSequence>("Pre upload");
  EXPECT_TRUE(IsTaskListed(Tasks::Zodida_Bring_the_fanny_pack));
  MoveMech(Vec3(0, 0, 70));
  ASSERT_TRUE(RunUntil([&] { return before->playbackState == State::Playing; }, 1.0f));
  EXPECT_TRUE(IsTaskDone(Tasks::Zodida_Bring_the_fanny_pack));
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::MechJump));
  // The merge task is listed once the pack's one-second flight to its place is behind it, which is
  // why the pack that was hidden on the shelf must be showing by now.
  ASSERT_TRUE(RunUntil([] { return IsTaskListed(Tasks::Zodida_merge_with_Zodida); }, 6.0f));
  EXPECT_TRUE(Find("Pack on the shelf")->IsActiveSelf()) << "the pack has landed";
  // Far longer than the talk needs, to show that the sequence waits for the player and does not
  // run out by itself.
  RunSeconds(20.0f);
  EXPECT_EQ(before->playbackState, State::Playing) << "until the player sits in the headset";
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(Ability::MechJump))
      << "the merge takes the player away; nothing lifts them";
}

TEST_F(CompoundTest, AfterTheUploadOnlyTheTubeToTheDeskOpensAndLeavingTheRoomStopsTheGlitch) {
  Load(VPMilestone::_225_PlazaDestroyed_AfterUploadZodida);
  const Ref<PostUploadZodidaSequence> after = Find<PostUploadZodidaSequence>("Post upload");
  MoveMech(Vec3(0, 0, 70));
  // Both tubes are locked at this stage. The one to the desk opens later, and the one to the
  // compound must still be locked at the end.
  ASSERT_TRUE(RunUntil([&] { return after->playbackState == State::Playing; }, 1.0f));
  EXPECT_TRUE(Find<MechSzaduzo>("To the desk")->isLoocked);
  EXPECT_TRUE(IsTaskListed(Tasks::Zodida_Power_on_the_tubes));
  // The sequence is over well before its effects are: the tube's cover, the raining pieces and the
  // unlocking go on afterwards, so the checks below run against a finished sequence.
  ASSERT_TRUE(RunUntil([&] { return after->playbackState == State::FinishedSuccess; }, 8.0f));
  EXPECT_TRUE(Find("Tube cover")->IsActiveSelf());
  ASSERT_TRUE(RunUntil([] { return Find("Glitch props/Piece")->IsActiveSelf(); }, 4.0f))
      << "the pieces rain";
  RunSeconds(10.5f);
  EXPECT_FALSE(Find<MechSzaduzo>("To the desk")->isLoocked) << "16.5 s after the body began";
  EXPECT_TRUE(Find<MechSzaduzo>("To the compound")->isLoocked);
  EXPECT_FALSE(Find("Tube cover")->IsActiveSelf());
  // Leaving the room has to hide the pieces already fallen as well as stop more from appearing.
  after->OutOfRoom();
  RunFrames(2);
  EXPECT_FALSE(Find("Glitch props/Piece")->IsActiveSelf());
  // Started again after the mech has left. The four seconds match the time in which the rain had
  // to show its piece above, so a routine that kept running would be noticed.
  after->StartGlitchWorld();
  RunSeconds(4.0f);
  EXPECT_FALSE(Find("Glitch props/Piece")->IsActiveSelf())
      << "a later glitch routine stops the same way";
}

TEST_F(CompoundTest, AFlashRestartsTheColourCycleFromTheFirstColour) {
  Load(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  LerpingColors& light = *Find<LerpingColors>("Room light");
  const EnvironmentProperties& room = *Find<EnvironmentProperties>("Room light");
  light.StartLerpingColor();
  // Colours change once a second here: index 0 for the first second, index 1 until the second is
  // up, so 1.5 s falls in the middle of the second colour.
  RunSeconds(1.5f);
  EXPECT_EQ(light.IndexColor(), 1);
  // For its half second the flash suspends the cycle and turns the near horizon black.
  light.StartLightningRoom(0.5f);
  RunFrames(2);
  EXPECT_FALSE(light.IsCycling());
  EXPECT_EQ(room.nearHorizonColor, Color::Black());
  RunSeconds(0.6f);
  EXPECT_TRUE(light.IsCycling());
  // The cycle was at index 1 when the flash came, so 0 shows a restart and not a resumption.
  EXPECT_EQ(light.IndexColor(), 0);
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

using DistrictSceneTest = PlayerTest;

// Checks the wiring of the level itself: no test code sets a milestone, fills quest data or calls
// Initialize here, so what is armed after half a second was armed by the scene.
TEST_F(DistrictSceneTest, TheDistrictArmsTheCompoundTheShopAndTheCitizens) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  const Ref<RLDZodidaCompoundController> compound = FindInScenes<RLDZodidaCompoundController>();
  ASSERT_TRUE(compound);
  EXPECT_EQ(compound->CurrMilestone(), RLDZodidaCompoundController::ZodidaMileStone::MeetingZodida);
  EXPECT_TRUE(compound->QuestlineController()) << "the quest controller initialised it";
  EXPECT_TRUE(Find("Bathside")->IsActiveSelf()) << "the meeting is armed";
  EXPECT_TRUE(Find("Bouncer blocker")->IsActiveSelf());
  EXPECT_TRUE(Find("Gate sign")->IsActiveSelf()) << "the bouncers keep the gate";
  const Ref<PawnShopController> shop = FindInScenes<PawnShopController>();
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->DisplayObjects().size(), 3u);
  // The shop still needs two turn-ins for its next goal, while it shows three display objects and
  // must know a sequence for each of the three reward keys below.
  EXPECT_EQ(shop->TurnInsForNextGoal(), 2);
  for (const char* key : {"feather", "canofcoins", "pizzatopping"}) {
    EXPECT_TRUE(shop->TurnInSequenceFor(key)) << key;
  }
}

// In the district's own bath: the brush rubbed fast beside Zodida scrubs her, and thrown at her
// with a load of goo it splashes the load over her.
TEST_F(DistrictSceneTest, TheBrushRubbedBesideZodidaScrubsHerAndALoadedOneSplashes) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  MeetingZodidaSequence& meeting = *FindInScenes<MeetingZodidaSequence>();
  ASSERT_TRUE(meeting.TryStartSequence(true));
  // Waits for a talk that allows whispers, the part of the meeting in which the brush is handed
  // over.
  ASSERT_TRUE(RunUntil(
      [&] { return meeting.ActiveZodidaConvo() && meeting.ActiveZodidaConvo()->CanAsmr; }, 40.0f));
  const Ref<ZodidaControllerCompound> zodida = FindInScenes<ZodidaControllerCompound>();
  ZodidaBrush& brush = *FindInScenes<ZodidaBrush>();
  const Vec3 goal = Find("Loofa goal")->GetTransform()->GetPosition();
  ASSERT_TRUE(
      RunUntil([&] { return IsNear(brush.GetTransform()->GetPosition(), goal, 0.01f); }, 40.0f))
      << "she hands the brush over";
  RunSeconds(0.2f);
  RigidBody& body = *brush.Body();
  // Without gravity the brush stays at the height it is given, so the rubbing and the throws below
  // depend on the set velocities alone.
  body.SetUseGravity(false);
  const Vec3 beside = zodida->GetTransform()->GetPosition() + Vec3(0, 1.0f, -0.55f);
  // Beside her but at rest: nearness without motion must not count as scrubbing.
  body.SetPosition(beside);
  RunFrames(2);
  EXPECT_NE(brush.CurrentState(), ZodidaBrush::ScrubState::Scrubbing);

  // Back and forth at 2 m/s beside her.
  const auto rub = [&](float seconds, float speed) {
    for (float t = 0.0f; t < seconds; t += Time::Delta()) {
      // Reverses every 0.2 s. The offset of 0.1 makes the first stroke half as long, so the brush
      // swings about its starting point: at 2 m/s it goes 0.2 one way, then 0.4 back, and stays
      // within 0.2 of where it began.
      const float side = std::fmod(t + 0.1f, 0.4f) < 0.2f ? 1.0f : -1.0f;
      // Set anew each frame, so that contact with her body cannot slow the stroke below the speed
      // under test.
      body.SetVelocity(Vec3(side * speed, 0, 0));
      RunFrames(1);
    }
  };
  // Scrubbing needs a second of fast rubbing. 0.6 s is too little, and the same again makes 1.2 s.
  rub(0.6f, 2.0f);
  EXPECT_TRUE(brush.IsCloseToZodida());
  EXPECT_NE(brush.CurrentState(), ZodidaBrush::ScrubState::Scrubbing) << "not for a second yet";
  rub(0.6f, 2.0f);
  EXPECT_EQ(brush.CurrentState(), ZodidaBrush::ScrubState::Scrubbing);
  // Slow strokes for longer than a second: the brush is still beside her, but the state must fall
  // back.
  rub(1.2f, 0.5f);
  EXPECT_NE(brush.CurrentState(), ZodidaBrush::ScrubState::Scrubbing) << "too slow to scrub";

  // Loaded with goo and thrown at her: tossed gently, it only bumps her; thrown hard, it splashes.
  const Ref<GooTubSrcub> load = brush.TubGoo();
  ASSERT_TRUE(load);
  // This call loads the brush; HasBlobNow, used below, reads whether the load is still there.
  load->HasBlob(true);
  const ZodidaGooSpawner& pool = *FindInScenes<ZodidaGooSpawner>();
  const size_t before = pool.ActiveGoo().size();
  const Vec3 at = zodida->GetTransform()->GetPosition() + Vec3(0, 1.0f, 0);
  // Throws the brush at her from 1 m away and returns whether the load has left it within half a
  // second. At 3 m/s the metre takes about 0.33 s and at 6 m/s about 0.17 s, so both throws have
  // time to arrive and the speed of the impact makes the difference.
  const auto toss = [&](float speed) {
    body.SetPosition(at + Vec3(0, 0, -1.0f));
    body.SetVelocity(Vec3(0, 0, speed));
    return RunUntil([&] { return !load->HasBlobNow(); }, 0.5f);
  };
  EXPECT_FALSE(toss(3.0f)) << "a bump keeps the load";
  EXPECT_EQ(pool.ActiveGoo().size(), before);
  EXPECT_TRUE(toss(6.0f)) << "the load splashes";
  // One more than before the throws, and the gentle one had added nothing.
  EXPECT_EQ(pool.ActiveGoo().size(), before + 1) << "one blob lands on her";
}

// The district's compound, walked into at full speed: the terrace before the bath is too high to
// step onto, and the staircase, folded up with its blocker across its top, stops the mech at its
// foot; once it has swung down the mech climbs it to the terrace.
TEST_F(DistrictSceneTest, OnlyTheDroppedStairsTakeTheMechUpToTheBath) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  ZodidaCompoundStairs& stairs = *FindInScenes<ZodidaCompoundStairs>();
  ASSERT_FALSE(stairs.IsDropped());
  const Vec3 foot = stairs.GetTransform()->GetPosition();
  const auto mech = [] { return Mech().GetRootPosition(); };
  // Sets the mech down on the ground 5 short of the stairs' foot, facing along z, and pushes the
  // throttle lever to its full-speed angle for four seconds. The caller chooses the lane through
  // x.
  const auto walkFrom = [&](float x) {
    Switch().TeleportMechAndBody(Vec3(x, 0, foot.z - 5.0f), Quat::Identity(),
                                 SpawnConfig::DataBodyInMech);
    AnalogMechThrottle& throttle = *Mech().controlCenter->Throttle;
    throttle.ResetLever(throttle.MaxSpeedAngle);
    RunSeconds(4.0f);
  };
  const float terrace = foot.z + 2.0f;  // where the top step ends
  const Transform& firstStep = *Find("Step 1")->GetTransform();
  // The step that lies lowest once the flight is down hangs above 3 while it is folded.
  EXPECT_GT(firstStep.GetPosition().y, 3.0f) << "folded up";

  // Four to the side, so the mech misses the stairs and meets the face of the terrace.
  walkFrom(foot.x + 4.0f);
  EXPECT_LT(mech().z, terrace) << "beside the stairs the terrace stops it";
  EXPECT_LT(mech().y, 0.1f);

  walkFrom(foot.x);
  // Half a unit stricter than beside the stairs, because the folded flight and its blocker stand
  // in front of the terrace's edge.
  EXPECT_LT(mech().z, terrace - 0.5f) << "the folded stairs stop it";
  EXPECT_LT(mech().y, 0.1f);

  // Brings the mech back from the folded stairs, so that the flight does not swing down onto it.
  Switch().TeleportMechAndBody(Vec3(foot.x, 0, foot.z - 5.0f), Quat::Identity(),
                               SpawnConfig::DataBodyInMech);
  stairs.DropStairs();
  // The blocker goes at once, while the steps need their swing, for which 1.2 s are allowed.
  EXPECT_FALSE(Find("Stairs blocker")->IsActiveSelf());
  RunSeconds(1.2f);
  // The same first step as above, now 0.125 over the ground and 1.5 in front of the foot.
  EXPECT_TRUE(IsNear(firstStep.GetPosition(), foot + Vec3(0, 0.125f, -1.5f), 0.01f))
      << "swung down to the ground";
  AnalogMechThrottle& throttle = *Mech().controlCenter->Throttle;
  throttle.ResetLever(throttle.MaxSpeedAngle);
  // Past the edge by 0.5 shows that the mech is up and standing on the terrace, whose height is
  // checked next.
  ASSERT_TRUE(RunUntil([&] { return mech().z > terrace + 0.5f; }, 4.0f)) << "up the stairs";
  EXPECT_NEAR(mech().y, 1.0f, 0.05f) << "on the terrace";
}

/// As a player did by hand: in through the gate's east end and straight at the stairs' sign, which
/// takes the mech up the dropped flight onto the terrace, where the sign over the terrace's face
/// beside the flight led it into the corner between the flight and the face, and it stuck there.
TEST_F(DistrictSceneTest, WalkingAtTheStairsSignClimbsTheStairs) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  const Transform& compound = *Find("Zodida's compound")->GetTransform();
  // Dropped directly, so that the walk does not depend on the gloops' welcome.
  Find<ZodidaCompoundStairs>("Stairs")->DropStairs();
  const Vec3 start = compound.TransformPoint(Vec3(5, 0, 2));
  const Vec3 sign = Find("Stairs sign")->GetTransform()->GetPosition();
  // The direction to the sign is flattened to the horizontal, or the mech would be tilted up
  // towards a sign that hangs above it.
  Switch().TeleportMechAndBody(start, Quat::LookRotation((sign - start).WithY(0.0f), Vec3::Up()),
                               SpawnConfig::DataBodyInMech);
  AnalogMechThrottle& throttle = *Mech().controlCenter->Throttle;
  throttle.ResetLever(throttle.MaxSpeedAngle);
  // 10.5 in the compound's own coordinates, turned into a world z to compare with the mech's root
  // position.
  const float terrace = compound.TransformPoint(Vec3(0, 0, 10.5f)).z;
  EXPECT_TRUE(RunUntil([&] { return Mech().GetRootPosition().z > terrace; }, 8.0f))
      << "the mech stands at x " << Mech().GetRootPosition().x << ", z "
      << Mech().GetRootPosition().z;
  EXPECT_NEAR(Mech().GetRootPosition().y, 1.0f, 0.1f) << "on the terrace";
}

/// As a player did by hand: up to the gate, where the bouncers start to talk, then on along the
/// east wall past the end of their line while they still talk, and into the compound as far as the
/// folded stairs, where the player waits. The gloops welcome the mech once the bouncers are done,
/// and the stairs come down for it where it stands.
TEST_F(DistrictSceneTest,
       AMechThatSlipsInAlongTheWallWhileTheBouncersTalkIsWelcomedAndTheStairsDrop) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  const Transform& compound = *Find("Zodida's compound")->GetTransform();
  // Takes places in the compound's own coordinates, so the steps below hold wherever the level
  // puts it.
  const auto moveMech = [&](Vec3 local) {
    Switch().TeleportMechAndBody(compound.TransformPoint(local), Quat::Identity(),
                                 SpawnConfig::DataBodyInMech);
  };
  const Ref<BouncerSequence> talk = Find<BouncerSequence>("Bouncer talk 1");
  const Ref<GloopsWelcomeSequence> welcome = Find<GloopsWelcomeSequence>("Welcome");
  ZodidaCompoundStairs& stairs = *Find<ZodidaCompoundStairs>("Stairs");
  // Nothing else plays at the gate, as after the arena's contest.
  if (const Ref<VPScriptedSequence> playing = VPStageManager::Find()->playingSequence) {
    // A sequence still on the stage would keep the bouncers' talk from starting.
    playing->AbortSequence();
  }
  moveMech(Vec3(0, 0, -9));
  ASSERT_TRUE(RunUntil([&] { return talk->playbackState == State::Playing; }, 2.0f));

  // In three steps along the wall at x 7, with a second at each, so that the triggers on the way
  // see the mech pass as they would a walking one.
  for (const Vec3 step : {Vec3(7, 0, -6), Vec3(7, 0, -3), Vec3(7, 0, 0)}) {
    moveMech(step);
    RunSeconds(1.0f);
  }
  EXPECT_EQ(welcome->playbackState, State::NotPlaying) << "not while the bouncers talk";
  // The place before the folded stairs. The mech is not moved again, so both the welcome and the
  // dropping of the stairs must come to a mech that stands still.
  moveMech(Vec3(5, 0, 8.5f));
  ASSERT_TRUE(RunUntil([&] { return welcome->playbackState == State::Playing; }, 15.0f))
      << "once the bouncers are done";
  EXPECT_TRUE(RunUntil([&] { return stairs.IsDropped(); }, 30.0f));
}

/// Nor does a jump beside the folded stairs take the mech up onto the terrace, past the welcome.
TEST_F(DistrictSceneTest, BesideTheFoldedStairsAJumpingMechStaysBelowTheTerrace) {
  // The mech is driven by keys here, so the test needs the flat-screen controls and a player who
  // possesses the mech.
  UseFlatScreen();
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  const Transform& compound = *Find("Zodida's compound")->GetTransform();
  Switch().TeleportMechAndBody(compound.TransformPoint(Vec3(4.5f, 0, 7)), Quat::Identity(),
                               SpawnConfig::PossessingMech);
  RunSeconds(0.5f);
  // In another body mode the keys would not move the mech, and the limits at the end would hold
  // without a jump having been tried.
  ASSERT_EQ(Switch().GetBodyMode(), BodyMode::Mech);
  Input::Feed::SetKey(Key::W, true);
  // Each jump held as long as a jump lasts, which lifts the mech highest.
  for (int jump = 0; jump < 4; ++jump) {
    // W stays down the whole time, so each jump presses towards the terrace. The half second after
    // the release lets the mech land before the next.
    Input::Feed::SetKey(Key::Space, true);
    RunSeconds(1.0f);
    Input::Feed::SetKey(Key::Space, false);
    RunSeconds(0.5f);
  }
  Input::Feed::SetKey(Key::W, false);
  // Time to come down and stand, so that the height read next is not that of a mech in the air.
  RunSeconds(1.0f);
  const Vec3 mech = compound.InverseTransformPoint(Mech().GetRootPosition());
  // Measured in the compound's own coordinates, where the test at the stairs' sign counts a mech
  // as being on the terrace from z 10.5 and at a height of 1.
  EXPECT_LT(mech.z, 10.0f) << "in front of the terrace";
  EXPECT_LT(mech.y, 0.2f);
}

/// As a player did by hand: from the top of the stairs the mech walks on past Zodida's tub, and
/// stays in her court, where it walked out of the compound at the court's open back.
TEST_F(DistrictSceneTest, AMechWalkingOnPastTheTubStaysInZodidasCourt) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  const Transform& compound = *Find("Zodida's compound")->GetTransform();
  // Once along each side of the tub. The walk starts at height 1, on the terrace itself, so it
  // does not need the stairs.
  for (const float x : {4.0f, -4.0f}) {
    Switch().TeleportMechAndBody(compound.TransformPoint(Vec3(x, 1.0f, 11.0f)), Quat::Identity(),
                                 SpawnConfig::DataBodyInMech);
    AnalogMechThrottle& throttle = *Mech().controlCenter->Throttle;
    throttle.ResetLever(throttle.MaxSpeedAngle);
    RunSeconds(10.0f);
    const Vec3 mech = compound.InverseTransformPoint(Mech().GetRootPosition());
    // Ten seconds at full throttle are meant to take the mech to the court's back; these limits on
    // depth and width say that it is still inside.
    EXPECT_LT(mech.z, 27.5f) << "walked past the tub at " << x;
    EXPECT_LT(Math::Abs(mech.x), 8.0f) << x;
    // The lever goes back to its default before the next lane, so that the second walk does not
    // begin with the throttle already open.
    throttle.ResetLever();
  }
}

// A player who sits by the tub and never takes the brush: the talk runs out, and the mech is set
// down beside the open tube, whose mouth is drawn there and takes it in.
TEST_F(DistrictSceneTest, AMeetingLeftUnscrubbedEndsBesideTheTubesDrawnMouth) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  MeetingZodidaSequence& meeting = *FindInScenes<MeetingZodidaSequence>();
  ASSERT_TRUE(meeting.TryStartSequence(true));
  // Nobody touches the brush, so the talk has to run its full length; hence the long limit of 180
  // s.
  ASSERT_TRUE(RunUntil([&] { return meeting.playbackState == State::FinishedSuccess; }, 180.0f));
  EXPECT_FALSE(Find<RLDTubeEntrance>("Tube entrance")->IsLocked());

  MechSzaduzo& tube = *Find<MechSzaduzo>("Tube out");
  ASSERT_TRUE(tube.GetSceneObject()->IsActiveInHierarchy());
  const Vec3 mech = Mech().GetRootPosition();
  int drawnNearby = 0;
  for (const Ref<MeshRenderer>& rim : Find("Tube out/Mouth")->FindAllInChildren<MeshRenderer>()) {
    // A renderer is drawn if its own switch is on and its object is active in the hierarchy, so
    // both are asked. The distance limit then leaves out parts of the mouth that stand away from
    // where the mech was set down.
    if (rim->IsEnabled() && rim->GetSceneObject()->IsActiveInHierarchy() &&
        Distance(rim->GetTransform()->GetPosition(), mech) < 4.0f) {
      ++drawnNearby;
    }
  }
  EXPECT_EQ(drawnNearby, 3) << "the mouth's rim stands where the mech is set down";

  const Vec3 way = Find("Tube out/Entrance")->GetTransform()->GetPosition();
  // Takes the entrance's x and z but keeps the mech's height, so that the mech is moved sideways
  // and not lifted or sunk.
  Switch().TeleportMechAndBody(Vec3(way.x, mech.y, way.z), Quat::Identity(),
                               SpawnConfig::DataBodyInMech);
  // A progress above 0 means that the mech is being carried along the tube.
  EXPECT_TRUE(RunUntil([&] { return tube.currentT > 0.0f; }, 3.0f)) << "the open tube takes it in";
}

TEST_F(DistrictSceneTest, VaviraStrikesEachPoseAndTheMuseumHoldsItsFights) {
  BootToLevel("scenes/SCN_District");
  RunSeconds(0.5f);
  using Pose = VaviraContoller::VaviraState;
  VaviraContoller& vavira = *Find<VaviraContoller>("Desk/Vavira");
  Animator& body = *Find<Animator>("Desk/Vavira/Pivot");
  // Pairs a pose with the name of the animator state that shows it. The two differ in places, such
  // as ReadingScreen with Reading and RertunType with Typing, so the names cannot be derived from
  // the poses.
  struct Case {
    Pose pose;
    const char* state;
  };
  // The one-off poses settle back to her idle stance; the last ones are held.
  for (const Case& c : {Case{Pose::PointExit, "PointExit"}, Case{Pose::PointNumber, "PointNumber"},
                        Case{Pose::Annoyed, "Annoyed"}, Case{Pose::Shoo, "Shoo"},
                        Case{Pose::ReadingScreen, "Reading"}, Case{Pose::CockHead, "CocksHead"},
                        Case{Pose::RertunType, "Typing"}, Case{Pose::Idle, "Idle"}}) {
    vavira.SetAnimation(c.pose);
    // Long enough for the animator to enter the state, and short enough that a one-off pose has
    // not yet settled back.
    RunSeconds(0.3f);
    EXPECT_TRUE(body.GetCurrentState().HasName(NameHash(c.state))) << c.state;
    EXPECT_EQ(vavira.GetCurrState(), c.pose);
  }
  // Struck again from Idle, the last pose of the loop, and given two seconds to end by itself.
  vavira.SetAnimation(Pose::Shoo);
  RunSeconds(2.0f);
  EXPECT_TRUE(body.GetCurrentState().HasName(NameHash("Idle"))) << "a shoo ends";

  const Ref<MuseumDirectorWindowController> windows =
      FindInScenes<MuseumDirectorWindowController>();
  ASSERT_TRUE(windows);
  EXPECT_EQ(windows->_windowPositions.size(), 3u);
  // The two larvae groups must be empty until they are asked to spawn, and then hold 3 and 4
  // enemies.
  for (const auto& [group, count] :
       {std::pair{"Museum larvae 0", 3u}, std::pair{"Museum larvae 1", 4u}}) {
    EnemyEncounterGroup& fight = *Find<EnemyEncounterGroup>(group);
    EXPECT_TRUE(fight.GetEnemies().empty()) << group << " waits for the battle";
    fight.EnableAndSpawn();
    RunSeconds(1.0f);
    EXPECT_EQ(fight.GetEnemies().size(), count) << group;
  }
  // The turret group has its one enemy without a call to EnableAndSpawn.
  EXPECT_EQ(Find<EnemyEncounterGroup>("Museum turrets")->GetEnemies().size(), 1u);
}

}  // namespace
}  // namespace vp
