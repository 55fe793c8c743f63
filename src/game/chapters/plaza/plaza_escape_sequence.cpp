/*
 * Runs the mech's escape through a list of checkpointed segments, holding back turning and jumping
 * until they are unlocked and reminding the player of controls not yet touched. Enabling builds
 * the spawn table and the dialogue index, then resumes a checkpoint if SetLoadedData has stored
 * one. A new checkpoint moves currSegData, which the death, respawn and timer code read. Death
 * stops the running reminder and kill timer, and respawn starts the segment's timer again. Routine
 * handles and the current conversation beat are kept in fields so that one event can cut off what
 * another began.
 */
#include "game/chapters/plaza/plaza_escape_sequence.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/core/collections/random_choice.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/cockpit/mech_pulley_obj_behavior.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_doors.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/controls/pinball_plunger.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"

namespace vp {

namespace {

constexpr float kMusicFadeIn = 0.2f;   // seconds
constexpr float kMusicFadeOut = 1.0f;  // seconds

using Graphic = MechUI::TutorialGraphic;
// Shared by the enabling and disabling calls, so a graphic is taken off the same side it was put
// on.
constexpr VPInput::Hand kDisplaySide = VPInput::Hand::right;

// A missing NPC gives a null source, which spares callers a test of their own.
Ref<VPDialogueSource> SourceOf(const Ref<VPNpc>& npc) {
  return npc ? npc->dialogueSource : nullptr;
}

bool IsTalking(const Ref<VPNpc>& npc) {
  const Ref<VPDialogueSource> source = SourceOf(npc);
  return source && source->IsPlaying();
}

bool IsActive(const BeatInstancePtr& beat) { return beat && beat->IsActive(); }

Ref<VPPlayer> PlayerIfAny() {
  // Used while enabling and disabling, so GetPlayer is asked only when the player globals exist.
  // Callers have to accept null.
  return VPGlobals::GetPlayerGlobals() ? VPGlobals::GetPlayer() : nullptr;
}

Ref<AnalogMechThrottle> Throttle() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->controlCenter ? mech->controlCenter->Throttle : nullptr;
}

bool MechIsBoosting() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->locomotion && mech->locomotion->IsBoosting();
}

void PreloadClip(const Ref<VPDialogueData>& line) {
  // The returned samples are dropped; the call is made to have the audio fetched before the line
  // is first played.
  if (line && line->GetClip()) line->GetClip()->GetSamples();
}

}  // namespace

VP_DESCRIBE(PlazaEscapeSequence::LevelSegmentData) {
  VP_FIELDS(isTimed, timeTilKill, DeathCountLimit, OnDeathCountLimitReached, OnSkippedToSegment,
            OnSkippedToSegmentBranch);
}

VP_DESCRIBE(PlazaEscapeSequence::EscapeDialogue) {
  VP_FIELDS(name, DialogueEvents, DialogueBeats, ConsumeOnPlay, LoopClips, PlayImmediately,
            RandomizeOrder);
}

VP_DESCRIBE(PlazaEscapeSequence, VPScriptedSequence) {
  VP_FIELDS(allowTurning, allowJumping, music, OnDeathDialogueName, OnRespawnDialogueName,
            OnCheckpointRegressionDialogueName, LevelWideRespawnDG, SegmentData,
            ThrottleReminderKey, ThrottleReminderInitialWaitDur, ThrottleReminderSubsequentWaitDur,
            PulleyReminderKey, PulleyReminderInitialWaitDur, PulleyReminderSubsequentWaitDur,
            JumpReminderKey, JumpReminderInitialWaitDur, JumpReminderSubsequentWaitDur,
            finalGooTube, BoostTutorialDataEaterDeathDelay, DelayBeforeTutorial, BoostRaceDataeater,
            BoostPushThrottle, BoostPressTrigger, BoostPressTriggerSuccess, DeathOneCB, DeathTwoCB);
  VP_FIELD_AS("Dialogue", Dialogue);
  VP_OPERATIONS(SetLoadedData, PlayDialogue, UnlockTurning, UnlockJump, OnDeath, OnRespawn,
                OnNewCheckpointReached, OnCheckpointRegression, TrySkipToNextSegment,
                ResetDeathCount, SetDeathDialogueName, SetRespawnDialogueName,
                SetOnCheckpointRegressionDialogueName, StartBoostTutorial, DataEaterHitTube,
                PlayerGotInFinalTube, PlayOneOffDialog, PlayOneOffConversationBeat);
  VP_READOUT("currentDeathCount", self.currentDeathCount);
  VP_READOUT("currSegData", self.currSegData);
  VP_READOUT("allowTurning", self.allowTurning);
  VP_READOUT("allowJumping", self.allowJumping);
}

