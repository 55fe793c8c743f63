/*
 * Checks the spa hub against its save record: which checkpoint is kept, when it reaches the disk,
 * and what a load makes of it in the scene. All but the last test start with BootSpa, which builds
 * a small scene from kSpa and runs the save's load; the last loads a story milestone. Record edits
 * go through the active save in memory, and a change is marked dirty there before the load that is
 * to read it. A test that looks for a write deletes slot 0's files first and then asks whether
 * they are back.
 */
#include <filesystem>

#include "game/chapters/spa/derud/derud_spa_brain.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_manager.h"
#include "game/chapters/spa/hub/spa_save_progressor.h"
#include "game/chapters/spa/steam/steam_room_sequences.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/save/save_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Sequence = SpaLevelController::Sequence;
using Ability = VPGameData::AbilitiesSaveData::Ability;
using State = VPScriptedSequence::PlaybackState;

// The hub with a spawn point per checkpoint, the objects it switches, Derud's brain and the steam
// rooms' talk; "Progress" moves the checkpoint to the climbing wall.
constexpr char kSpa[] = R"(
  {"name": "Spa saves", "components": {"SpaSaveManager": {}}},
  {"name": "Spa hub", "components": {"SpaLevelController": {
    "saveManager": "../Spa saves", "_derudSpaBrain": "../Derud", "rezovudovASMR": "../ASMR voice",
    "dieBarks": "@dialogue/spa#spa_die_barks", "respawnBarks": "@dialogue/spa#spa_respawn_barks",
    "_asmrSpawnPoint": "../Spawns/asmr", "_steamroomSpawnPoint": "../Spawns/steamroom",
    "_lockersSpawnPoint": "../Spawns/lockers", "_derudSpawnPoint": "../Spawns/derud",
    "_scrunchSpawnPoint": "../Spawns/scrunch", "_climbingSpawnPoint": "../Spawns/climbing",
    "_yogaSpawnPoint": "../Spawns/yoga", "_meditationSpawnPoint": "../Spawns/meditation",
    "_stadiumSpawnPoint": "../Spawns/stadium", "_batteryHallwaySpawnPoint": "../Spawns/batteryHallway",
    "_bossSpawnPoint": "../Spawns/boss", "_uploadSpawnPoint": "../Spawns/upload",
    "_steamroomASMRTriggerRoot": "../Steam room triggers", "_bossFightTrigger": "../Boss trigger",
    "_uploadTrigger": "../Upload trigger", "fightSequenceTriggers": "../Fight triggers",
    "escapeSequenceTrigger": "../Escape trigger", "steamroomStartSequence": "../Steam rooms"}}},
  {"name": "Spa Daverud", "template": "@templates/npc/daverud", "position": [-40, 0, 40]},
  {"name": "Derud", "components": {"DerudSpaBrain": {}}},
  {"name": "ASMR voice", "template": "@templates/npc/character", "position": [40, 0, 40],
   "components": {"VPNpc": {"identity": "RezovudovASMR"}}},
  {"name": "Steam room triggers", "active": false},
  {"name": "Boss trigger"},
  {"name": "Upload trigger", "active": false},
  {"name": "Fight triggers", "active": false},
  {"name": "Escape trigger"},
  {"name": "Steam rooms", "components": {"SteamRoomSequences": {
    "cb_HSWW_SteamRoom1": "@dialogue/spa#cb_HSWW_SteamRoom1",
    "cb_HSWW_SteamRoom2": "@dialogue/spa#cb_HSWW_SteamRoom2",
    "cb_HSWW_PoolSequence": "@dialogue/spa#cb_HSWW_PoolSequence"}}},
  {"name": "Progress", "components": {"SpaSaveProgressor": {"NewActiveSequence": "climbing"}}},
  {"name": "Spawns", "children": [
    {"name": "asmr", "position": [0, 0, 0], "components": {"VPSpawnPoint": {}}},
    {"name": "steamroom", "position": [0, 0, 10], "components": {"VPSpawnPoint": {}}},
    {"name": "lockers", "position": [0, 0, 20], "components": {"VPSpawnPoint": {}}},
    {"name": "derud", "position": [0, 0, 30], "components": {"VPSpawnPoint": {}}},
    {"name": "scrunch", "position": [0, 0, 50], "components": {"VPSpawnPoint": {}}},
    {"name": "climbing", "position": [0, 0, 60], "components": {"VPSpawnPoint": {}}},
    {"name": "yoga", "position": [0, 0, 70], "components": {"VPSpawnPoint": {}}},
    {"name": "meditation", "position": [0, 0, 80], "components": {"VPSpawnPoint": {}}},
    {"name": "batteryHallway", "position": [0, 0, 81], "components": {"VPSpawnPoint": {}}},
    {"name": "stadium", "position": [0, 0, 90], "components": {"VPSpawnPoint": {}}},
    {"name": "boss", "position": [0, 0, 100], "components": {"VPSpawnPoint": {}}},
    {"name": "upload", "position": [0, 0, 110], "components": {"VPSpawnPoint": {}}}]})";

