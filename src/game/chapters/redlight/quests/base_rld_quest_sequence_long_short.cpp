/*
 * Lets a questline arm and disarm a long-and-short conversation, and adds checkpoints and
 * scene-reset hooks to it. Arming subscribes both triggers; a start then informs the questline,
 * sets the checkpoint and listens for resets until the step is aborted or disarmed.
 */
#include "game/chapters/redlight/quests/base_rld_quest_sequence_long_short.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/quests/base_rld_quest_sequence.h"
#include "game/chapters/redlight/quests/base_rld_questline.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/triggers/mech_collision_trigger.h"

namespace vp {

VP_DESCRIBE(BaseRLDQuestSequenceLongShortBase, BaseLongshortSequence) {
  VP_FIELDS(_defaultSequenceCheckpoint);
}

// Calls the grandparent directly, so whatever `BaseLongshortSequence` does when enabled is skipped
// and arming is left to `SetSequenceActive`.
void BaseRLDQuestSequenceLongShortBase::WhenEnabled() { VPSequenceBigCoroutine::WhenEnabled(); }

void BaseRLDQuestSequenceLongShortBase::WhenDisabled() { VPSequenceBigCoroutine::WhenDisabled(); }

void BaseRLDQuestSequenceLongShortBase::InitializeSequence(Ref<BaseRLDQuestline> questline) {
  _baseQuestline = questline;
}

Ref<VPSpawnPoint> BaseRLDQuestSequenceLongShortBase::CheckpointSpawn() {
  return _defaultSequenceCheckpoint;
}

void BaseRLDQuestSequenceLongShortBase::SetSequenceActive() {
  if (_startTrigger) {
    // The handler is named through the base class, but it is virtual, so the override below runs.
    // Removal has to name the same method to match.
    _startTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseLongshortSequence::OnStartTrigger);
    _startTrigger->SubscribeToPrimaryEvent(*this, &BaseLongshortSequence::OnStartTrigger);
  }
  if (_exitTrigger) {
    _exitTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseLongshortSequence::OnAbortTrigger);
    _exitTrigger->SubscribeToPrimaryEvent(*this, &BaseLongshortSequence::OnAbortTrigger);
  }
  OnSetActive();
}

void BaseRLDQuestSequenceLongShortBase::SetSequenceInactive() {
  if (_startTrigger) {
    _startTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseLongshortSequence::OnStartTrigger);
  }
  if (_exitTrigger) {
    _exitTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseLongshortSequence::OnAbortTrigger);
    _exitTrigger->GetSceneObject()->SetActive(false);
  }
  ListenToSceneResets(*this, false);
  OnSetInactive();
}

void BaseRLDQuestSequenceLongShortBase::OnStartTrigger() {
  // Once the important part has been said, the trigger does nothing here, not even a bark.
  if (_hasSaidImportant) return;
  // A refused start still gets an answer from the character, but leaves the questline and
  // checkpoint alone.
  if (!TryStartSequence(false)) {
    PlayEnterBark();
    return;
  }
  if (_baseQuestline) _baseQuestline->OnStartedSequence();
  if (const Ref<VPSceneRoot> root = ZoExtensions::GetSceneRoot(*this)) {
    if (const Ref<VPSpawnPoint> checkpoint = CheckpointSpawn()) root->SetCheckpoint(checkpoint);
    ListenToSceneResets(*this, true);
  }
}

void BaseRLDQuestSequenceLongShortBase::StoppingPointConversation(
    const VPDialogueAction& /*action*/) {
  // This is a virtual call, so reset listening ends and `OnAbort` runs before the message is
  // posted.
  AbortSequence();
  PostMessageIfSaidImportant();
}

void BaseRLDQuestSequenceLongShortBase::AbortSequence() {
  BaseLongshortSequence::AbortSequence();
  ListenToSceneResets(*this, false);
  OnAbort();
}

void BaseRLDQuestSequenceLongShortBase::MarkFinished() {
  SetSequenceInactive();
  BaseLongshortSequence::MarkFinished();
}

}  // namespace vp