// --- Escape dialogue ---

void PlazaEscapeSequence::EscapeDialogue::Reset() {
  // Clips are fetched on the first Reset only. Later ones, which come with each enabling of the
  // sequence, just rewind and reshuffle.
  if (!initialized) {
    initialized = true;
    for (const Ref<VPDialogueData>& line : DialogueEvents) PreloadClip(line);
    for (const Ref<VPConversationBeatData>& beat : DialogueBeats) {
      if (!beat) continue;
      for (const VPConversationBeatData::Channel& channel : beat->channelConfigs) {
        for (const auto& clip : channel.clips) PreloadClip(clip.dialogue);
      }
    }
  }
  // Play counts up before it uses the index, so -1 makes entry 0 the first to play.
  lastPlayedIndex = -1;
  // A single beat is enough to make this entry play beats, and its DialogueEvents are then left
  // unplayed.
  usesDialogueBeats = !DialogueBeats.empty();
  if (!RandomizeOrder) return;
  if (usesDialogueBeats) {
    ZoExtensions::Shuffle(DialogueBeats);
  } else {
    ZoExtensions::Shuffle(DialogueEvents);
  }
}

bool PlazaEscapeSequence::EscapeDialogue::CanPlay() const {
  // One without entries has nothing to play, looping or not.
  if (Count() == 0) return false;
  // With ConsumeOnPlay and three entries, the index goes from -1 to 2, and 2 < 2 then ends it.
  // Without ConsumeOnPlay the entry can be played without end. The cast matters: compared as
  // unsigned, -1 would be larger than any count.
  return lastPlayedIndex < static_cast<int>(Count()) - 1 || !ConsumeOnPlay;
}

// Callers ask CanPlay first, because this turns away an empty list but does not test for one that
// is used up.
void PlazaEscapeSequence::EscapeDialogue::Play() {
  if (Count() == 0) {
    Log::Warning("Escape dialogue {} has nothing to play", name);
    return;
  }
  // Counted before playing, so a line whose speaker cannot be found is still used up.
  ++lastPlayedIndex;
  const size_t index = static_cast<size_t>(lastPlayedIndex);
  if (usesDialogueBeats) {
    // The parent holds one current beat for all its dialogue entries, so a new beat first ends the
    // one still running.
    if (IsActive(parent->currentConversationBeatInstance)) {
      parent->currentConversationBeatInstance->Stop();
    }
    parent->currentConversationBeatInstance = DialogueBeats[index]->Play(parent);
  } else {
    PlayLine(DialogueEvents[index]);
  }
  // With three entries, a looping list goes back to -1 and plays entry 0 next, while the other
  // kind goes back to 1 and plays entry 2 again. A list of one lands on -1 either way.
  if (!ConsumeOnPlay && lastPlayedIndex >= static_cast<int>(Count()) - 1) {
    // The last entry repeats unless the list loops.
    lastPlayedIndex = LoopClips ? -1 : static_cast<int>(Count()) - 2;
  }
}

void PlazaEscapeSequence::EscapeDialogue::PlayLine(const Ref<VPDialogueData>& line) {
  const Ref<VPDialogueSource> source = VPDialogueSource::OfCharacter(line->character);
  if (!source) {
    Log::Warning("Couldn't find NPC for dialogue event {}", line->GetName());
    return;
  }
  // An immediate line also ends the running conversation beat. A queued one leaves the beat alone
  // and waits its turn at the speaker.
  if (PlayImmediately) {
    if (IsActive(parent->currentConversationBeatInstance)) {
      parent->currentConversationBeatInstance->Stop();
    }
    source->PlayDialogueImmediately(line, nullptr, true);
  } else {
    source->QueueDialogue(line);
  }
}

