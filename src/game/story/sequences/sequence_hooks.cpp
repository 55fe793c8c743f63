/*
 * Ties components to scripted sequences: an action starts one from a prefab, and a listener base
 * passes a sequence's start and end on to handlers. The listener looks up its sequence on waking
 * and is subscribed only while enabled, so waking has to come first.
 */
#include "game/story/sequences/sequence_hooks.h"

#include "engine/scene/prelude.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {

VP_DESCRIBE(PlaySequenceAction, Component) {
  VP_FIELDS(sequencePrefab);
  VP_OPERATIONS(ExecuteAction);
}

void PlaySequenceAction::ExecuteAction() {
  // Later calls do nothing, so each component starts its sequence only once.
  if (hasFired) return;
  VPStageManager::Find()->StartSequenceFromPrefab(sequencePrefab,
                                                  ZoExtensions::GetSceneRoot(*this));
  hasFired = true;
}

VP_DESCRIBE(BaseSequenceEventListener, Component) {}

void BaseSequenceEventListener::WhenWoken() { _sequence = FindComponent<VPScriptedSequence>(); }

void BaseSequenceEventListener::WhenEnabled() {
  _sequence->onStartedPlaying.Add(*this, &BaseSequenceEventListener::OnSequenceStarted);
  _sequence->onFinishPlaying.Add(*this, &BaseSequenceEventListener::OnSequenceEnded);
}

void BaseSequenceEventListener::WhenDisabled() {
  // The sequence may be gone before its listener is disabled, and then there is nothing to
  // unsubscribe from.
  if (!_sequence) return;
  _sequence->onStartedPlaying.Remove(*this, &BaseSequenceEventListener::OnSequenceStarted);
  _sequence->onFinishPlaying.Remove(*this, &BaseSequenceEventListener::OnSequenceEnded);
}

void BaseSequenceEventListener::OnSequenceEnded(VPScriptedSequence&,
                                                VPScriptedSequence::PlaybackState endState) {
  // Every end state other than Aborted counts as completed.
  if (endState == VPScriptedSequence::PlaybackState::Aborted) {
    OnSequenceAborted();
  } else {
    OnSequenceCompleted();
  }
}

}  // namespace vp
