/*
 * Moves a quest step between armed, running and disarmed by switching the objects and
 * subscriptions of its two triggers. A successful start swaps the start trigger for the abort
 * trigger, and an abort swaps them back. The questline hears of the start, the abort and the
 * finish, and scene resets are listened to from the start until either ending.
 */
#include "game/chapters/redlight/quests/base_rld_quest_sequence.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/quests/base_rld_questline.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/triggers/mech_collision_trigger.h"

namespace vp {

VP_DESCRIBE(BaseRLDQuestSequenceBase, VPSequenceBigCoroutine) {
  VP_FIELDS(_startTrigger, _abortTrigger, _canAbort, _defaultSequenceCheckpoint, _drawGizmos);
  VP_OPERATIONS(OnStartTrigger, OnAbortTrigger);
}

void BaseRLDQuestSequenceBase::InitializeSequence(Ref<BaseRLDQuestline> questline) {
  _baseQuestline = questline;
}

Ref<VPSpawnPoint> BaseRLDQuestSequenceBase::CheckpointSpawn() { return _defaultSequenceCheckpoint; }

void BaseRLDQuestSequenceBase::SetSequenceActive() {
  if (_startTrigger) {
    _startTrigger->GetSceneObject()->SetActive(true);
    // Removing before adding leaves one subscription even when the step is armed twice, so one
    // trigger event cannot call the handler twice.
    _startTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseRLDQuestSequenceBase::OnStartTrigger);
    _startTrigger->SubscribeToPrimaryEvent(*this, &BaseRLDQuestSequenceBase::OnStartTrigger);
  }
  OnSetActive();
}

void BaseRLDQuestSequenceBase::SetSequenceInactive() {
  if (_startTrigger) {
    _startTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseRLDQuestSequenceBase::OnStartTrigger);
    _startTrigger->GetSceneObject()->SetActive(false);
  }
  if (_abortTrigger) {
    _abortTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseRLDQuestSequenceBase::OnAbortTrigger);
    _abortTrigger->GetSceneObject()->SetActive(false);
  }
  ListenToSceneResets(*this, false);
  OnSetInactive();
}

void BaseRLDQuestSequenceBase::OnStartTrigger() {
  // A refused start returns before anything changes: the trigger stays armed and the questline
  // hears nothing.
  if (!TryStartSequence(false)) return;
  if (_baseQuestline) _baseQuestline->OnStartedSequence();
  if (_startTrigger) {
    _startTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseRLDQuestSequenceBase::OnStartTrigger);
    _startTrigger->GetSceneObject()->SetActive(false);
  }
  if (_abortTrigger) {
    _abortTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseRLDQuestSequenceBase::OnAbortTrigger);
    _abortTrigger->SubscribeToPrimaryEvent(*this, &BaseRLDQuestSequenceBase::OnAbortTrigger);
    _abortTrigger->GetSceneObject()->SetActive(true);
  }
  if (const Ref<VPSceneRoot> root = ZoExtensions::GetSceneRoot(*this)) {
    // A null checkpoint keeps the one the scene root already has.
    if (const Ref<VPSpawnPoint> checkpoint = CheckpointSpawn()) root->SetCheckpoint(checkpoint);
    ListenToSceneResets(*this, true);
  }
}

void BaseRLDQuestSequenceBase::OnAbortTrigger() {
  // `_canAbort` holds back this trigger alone; a direct call to `AbortSequence` goes ahead
  // whatever its value.
  if (_canAbort) AbortSequence();
}

void BaseRLDQuestSequenceBase::AbortSequence() {
  VPSequenceBigCoroutine::AbortSequence();
  playbackState = PlaybackState::NotPlaying;
  if (_baseQuestline) _baseQuestline->OnAbortedSequence();
  if (_abortTrigger) {
    _abortTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseRLDQuestSequenceBase::OnAbortTrigger);
    _abortTrigger->GetSceneObject()->SetActive(false);
  }
  if (_startTrigger) {
    _startTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseRLDQuestSequenceBase::OnStartTrigger);
    _startTrigger->SubscribeToPrimaryEvent(*this, &BaseRLDQuestSequenceBase::OnStartTrigger);
    _startTrigger->GetSceneObject()->SetActive(true);
  }
  ListenToSceneResets(*this, false);
  // The hook runs last, when the start trigger is armed again and the questline has been told.
  OnAbort();
}

void BaseRLDQuestSequenceBase::MarkFinished() {
  // Disarming comes first, so `OnSetInactive` runs before the questline records the completion.
  SetSequenceInactive();
  if (_baseQuestline) _baseQuestline->OnSequenceCompleted();
  VPSequenceBigCoroutine::MarkFinished();
}

}  // namespace vp