// --- Set-up ---

void PlazaEscapeSequence::SetLoadedData(int index, int branch) {
  startingIndex = index;
  startingBranch = branch;
  // Segment 0 is where the chase begins anyway, so it asks for no load, whatever the branch. The
  // flag is read in WhenEnabled, so a call made after that takes effect at the next enabling.
  shouldLoadOnEnable = index > 0;
}

void PlazaEscapeSequence::WhenWoken() {
  if (const Ref<VPStageManager> stage = VPStageManager::Find()) {
    stage->StartSequenceFromSceneInstance(this);
  }
  VPDirectory::GetReference(NpcIdentity::Daverud, Daverud);
}

void PlazaEscapeSequence::WhenEnabled() {
  // The root comes first because RegisterSpawnPoints searches below it.
  mySceneRoot = ZoExtensions::GetSceneRoot(*this);
  // Created once and kept through later enablings; OnDeath moves it to where the player should
  // come back.
  if (!cachePlayerPos) {
    cachePlayerPos = SceneObject::Create("Cached Player Pos", GetTransform())->GetTransform();
  }
  RegisterSpawnPoints();
  // With no segments the value is -1, which CurrentSegment answers with null.
  currSegData = SegmentData.empty() ? -1 : 0;
  VPAbilityPermission::Instance().AddRestricter(this);
  if (music) music->PlayMusic(kMusicFadeIn);

  dialogueByName.clear();
  for (size_t i = 0; i < Dialogue.size(); ++i) {
    Dialogue[i].parent = this;
    Dialogue[i].Reset();
    // Stores positions in Dialogue, not pointers. When two entries share a name, the later one is
    // the one found.
    dialogueByName[Dialogue[i].name] = i;
  }
  if (const Ref<VPPlayer> player = PlayerIfAny()) {
    player->OnAnyDataHandGrab.AddUnique(*this, &PlazaEscapeSequence::OnDataHandGrab);
  }
  StartReminder(Control::Throttle, ThrottleReminderKey, ThrottleReminderInitialWaitDur,
                ThrottleReminderSubsequentWaitDur);
  // The lists are kept so that WhenDisabled unlocks the same doors and elevators that are locked
  // here.
  slidingDoors = FindAllInScenes<MechSlidingDoor>(Search::IncludeInactive);
  elevators = FindAllInScenes<InteriorElevator>(Search::IncludeInactive);
  SetDoorsAndElevatorsLocked(true);
  // Comes last because it needs the spawn table, and because the events it raises may call back
  // into the dialogue and unlock methods, which rely on the set-up above.
  if (shouldLoadOnEnable) LoadInto(startingIndex, startingBranch);
}

void PlazaEscapeSequence::WhenDisabled() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
  if (music) music->Stop(kMusicFadeOut);
  SetDoorsAndElevatorsLocked(false);
  if (const Ref<VPPlayer> player = PlayerIfAny()) {
    player->OnAnyDataHandGrab.RemoveAll(*this);
  }
}

