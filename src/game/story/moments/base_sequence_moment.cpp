/*
 * Runs a moment as two routines, both owned by the moment: an inner one for C_RunMoment and an
 * outer one that waits for it, calls back and marks completion. StopMoment ends both, so a stopped
 * run neither calls back nor completes. Undoing is separate, through RevertAll.
 */
#include "game/story/moments/base_sequence_moment.h"

#include "engine/content/describe.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(BaseSequenceMoment, Component) {
  VP_OPERATION_AS("RunMoment", [](BaseSequenceMoment& moment) { moment.RunMoment(); });
  VP_OPERATIONS(StopMoment);
  VP_READOUT("IsStopped", self.IsStopped());
  VP_READOUT("IsComplete", self.IsComplete());
}

RoutineHandle BaseSequenceMoment::RunMoment(std::function<void()> onMomentComplete) {
  _mainRoutine = Run(C_RunToCompletion(std::move(onMomentComplete)));
  return _mainRoutine;
}

Routine BaseSequenceMoment::C_RunToCompletion(std::function<void()> onMomentComplete) {
  _momentRoutine = Run(C_RunMoment());
  co_yield _momentRoutine;
  // Called before isComplete is set, so during a first run the callback still sees IsComplete as
  // false.
  if (onMomentComplete) onMomentComplete();
  isComplete = true;
}

void BaseSequenceMoment::StopMoment() {
  if (_momentRoutine.IsRunning()) _momentRoutine.Stop();
  if (_mainRoutine.IsRunning()) _mainRoutine.Stop();
  // Set even if nothing was running, which lets a moment be cancelled before its turn.
  isStopped = true;
}

RoutineHandle BaseSequenceMoment::Delay(float seconds) {
  return GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
}

RoutineHandle BaseSequenceMoment::Run(Routine routine) {
  return GlobalCoroutineContainer::AddThread(std::move(routine), this);
}

VP_DESCRIBE(RevertSequenceMomentsAction, Component) {
  VP_FIELDS(_toRevert);
  VP_OPERATIONS(RevertAll);
}

// Goes in list order and does not ask whether a moment has run.
void RevertSequenceMomentsAction::RevertAll() {
  for (const Ref<BaseSequenceMoment> moment : _toRevert) {
    if (const auto revertable = moment.As<IRevertableSequenceMoment>()) revertable->Revert();
  }
}

}  // namespace vp
