/*
 * Carries the state, events and seen-record that all scripted sequences share. The stage manager
 * calls the start; each ending sets the state, announces it, and then cleans up. Whether a beat
 * was seen comes from a flag on the object first and from the save data second, and that answer
 * decides both the default prerequisites and the set-up when the scene starts.
 */
#include "game/story/sequences/vp_scripted_sequence.h"

#include "engine/scene/prelude.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/save/records/global_sequence_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {

VP_DESCRIBE(VPScriptedSequence, Component) {
  VP_FIELDS(setActiveOnStartStop, mechInteriorContents, saveMode, priority, interruptsEqualPriority,
            onStartedPlaying, onFinishPlaying, _saveManager);
  VP_OPERATIONS(OvelEventTryStartSequence, OvelEventTryStartSequenceForce, SetPaused, MarkFinished,
                AbortSequence, MarkSeen);
  VP_READOUT("playbackState", self.playbackState);
  VP_READOUT("IsSeen", self.IsSeen());
}

bool VPScriptedSequence::TryStartSequence(bool force) {
  return VPGlobals::I->stageManager->TryStartSequence(this, force);
}

bool VPScriptedSequence::ArePrerequisitesMet() { return !IsSeen(); }

Ref<VPScriptedSequence> VPScriptedSequence::ExecuteSequenceStart() {
  lastPlayTs = VPTimeInfo::Now();
  playbackState = PlaybackState::Playing;
  if (setActiveOnStartStop) GetSceneObject()->SetActive(true);
  onStartedPlaying.Raise(*this);
  return this;
}

void VPScriptedSequence::SetPaused(bool isPaused) {
  playbackState = isPaused ? PlaybackState::Paused : PlaybackState::Playing;
}

void VPScriptedSequence::MarkFinished() {
  // Marked before the announcement, so listeners that ask `IsSeen` already get true.
  MarkSeen();
  playbackState = PlaybackState::FinishedSuccess;
  onFinishPlaying.Raise(*this, PlaybackState::FinishedSuccess);
  CleanUpSequence();
}

void VPScriptedSequence::FinishAsRepeatable() {
  playbackState = PlaybackState::FinishedSuccess;
  onFinishPlaying.Raise(*this, PlaybackState::FinishedSuccess);
  CleanUpSequence();
  // The state returns to `NotPlaying` only after listeners and clean-up are done. A listener that
  // tries to restart this sequence during the announcement is therefore refused.
  playbackState = PlaybackState::NotPlaying;
}

void VPScriptedSequence::AbortSequence() {
  playbackState = PlaybackState::Aborted;
  onFinishPlaying.Raise(*this, PlaybackState::Aborted);
  CleanUpSequence();
}

void VPScriptedSequence::CleanUpSequence() {
  if (setActiveOnStartStop) GetSceneObject()->SetActive(false);
  dgSubscriptions.UnsubscribeAll();
}

std::string VPScriptedSequence::GetSaveId() const {
  // An object Intro with the class SimpleTimelineSequenceRunner gives "Intro
  // (SimpleTimelineSequenceRunner)".
  return fmt::format("{} ({})", GetName(), GetClassName());
}

bool VPScriptedSequence::IsSeen() {
  if (hasPlayedThisSession) return true;
  if (saveMode == SaveMode::AutoSaveInGlobal) {
    return VPGameData::GLOBALSEQUENCE->IsSequenceCompletedOnDisk(GetSaveId());
  }
  // `GetSaveManager` fills `_saveManager`, which the next line relies on. Without a manager, or in
  // the two modes that do not save automatically, only the session flag counts.
  return saveMode == SaveMode::AutoSaveInLevel && GetSaveManager() &&
         _saveManager->IsSequenceCompletedOnDisk(GetSaveId());
}

void VPScriptedSequence::MarkSeen() {
  // Read before the flag is set; afterwards `IsSeen` would answer true and nothing would be
  // written to disk.
  const bool wasSeen = IsSeen();
  hasPlayedThisSession = true;
  if (!wasSeen) MarkSeenOnDisk();
}

void VPScriptedSequence::MarkSeenOnDisk() {
  if (saveMode == SaveMode::AutoSaveInGlobal) {
    VPGameData::GLOBALSEQUENCE->MarkSequenceCompleted(GetSaveId());
  } else if (saveMode == SaveMode::AutoSaveInLevel && GetSaveManager()) {
    _saveManager->MarkSequenceCompleted(GetSaveId());
  }
}

Ref<VPSceneSaveManagerBase> VPScriptedSequence::GetSaveManager() {
  Ref<VPSceneRoot> level;
  if (!_saveManager && VPSceneManager::TryGetLastActivatedSceneRoot(level)) {
    _saveManager = level->GetSaveManager();
  }
  return _saveManager;
}

void VPScriptedSequence::WhenStarted() {
  if (IsSeen()) InitializeAsAlreadySeen();
}

void VPScriptedSequence::WhenDestroyed() {
  if (!VPTimeInfo::HasApplicationQuit() && IsPlayingOrPaused()) AbortSequence();
  // The stage manager moved this scenery under the mech at the start, so it has to be destroyed
  // separately from the sequence's own object.
  if (mechInteriorContents) Destroy(mechInteriorContents->GetSceneObject());
}

}  // namespace vp