void PlazaEscapeSequence::RegisterSpawnPoints() {
  for (size_t i = 0; i < SegmentData.size(); ++i) {
    LevelSegmentData& segment = SegmentData[i];
    // The table is rebuilt from nothing on each enabling, so spawn points that are gone leave no
    // entry behind.
    segment.SegmentIndex = static_cast<int>(i);
    segment.mySceneRoot = mySceneRoot;
    segment.spawns.clear();
    segment.NBranches = 0;
  }
  if (!mySceneRoot) return;
  for (const Ref<VPSpawnPoint>& spawn :
       mySceneRoot->FindAllInChildren<VPSpawnPoint>(Search::IncludeInactive)) {
    // The search can reach points that belong to another scene root nested below this one, and
    // those are left out.
    if (ZoExtensions::GetSceneRoot(*spawn) != mySceneRoot) continue;
    const int index = spawn->CheckpointIndex;
    const int branch = spawn->BranchIndex;
    if (index < 0 || index >= static_cast<int>(SegmentData.size()) || branch < 0) continue;
    LevelSegmentData& segment = SegmentData[static_cast<size_t>(index)];
    // Grows to fit the branch and leaves gaps empty: points for branches 0 and 2 give three slots
    // with nothing in slot 1. If two points share a checkpoint and branch, the one found later
    // stays.
    if (segment.spawns.size() <= static_cast<size_t>(branch)) {
      segment.spawns.resize(static_cast<size_t>(branch) + 1);
    }
    segment.spawns[static_cast<size_t>(branch)] = spawn;
    // Holds the highest branch index, not the number of branches, so branches 0 and 2 give 2. That
    // is why the clamps on it include the upper end.
    segment.NBranches = std::max(segment.NBranches, branch);
  }
}

void PlazaEscapeSequence::SetDoorsAndElevatorsLocked(bool locked) {
  for (const Ref<MechSlidingDoor>& door : slidingDoors) {
    // The lists date from the last enabling, so entries destroyed since then are skipped.
    if (door) door->SetLocked(locked);
  }
  for (const Ref<InteriorElevator>& elevator : elevators) {
    if (elevator) elevator->isLocked = locked;
  }
}

bool PlazaEscapeSequence::IsPermitted(VPRestrictableAbility ability) const {
  switch (ability) {
    case VPRestrictableAbility::MechTurnPulleys:
      return allowTurning;
    case VPRestrictableAbility::MechJump:
      return allowJumping;
    case VPRestrictableAbility::MechArmLevers:
      // Arm levers are barred for as long as the sequence is enabled, with no flag to unlock them.
      return false;
    default:
      return true;
  }
}

void PlazaEscapeSequence::OnDataHandGrab(IGrabber& /*hand*/, Ref<VPObject> object) {
  if (!object) return;
  // The flags are set on a grab and not cleared on release, so touching a control once settles its
  // reminder. The tests are separate, so an object carrying two of these components settles both.
  if (object->FindComponent<AnalogMechThrottle>()) grabbedThrottle = true;
  if (object->FindComponent<MechPulleyObjBehavior>()) grabbedPulleys = true;
  if (object->FindComponent<PinballPlunger>()) grabbedJumpThrottle = true;
}

bool PlazaEscapeSequence::WasGrabbed(Control control) const {
  switch (control) {
    case Control::Throttle:
      return grabbedThrottle;
    case Control::Pulleys:
      return grabbedPulleys;
    case Control::Plunger:
      return grabbedJumpThrottle;
  }
  return false;
}

PlazaEscapeSequence::LevelSegmentData* PlazaEscapeSequence::CurrentSegment() {
  // Covers the -1 used for no segment. The pointer leads into SegmentData and should not be kept.
  if (currSegData < 0 || currSegData >= static_cast<int>(SegmentData.size())) return nullptr;
  return &SegmentData[static_cast<size_t>(currSegData)];
}

PlazaEscapeSequence::EscapeDialogue* PlazaEscapeSequence::FindDialogue(std::string_view name) {
  const auto found = dialogueByName.find(name);
  return found == dialogueByName.end() ? nullptr : &Dialogue[found->second];
}

// --- Reminders ---

void PlazaEscapeSequence::StartReminder(Control until, std::string key, float initialWait,
                                        float subsequentWait) {
  // The new handle replaces the old one without stopping its routine, so a reminder still running
  // has to be stopped first, as the unlock methods do.
  currentReminderRoutine = GlobalCoroutineContainer::AddThread(
      C_Reminder(until, std::move(key), initialWait, subsequentWait), this);
}

