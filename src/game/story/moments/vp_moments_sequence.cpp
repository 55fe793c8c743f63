/*
 * Plays a tree of moments as a scripted sequence. The start puts the tree in a global routine and
 * keeps its handle, through which pausing, resuming and finishing reach it before the base class
 * is told.
 */
#include "game/story/moments/vp_moments_sequence.h"

#include "engine/content/describe.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/story/moments/containers/sequential_moments.h"

namespace vp {

VP_DESCRIBE(VPMomentsSequence, VPScriptedSequence) { VP_FIELDS(_momentSequenceQueue); }

Ref<VPScriptedSequence> VPMomentsSequence::ExecuteSequenceStart() {
  const PlaybackState before = playbackState;
  _activeSequenceCoroutine = GlobalCoroutineContainer::AddThread(SequenceBody(), this);
  // A first moment that ends the sequence at once must not be undone by the start.
  if (playbackState != before && !IsPlayingOrPaused()) {
    // A finish during `AddThread` came before the handle was stored and could not stop this
    // routine, so it is stopped here.
    if (playbackState == PlaybackState::FinishedSuccess) _activeSequenceCoroutine.StopIfActive();
    return this;
  }
  return VPScriptedSequence::ExecuteSequenceStart();
}

Routine VPMomentsSequence::SequenceBody() { co_yield _momentSequenceQueue->RunMoment(); }

void VPMomentsSequence::SetPaused(bool isPaused) {
  if (isPaused) {
    if (_activeSequenceCoroutine.IsRunning()) _activeSequenceCoroutine.Pause();
  } else if (_activeSequenceCoroutine.IsPaused()) {
    _activeSequenceCoroutine.Resume();
  } else {
    ExecuteSequenceStart();
  }
  VPScriptedSequence::SetPaused(isPaused);
}

void VPMomentsSequence::MarkFinished() {
  // Clears the member before stopping, so a call that returns here meanwhile does not stop the
  // routine twice.
  std::exchange(_activeSequenceCoroutine, nullptr).StopIfActive();
  VPScriptedSequence::MarkFinished();
}

}  // namespace vp
