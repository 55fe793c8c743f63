/*
 * Wraps a timeline player in a routine, and keeps the handle of that routine as the record of
 * whether the timeline is playing. Pausing and stopping act on player and routine together, so
 * that a waiting sequence keeps step with the picture.
 */
#include "game/story/sequences/timeline_controller.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {
namespace {

constexpr double kEarlyEnd = 0.1;  // seconds

}  // namespace

VP_DESCRIBE(TimelineController, Component) {
  VP_FIELDS(_director);
  VP_OPERATIONS(RunTimeline, StopTimeline, SetPause);
  VP_READOUT("IsPlaying", self.IsPlaying());
}

RoutineHandle TimelineController::RunTimeline() {
  _timelineRoutine = GlobalCoroutineContainer::AddThread(C_RunTimeline(), this);
  return _timelineRoutine;
}

Routine TimelineController::C_RunTimeline() {
  if (_director) {
    _director->GetSceneObject()->SetActive(true);
    _director->Play();
  }
  co_yield Wait::NextFrame();
  co_yield Wait::NextFrame();
  // Each test reads the time left as it was in the frame before.
  double timeLeft = _director ? _director->GetDuration() - _director->GetTime() : 0.0;
  while (timeLeft > kEarlyEnd && _director) {
    // With a duration of 5 seconds, a reading at 4.92 leaves 0.08, and the loop ends one frame
    // after it.
    timeLeft = _director->GetDuration() - _director->GetTime();
    co_yield Wait::NextFrame();
  }
  // From here on `StopTimeline` does nothing, so the player runs out its last moments undisturbed.
  _timelineRoutine = nullptr;
}

void TimelineController::StopTimeline() {
  if (!IsPlayingOrPaused()) return;
  if (_director) _director->Stop();
  std::exchange(_timelineRoutine, nullptr).StopIfActive();
}

void TimelineController::SetPause(bool isPaused) {
  if (!IsPlayingOrPaused() || !_director) return;
  if (isPaused) {
    _director->Pause();
    _timelineRoutine.Pause();
  } else {
    _director->Resume();
    _timelineRoutine.Resume();
  }
}

}  // namespace vp