Routine PlazaEscapeSequence::C_Reminder(Control until, std::string key, float initialWait,
                                        float subsequentWait) {
  // Lets one frame pass before looking at Daverud, so that a line begun at the same moment is
  // noticed and not talked over.
  co_yield Wait::NextFrame();
  while (IsTalking(Daverud)) co_yield Wait::NextFrame();
  // A control grabbed during this first wait means no reminder plays at all. One grabbed between
  // reminders ends the loop at its next check.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(initialWait, this);
  while (!WasGrabbed(until)) {
    PlayDialogue(key);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(subsequentWait, this);
  }
}

void PlazaEscapeSequence::UnlockTurning() {
  allowTurning = true;
  // One handle serves the reminders for throttle, pulleys and plunger, so unlocking turning ends
  // the throttle reminder even if the throttle was never grabbed.
  currentReminderRoutine.StopIfActive();
  StartReminder(Control::Pulleys, PulleyReminderKey, PulleyReminderInitialWaitDur,
                PulleyReminderSubsequentWaitDur);
}

void PlazaEscapeSequence::UnlockJump() {
  // Only the first call counts; a repeat would start the plunger reminder over from its first
  // wait.
  if (std::exchange(hasUnlockedJump, true)) return;
  currentReminderRoutine.StopIfActive();
  allowJumping = true;
  StartReminder(Control::Plunger, JumpReminderKey, JumpReminderInitialWaitDur,
                JumpReminderSubsequentWaitDur);
}

// --- Dialogue ---

void PlazaEscapeSequence::PlayDialogue(std::string name) {
  // An empty name means that no dialogue was chosen, so it passes without the warning given for an
  // unknown one.
  if (name.empty()) return;
  // Two of the names also open and complete a task. This happens before the lookup, so the task
  // changes even if the dialogue is missing or used up.
  if (name == kStartName) {
    TaskSystem::AddTask(AllTaksEnum::Pneumatic_Tubes, Time::Now(), TaskSystem::kAppend);
  } else if (name == kFirstTubeName) {
    TaskSystem::TaskWasCompleted(AllTaksEnum::Pneumatic_Tubes, Time::Now());
  }
  EscapeDialogue* dialogue = FindDialogue(name);
  if (!dialogue) {
    Log::Warning("Couldn't find dialog by key {}!", name);
    return;
  }
  if (dialogue->CanPlay()) dialogue->Play();
}

void PlazaEscapeSequence::PlayOneOffDialog(Ref<VPDialogueData> line) {
  if (line) line->PlayImmediately();
}

void PlazaEscapeSequence::PlayOneOffConversationBeat(Ref<VPConversationBeatData> beat) {
  // Uses the same field as the escape dialogue, so one-off beats and named ones replace each other
  // and do not run together.
  if (IsActive(currentConversationBeatInstance)) currentConversationBeatInstance->Stop();
  currentConversationBeatInstance = beat->Play(this);
}

// --- Segments ---

void PlazaEscapeSequence::SkipToSegment(LevelSegmentData& segment, int branch) {
  // Events come before the move, so listeners run while the player is still in the old place. They
  // are raised even when no spawn point turns up below.
  segment.OnSkippedToSegment.Raise();
  if (branch >= 0 && branch < static_cast<int>(segment.OnSkippedToSegmentBranch.size())) {
    segment.OnSkippedToSegmentBranch[static_cast<size_t>(branch)].Raise();
  }
  const Ref<VPSpawnPoint> spawn = branch >= 0 && branch < static_cast<int>(segment.spawns.size())
                                      ? segment.spawns[static_cast<size_t>(branch)]
                                      : nullptr;
  if (!spawn) {
    Log::Error(
        "Escape segment {} has no spawn point for branch {}: the player stays where they are",
        segment.SegmentIndex, branch);
    return;
  }
  // A spawn point found here means there is a scene root, since the table is filled only when one
  // exists.
  mySceneRoot->SetCheckpoint(spawn, false);
  // During a reset only the checkpoint is set, and the player is not moved from here.
  if (!mySceneRoot->IsResetting) spawn->TeleportPlayer();
}

