/*
 * Runs a sequence's body as a routine inside an outer one that finishes the beat. Pausing and
 * clean-up act on the outer handle, and through it on the body it waits for.
 */
#include "game/story/sequences/vp_sequence_big_coroutine.h"

#include "engine/content/describe.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(VPSequenceBigCoroutine, VPScriptedSequence) {}

Ref<VPScriptedSequence> VPSequenceBigCoroutine::ExecuteSequenceStart() {
  // Sets the state to `Playing` before the body runs, as the test below takes any other state for
  // an ended beat.
  VPScriptedSequence::ExecuteSequenceStart();
  sequenceCoroutine = Run(C_PlayBodyAndFinish());
  // A body that ended the beat before its first wait found no handle to stop.
  if (!IsPlayingOrPaused()) sequenceCoroutine.StopIfActive();
  return this;
}

Routine VPSequenceBigCoroutine::C_PlayBodyAndFinish() {
  co_yield Run(SequenceBody());
  // Reached only when the body returns without having ended the beat itself; an earlier ending
  // stops this routine in its clean-up.
  MarkFinished();
}

void VPSequenceBigCoroutine::SetPaused(bool isPaused) {
  VPScriptedSequence::SetPaused(isPaused);
  if (!sequenceCoroutine.IsActive()) return;
  if (isPaused) {
    sequenceCoroutine.Pause();
  } else {
    sequenceCoroutine.Resume();
  }
}

void VPSequenceBigCoroutine::CleanUpSequence() {
  sequenceCoroutine.StopIfActive();
  VPScriptedSequence::CleanUpSequence();
}

RoutineHandle VPSequenceBigCoroutine::Delay(float seconds) {
  return GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
}

RoutineHandle VPSequenceBigCoroutine::Run(Routine routine) {
  return GlobalCoroutineContainer::AddThread(std::move(routine), this);
}

}  // namespace vp