// Holds only static helpers and no state of its own: what a test changes lives in the scene, the
// active save and the slot's files.
class SpaHubTest : public PlayerTest {
 protected:
  /// The spa with this checkpoint in its record, its save restored as a scene load does it.
  static void BootSpa(Sequence saved = Sequence::asmr, bool hotYoga = false) {
    BootWith(kSpa);
    // With the default arguments the record is left untouched, so a plain BootSpa() loads what a
    // fresh boot holds, which the tests take to be asmr.
    if (saved != Sequence::asmr || hotYoga) {
      const auto stored = SpaSaveData::Restore(*GameDataManager::ActiveSave);
      stored->activeSequence = saved;
      stored->hotYogaMainSequenceCompleted = hotYoga;
      stored->MarkDirty(*GameDataManager::ActiveSave);
    }
    // RunToEnd drives the load to its finish, and the two frames after it let the scene act on the
    // restored record before a test looks at it.
    ASSERT_TRUE(RunToEnd(Saves().Load()));
    RunFrames(2);
  }
  static SpaSaveManager& Saves() { return *Find<SpaSaveManager>("Spa saves"); }
  static SpaLevelController& Hub() { return *SpaLevelController::i; }

  /// The spa's record as the slot's files hold it, read afresh.
  static std::shared_ptr<SpaSaveData> OnDisk() {
    // Goes to slot 0 and not to ActiveSave, so a checkpoint that changed only in memory does not
    // pass for a written one.
    return SpaSaveData::Restore(*SaveLoad::BaseSaveManager::Get(0));
  }
  static void DeleteSaveFiles() {
    // Removes the slot's whole directory; remove_all accepts one that is already gone, so a
    // repeated call does no harm.
    std::filesystem::remove_all(SaveLoad::SaveManager::GetDirectoryPath(0));
  }
  static bool SaveFilesExist() {
    return std::filesystem::exists(SaveLoad::SaveManager::GetDirectoryPath(0));
  }
  static std::string SpawnName() {
    // Each child of Spawns in kSpa carries a checkpoint's name, so the result can be compared with
    // EnumName of a Sequence.
    return VPSpawnManager::Instance->GetDefaultSpawn()->GetSceneObject()->GetName();
  }
};

// Moves from asmr to steamroom, repeats steamroom, goes on to climbing and then tries to go back
// to lockers, checking which steps are written and which are refused.
TEST_F(SpaHubTest, TheCheckpointMovesForwardOnlyAndIsWrittenAtOnce) {
  BootSpa();
  const Ref<SteamRoomSequences> steamRooms = Find<SteamRoomSequences>("Steam rooms");
  ASSERT_TRUE(Hub().IsInitialized());

  // With the files gone, a write by the next call would bring them back, so their absence shows
  // that it wrote nothing.
  DeleteSaveFiles();
  Hub().SetNewActiveSequence(Sequence::asmr);
  EXPECT_FALSE(SaveFilesExist()) << "the same checkpoint writes nothing";

  Hub().SetNewActiveSequence(Sequence::steamroom);
  EXPECT_EQ(OnDisk()->activeSequence, Sequence::steamroom);
  EXPECT_TRUE(Find("Steam room triggers")->IsActiveSelf());
  EXPECT_EQ(steamRooms->playbackState, State::Playing) << "force-started in the same call";

  // The talk is ended and the triggers are switched off by hand, so that the repeated steamroom
  // would show itself if it ran the step's effects again.
  DeleteSaveFiles();
  steamRooms->EndSteamRoomSequences();
  Find("Steam room triggers")->SetActive(false);
  Hub().SetNewActiveSequence(Sequence::steamroom);
  EXPECT_FALSE(SaveFilesExist());
  EXPECT_FALSE(Find("Steam room triggers")->IsActiveSelf()) << "a repeat switches nothing on";

  // The progressor takes its target from NewActiveSequence in kSpa, which is climbing, and goes
  // there straight from steamroom.
  Find<SpaSaveProgressor>("Progress")->ProgressSave();
  EXPECT_EQ(Hub().CurrentSaveDataSequence(), Sequence::climbing);
  EXPECT_EQ(OnDisk()->activeSequence, Sequence::climbing);

  DeleteSaveFiles();
  // Lockers lies before climbing, so the hub refuses it with one log message, keeps climbing in
  // the record and writes nothing.
  Hub().SetNewActiveSequence(Sequence::lockers);
  EXPECT_EQ(CountLogged("Should not regress save progress; did the player backtrack too much?"), 1);
  EXPECT_EQ(Hub().CurrentSaveDataSequence(), Sequence::climbing);
  EXPECT_FALSE(SaveFilesExist());

  EXPECT_EQ(Hub().CurrentSpawnPoint()->GetSceneObject()->GetName(), "asmr")
      << "the spawn chosen at load stays";
  EXPECT_EQ(SpawnName(), "asmr");
}