// Loading segment 3 raises OnSkippedToSegment on 0 and 1, passes over 2, and then skips to 3 with
// its branch events and spawn point. A segment outside the list changes nothing.
void PlazaEscapeSequence::LoadInto(int segment, int branch) {
  if (segment < 0 || segment >= static_cast<int>(SegmentData.size())) {
    Log::Warning("Failed to load into Escape with segmentId: {0} & branch: {1}", segment, branch);
    return;
  }
  // As the chase always has: the segment just before the target raises nothing.
  for (int i = 0; i <= segment - 2; ++i)
    SegmentData[static_cast<size_t>(i)].OnSkippedToSegment.Raise();
  LevelSegmentData& target = SegmentData[static_cast<size_t>(segment)];
  // A branch beyond the known ones falls back to the highest: with NBranches at 2, a stored 5
  // becomes 2 and a negative one becomes 0.
  SkipToSegment(target, std::clamp(branch, 0, target.NBranches));
  // Set after the skip, so listeners of the events above still see the earlier segment, and set
  // even if no spawn point was found.
  currSegData = segment;
}

void PlazaEscapeSequence::TrySkipToNextSegment() {
  const int next = currSegData + 1;
  // On the last of four segments next is 4, which is outside the list, so nothing happens.
  if (currSegData < 0 || next >= static_cast<int>(SegmentData.size())) return;
  LevelSegmentData& segment = SegmentData[static_cast<size_t>(next)];
  // Stays on the branch the player is on, as far as the next segment has it. currSegData is not
  // touched here; OnNewCheckpointReached sets it from the scene root.
  SkipToSegment(segment, std::clamp(mySceneRoot->CurrentBranchInd, 0, segment.NBranches));
}

void PlazaEscapeSequence::OnNewCheckpointReached() {
  // The timer belongs to the segment just left and would otherwise reset the scene in the new one.
  timedKillRoutine.StopIfActive();
  const int index = mySceneRoot->CurrentCheckpointInd;
  // A checkpoint outside the list becomes -1, which leaves the chase without a current segment and
  // so without a timer.
  currSegData = index >= 0 && index < static_cast<int>(SegmentData.size()) ? index : -1;
  if (const LevelSegmentData* segment = CurrentSegment(); segment && segment->isTimed) {
    StartTimedKill(segment->timeTilKill);
  }
}

void PlazaEscapeSequence::StartTimedKill(float seconds) {
  timedKillRoutine = GlobalCoroutineContainer::AddThread(C_TimedKill(seconds), this);
}

Routine PlazaEscapeSequence::C_TimedKill(float seconds) {
  // Stopping timedKillRoutine before this wait ends calls the kill off, which is how a checkpoint
  // or a death cancels it.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  mySceneRoot->ResetScene(false);
}

// --- Deaths and respawns ---

void PlazaEscapeSequence::OnDeath() {
  if (MechControlCenter::IsPlayerInControlArea) {
    // Back at the controls, facing where the player looked.
    const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
    const Ref<VPPlayer> player = VPGlobals::GetPlayer();
    Vec3 place = head->GetPosition();
    // Takes the spot under the head but at the height of the player's root: a head at (2, 1.7, 3)
    // over a root at height 0 gives (2, 0, 3).
    place.y = player->playerRoot->GetPosition().y;
    Vec3 facing = head->GetForward();
    facing.y = 0.0f;
    cachePlayerPos->SetPosition(place);
    // Looking straight up or down leaves no direction once the height is removed, so the rotation
    // from before is kept.
    if (facing != Vec3::Zero()) cachePlayerPos->SetRotation(Quat::LookRotation(facing));
    VPSpawnManager::SetOverrideInteriorSpawnPt(cachePlayerPos, true);
  } else {
    // Clears the override, so that a place stored by an earlier death at the controls is not used
    // for this one.
    VPSpawnManager::SetOverrideInteriorSpawnPt(nullptr);
  }
  currentReminderRoutine.StopIfActive();
  timedKillRoutine.StopIfActive();
  PlayDialogue(OnDeathDialogueName);
  ++currentDeathCount;
  // The test is for equality after counting up: a limit of 3 raises the event on the third death
  // and not again on the fourth.
  if (LevelSegmentData* segment = CurrentSegment();
      segment && currentDeathCount == segment->DeathCountLimit) {
    segment->OnDeathCountLimitReached.Raise();
  }
  SetThrottleGraphics(false, false, false);
  // The coroutine has to stop before its beat. Left running, it would take the stopped beat for a
  // finished one and go on to the respawn dialogue.
  priorityRespawnCBCoroutine.StopIfActive();
  if (IsActive(priorityRespawnCBInstance)) priorityRespawnCBInstance->Stop();
  if (const Ref<VPDialogueSource> source = SourceOf(Daverud)) {
    source->StopAndRemoveAllDialogueFromQueue();
  }
}

