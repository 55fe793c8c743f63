/*
 * One coroutine slot drives the eyes: Run stops whatever holds it before starting the next
 * routine, so a blink and a longer closure don't compete. Blink closes the eyes, opens them, waits
 * out the interval and calls itself again, until the component is disabled.
 */
#include "game/core/components/visuals/simple_blinker.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(SimpleBlinker, Component) {
  VP_FIELDS(_eyesClosedRoot, _eyesOpenRoot, _blinkInterval, _blinkDuration, _eyesClosedDuration);
  VP_OPERATIONS(Blink, SetEyes);
  VP_OPERATION_AS("SetEyesClosedFleeting",
                  [](SimpleBlinker& self) { self.SetEyesClosedFleeting(); });
}

void SimpleBlinker::SetEyes(bool isOpen) {
  if (_eyesOpenRoot) _eyesOpenRoot->SetActive(isOpen);
  if (_eyesClosedRoot) _eyesClosedRoot->SetActive(!isOpen);
}

void SimpleBlinker::Blink() {
  // Drawn now but counted down only once the eyes are open again, so an interval of 3 and a blink
  // of 0.1 start blinks about 3.1 seconds apart.
  _blinkTimer = _blinkInterval.RandomInRange();
  Run(C_Blink());
}

void SimpleBlinker::SetEyesClosedFleeting(float duration) {
  // With nothing to wait for, the blink must not start inside the step that is being recorded.
  if (duration <= 0.0f) return Blink();
  Run(C_KeepEyesClosed(duration));
}

void SimpleBlinker::Run(Routine next) {
  routine.StopIfActive();
  routine = GlobalCoroutineContainer::AddThread(std::move(next), this);
}

Routine SimpleBlinker::C_Blink() {
  const float duration = _blinkDuration.RandomInRange();
  SetEyes(false);
  float elapsed = 0.0f;
  do {
    elapsed += Time::Delta();
    co_yield Wait::NextFrame();
  } while (elapsed < duration);
  SetEyes(true);
  while (_blinkTimer > 0.0f) {
    _blinkTimer -= Time::Delta();
    co_yield Wait::NextFrame();
  }
  // Keep this last: Run stops the routine that is making this call.
  Blink();
}

Routine SimpleBlinker::C_KeepEyesClosed(float duration) {
  SetEyes(false);
  for (float timer = 0.0f; timer < duration;) {
    timer += Time::Delta();
    co_yield Wait::NextFrame();
  }
  Blink();
}

}  // namespace vp