// Unlike the checkpoint, this flag is not compared with its old value: a fresh record already
// holds false, and setting false still brings the files back.
TEST_F(SpaHubTest, TheHotYogaFlagIsWrittenEvenWhenItDoesNotChange) {
  BootSpa();
  DeleteSaveFiles();
  Hub().SetHotYogaMainSequenceCompleted(false);
  ASSERT_TRUE(SaveFilesExist());
  Hub().SetHotYogaMainSequenceCompleted(true);
  EXPECT_TRUE(OnDisk()->hotYogaMainSequenceCompleted);
  EXPECT_TRUE(Hub().HotYogaMainSequenceCompleted());
}

// One boot serves all the cases, each loading over the state the one before it left. For upload,
// the load has to choose the spawn of that name, leave Derud's stage at iceCream, grant ScrunchBud
// and swap the boss trigger for the upload trigger.
TEST_F(SpaHubTest, LoadingACheckpointChoosesItsSpawnAndSwitchesTheScene) {
  // The checkpoint to load and what must hold afterwards. The boss trigger has no field of its
  // own, since it is expected to be the opposite of upload.
  struct Case {
    Sequence saved;
    DerudSpaBrain::Stage stage;
    bool scrunchBud;
    bool steamTriggers;
    bool upload;
  };
  using enum DerudSpaBrain::Stage;
  BootSpa();
  // Derud's brain starts at iceCream below, so that an untouched stage shows.
  for (const Case& c : {Case{Sequence::asmr, hiding, false, false, false},
                        Case{Sequence::steamroom, iceCream, false, true, false},
                        Case{Sequence::derud, hiding, false, false, false},
                        Case{Sequence::scrunch, end, false, false, false},
                        Case{Sequence::climbing, end, true, false, false},
                        Case{Sequence::boss, end, true, false, false},
                        Case{Sequence::upload, iceCream, true, false, true}}) {
    SCOPED_TRACE(EnumName(c.saved));
    // The objects are put back so that the load has something to change: in all seven cases the
    // fight triggers start off and must end on, and the escape trigger starts on and must end off.
    for (const char* trigger : {"Steam room triggers", "Upload trigger", "Fight triggers"}) {
      Find(trigger)->SetActive(false);
    }
    Find("Boss trigger")->SetActive(true);
    Find("Escape trigger")->SetActive(true);
    // An ability granted in one case would still be held in the next, as from climbing to boss,
    // and would hide a missing grant.
    VPGameData::ABILITIES->SetAbility(Ability::ScrunchBud, false);
    Find<DerudSpaBrain>("Derud")->stage = iceCream;
    const auto stored = SpaSaveData::Restore(*GameDataManager::ActiveSave);
    stored->activeSequence = c.saved;
    stored->MarkDirty(*GameDataManager::ActiveSave);
    ASSERT_TRUE(RunToEnd(Saves().Load()));
    RunFrames(2);
    EXPECT_EQ(SpawnName(), EnumName(c.saved));
    EXPECT_EQ(Find<DerudSpaBrain>("Derud")->stage, c.stage);
    EXPECT_EQ(VPGameData::ABILITIES->GetAbilityState(Ability::ScrunchBud), c.scrunchBud);
    EXPECT_EQ(Find("Steam room triggers")->IsActiveSelf(), c.steamTriggers);
    // Loading at steamroom switches the triggers on but does not start the talk, whereas
    // SetNewActiveSequence does both.
    EXPECT_NE(Find<SteamRoomSequences>("Steam rooms")->playbackState, State::Playing);
    EXPECT_EQ(Find("Upload trigger")->IsActiveSelf(), c.upload);
    EXPECT_EQ(Find("Boss trigger")->IsActiveSelf(), !c.upload);
    EXPECT_TRUE(Find("Fight triggers")->IsActiveSelf());
    EXPECT_FALSE(Find("Escape trigger")->IsActiveSelf());
  }
}