void PlazaEscapeSequence::OnRespawn() {
  // Counts each respawn, whether or not a beat is set for it. Without DeathOneCB the first respawn
  // plays the ordinary dialogue and the second still gets DeathTwoCB; from the third on it is
  // ordinary dialogue.
  const int priority = currentPriorityCBToPlay++;
  if (priority == 0 && DeathOneCB) {
    priorityRespawnCBCoroutine =
        GlobalCoroutineContainer::AddThread(C_PriorityRespawn(DeathOneCB), this);
  } else if (priority == 1 && DeathTwoCB) {
    priorityRespawnCBCoroutine =
        GlobalCoroutineContainer::AddThread(C_PriorityRespawn(DeathTwoCB), this);
  } else {
    PlayRespawnDialogue();
  }
  // OnDeath stopped the old timer, so the segment is tried again with its full time.
  if (const LevelSegmentData* segment = CurrentSegment(); segment && segment->isTimed) {
    StartTimedKill(segment->timeTilKill);
  }
  // Undoes the lock set by DataEaterHitTube, so the final tube is open for the next try.
  if (finalGooTube) finalGooTube->isLoocked = false;
  // Stopped before the line it is playing; otherwise the tutorial would see the line end and move
  // on to its next step.
  BoostTutorial.StopIfActive();
  if (boostTutorialDiaInstance) {
    boostTutorialDiaInstance->Stop();
    boostTutorialDiaInstance = nullptr;
  }
  SetThrottleGraphics(false, false, false);
}

Routine PlazaEscapeSequence::C_PriorityRespawn(Ref<VPConversationBeatData> beat) {
  // Kept in a field so that a death during the beat can stop it.
  priorityRespawnCBInstance = beat->Play(this);
  while (IsActive(priorityRespawnCBInstance)) co_yield Wait::NextFrame();
  PlayRespawnDialogue();
}

void PlazaEscapeSequence::PlayRespawnDialogue() {
  EscapeDialogue* own = FindDialogue(OnRespawnDialogueName);
  // The checkpoint's own dialogue goes first, and the level-wide one fills in when that is missing
  // or used up.
  if (own && own->CanPlay()) {
    own->Play();
  } else {
    PlayDialogue(LevelWideRespawnDG);
  }
}

void PlazaEscapeSequence::OnCheckpointRegression() {
  PlayDialogue(OnCheckpointRegressionDialogueName);
}

// --- Every frame: the controls and the boost graphics ---

void PlazaEscapeSequence::EveryFrame() {
  // The flag is not lowered when the player walks away, so the line for reaching the controls is
  // asked for once.
  if (!playerAtControls && MechControlCenter::IsPlayerInControlArea) {
    playerAtControls = true;
    PlayDialogue(std::string(kAtControlsName));
  }
  if (checkForBoostTutorialGraphic) UpdateBoostGraphics();
}

void PlazaEscapeSequence::UpdateBoostGraphics() {
  // The picture follows the next step the player has to take: grab the throttle, push it until
  // boost is enabled, then pull the trigger. Once the mech boosts, nothing is left to show.
  if (MechIsBoosting()) {
    SetThrottleGraphics(false, false, false);
    return;
  }
  const Ref<AnalogMechThrottle> throttle = Throttle();
  const Ref<VPObject> held = throttle ? throttle->GetBaseObjSafe() : nullptr;
  // A missing mech or throttle counts as not held and asks for the grab graphic. Past this point a
  // held object exists, so the throttle does too.
  if (!held || !held->IsGrabbedByPlayer()) {
    SetThrottleGraphics(true, false, false);
    return;
  }
  if (throttle->IsBoostEnabled()) {
    SetThrottleGraphics(false, false, !throttle->IsBoosting);
  } else {
    SetThrottleGraphics(false, true, false);
  }
}

