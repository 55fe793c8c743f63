/*
 * Waits in a routine of the global container and then raises the event. Start, enable and outside
 * calls all go through DoDelayedAction.
 */
#include "game/core/components/timing/delayed_ovel_event.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(DelayedOvelEvent, Component) {
  VP_FIELDS(_runOnStart, _runOnEnable, _isOneShot, _delay, _action);
  VP_OPERATIONS(DoDelayedAction);
}

void DelayedOvelEvent::WhenStarted() {
  if (_runOnStart) DoDelayedAction();
}

void DelayedOvelEvent::WhenEnabled() {
  if (_runOnEnable) DoDelayedAction();
}

void DelayedOvelEvent::DoDelayedAction() {
  // _hasFired is set on request, so a one-shot also ignores calls while its delay still runs.
  if (_isOneShot && _hasFired) return;
  _hasFired = true;
  _timer = 0.0f;
  GlobalCoroutineContainer::AddThread(C_DelayedAction(), *this);
}

Routine DelayedOvelEvent::C_DelayedAction() {
  while (_timer < _delay) {
    _timer += Time::Delta();
    co_yield Wait::NextFrame();
  }
  _action.Raise();
}

}  // namespace vp