// A number that is no checkpoint is reported, and the spawn falls back to the highest checkpoint
// under it: 40 gives derud and 200 gives upload. Nothing lies under -3, so the first one, asmr, is
// taken.
TEST_F(SpaHubTest, ADamagedCheckpointSpawnsAtTheHighestOneBelowIt) {
  BootSpa();
  for (const auto& [stored, spawn] :
       {std::pair{40, "derud"}, std::pair{-3, "asmr"}, std::pair{200, "upload"}}) {
    SCOPED_TRACE(stored);
    // Has to be announced ahead of the load, which is where the message with the raw number is
    // raised.
    ExpectError(fmt::format("The spa record holds checkpoint {}, which is none", stored));
    Saves().GetData()->activeSequence = static_cast<Sequence>(stored);
    Saves().GetData()->MarkDirty(*GameDataManager::ActiveSave);
    ASSERT_TRUE(RunToEnd(Saves().Load()));
    EXPECT_EQ(SpawnName(), spawn);
  }
}

// Collects the name of each line spoken from the reset on, so both the order and the number of
// barks count.
TEST_F(SpaHubTest, ADeathPlaysOneDieBarkAndOneRespawnBark) {
  BootSpa();
  std::vector<std::string> spoken;
  VPDialogueSource::onAnyNpcSpeak.Add(ListenerOwner::Forever(), [&](DialogueInstancePtr line) {
    spoken.push_back(line->data->GetName());
  });
  VPSceneManager::ResetScene(false);
  ASSERT_TRUE(RunUntil([&] { return spoken.size() >= 2; }, 10.0f));
  // Two more seconds after the second line give a third one the chance to appear before the exact
  // comparison.
  RunSeconds(2.0f);
  EXPECT_EQ(spoken, (std::vector<std::string>{"spa_die_1", "spa_respawn_1"}));
}

// The talks share one current conversation: starting another replaces it, while playbackState
// stays at Playing through switches and silence until EndSteamRoomSequences.
TEST_F(SpaHubTest, TheSteamRoomTalkSwitchesByCuttingThePlayingConversation) {
  BootSpa();
  const Ref<SteamRoomSequences> steamRooms = Find<SteamRoomSequences>("Steam rooms");
  ASSERT_TRUE(steamRooms->TryStartSequence(true));
  RunSeconds(0.5f);
  steamRooms->StartSteamroomSequence2();
  RunSeconds(0.5f);
  // Kept aside because the getter returns the pool talk after the next start, while the check
  // below is about the talk it replaced.
  const BeatInstancePtr second = steamRooms->GetCurrentSteamRoomSequence();
  ASSERT_TRUE(second && second->IsActive());
  // No frame runs between this call and the check, so the cut has to happen inside the call.
  steamRooms->StartPoolSequence();
  EXPECT_FALSE(second->IsActive()) << "cut off";
  EXPECT_TRUE(
      RunUntil([&] { return !steamRooms->GetCurrentSteamRoomSequence()->IsActive(); }, 30.0f))
      << steamRooms->GetCurrentSteamRoomSequence()->ToString();
  EXPECT_FALSE(steamRooms->GetCurrentSteamRoomSequence()->IsActive());
  EXPECT_EQ(steamRooms->playbackState, State::Playing) << "silent until ended";
  // A talk that has run out can be started again, as the sequence around it has not finished.
  steamRooms->StartPoolSequence();
  RunSeconds(0.2f);
  EXPECT_TRUE(steamRooms->GetCurrentSteamRoomSequence()->IsActive());
  steamRooms->EndSteamRoomSequences();
  // The state changes within the call, whereas the conversation is looked at only two frames
  // later.
  EXPECT_EQ(steamRooms->playbackState, State::FinishedSuccess);
  RunFrames(2);
  EXPECT_FALSE(steamRooms->GetCurrentSteamRoomSequence()->IsActive());
}

TEST_F(SpaHubTest, TheWarehouseLoadedByTheStoryPutsTheMechAtTheSavedCheckpoint) {
  // The scene's root leaves the spawn to the hub, which chooses it from the record as the scene
  // loads, before the root becomes the level.
  BootWith();
  const auto stored = SpaSaveData::Restore(*GameDataManager::ActiveSave);
  // Saves().Load() is not called here: running the milestone has to restore the record, so the
  // checkpoint must be in the active save before Execute.
  stored->activeSequence = Sequence::climbing;
  stored->MarkDirty(*GameDataManager::ActiveSave);
  ASSERT_TRUE(RunToEnd(VPLoadMilestone(VPMilestone::_060_RezovudovWellness).Execute()));
  RunFrames(2);
  EXPECT_EQ(SpawnName(), "climbing");
  const Vec3 spawn = Find("Spawns/climbing")->GetTransform()->GetPosition();
  // The spawn's name alone would not show that the mech was moved, so its root must also lie
  // within one unit of the spawn point.
  EXPECT_LT(Distance(VPGlobals::GetMech()->GetRootPosition(), spawn), 1.0f);
}

}  // namespace
}  // namespace vp