// Sets all three graphics at once, so what an earlier call showed is taken down without separate
// tracking. Callers turn on at most one.
void PlazaEscapeSequence::SetThrottleGraphics(bool grab, bool push, bool trigger) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->mechUI) return;
  MechUI& display = *mech->mechUI;
  const auto show = [&](Graphic graphic, bool on) {
    if (on) {
      display.EnableTutorialGraphic(graphic, kDisplaySide);
    } else {
      display.DisableTutorialGraphic(graphic, kDisplaySide);
    }
  };
  show(Graphic::GrabThrottle, grab);
  show(Graphic::PushThrottle, push);
  show(Graphic::TriggerPull, trigger);
}

// --- The boost race ---

void PlazaEscapeSequence::StartBoostTutorial() {
  if (std::exchange(boostTutorialStarted, true)) return;
  // Ends the current reminder so that it does not talk over the tutorial.
  currentReminderRoutine.StopIfActive();
  if (!Daverud) {
    Log::Error("Boost Tutorial could not find a reference to Daverud");
    return;
  }
  BoostTutorial = GlobalCoroutineContainer::AddThread(C_BoostTutorial(), this);
}

Routine PlazaEscapeSequence::C_BoostTutorial() {
  const Ref<VPDialogueSource> voice = SourceOf(Daverud);
  const Ref<AnalogMechThrottle> throttle = Throttle();
  while (voice->IsPlaying()) co_yield Wait::NextFrame();
  // Each step stores its line in the same field, so a respawn stops whichever one is playing.
  boostTutorialDiaInstance = voice->PlayDialogueImmediately(BoostRaceDataeater, nullptr, true);
  // From here on EveryFrame keeps the graphics up to date, so they can appear while the race line
  // is still being spoken.
  checkForBoostTutorialGraphic = true;
  while (BoostRaceDataeater->IsPlaying()) co_yield Wait::NextFrame();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(DelayBeforeTutorial, this);

  boostTutorialDiaInstance = voice->PlayDialogueImmediately(BoostPushThrottle);
  // Waits for both the end of the line and an enabled boost, so a player who pushes early still
  // hears it out. The trigger step below waits in the same way.
  while (BoostPushThrottle->IsPlaying() || !throttle->IsBoostEnabled()) {
    co_yield Wait::NextFrame();
  }
  boostTutorialDiaInstance = voice->PlayDialogueImmediately(BoostPressTrigger);
  while (!MechIsBoosting() || BoostPressTrigger->IsPlaying()) co_yield Wait::NextFrame();
  boostTutorialDiaInstance = voice->PlayDialogueImmediately(BoostPressTriggerSuccess);
  while (BoostPressTriggerSuccess->IsPlaying()) co_yield Wait::NextFrame();
  // Cleared so that a later respawn does not try to stop a line that has finished.
  boostTutorialDiaInstance = nullptr;
}

void PlazaEscapeSequence::DataEaterHitTube() {
  // A player already in the final tube has won the race, so the tube is not locked and no kill is
  // set.
  if (MechSzaduzo::currentSzaduzo == finalGooTube) return;
  finalGooTube->isLoocked = true;
  // Uses the same handle as the segment timer, so a death or a new checkpoint calls this kill off
  // too.
  StartTimedKill(BoostTutorialDataEaterDeathDelay);
}

void PlazaEscapeSequence::PlayerGotInFinalTube() {
  // Both steps are needed: the flag keeps EveryFrame from showing the graphics again, and the call
  // takes down the ones on display.
  checkForBoostTutorialGraphic = false;
  SetThrottleGraphics(false, false, false);
}

}  // namespace vp
