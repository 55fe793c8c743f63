/*
 * Follows the game's pause state through a PauseStateHelper and stops or resumes a timeline to
 * match.
 */
#include "game/shell/components/timeline_pause_controller.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/scene/prelude.h"
#include "game/shell/menus/pause/pause_state_helper.h"

namespace vp {

VP_DESCRIBE(TimelinePauseController, Component) { VP_FIELDS(_playableDirector); }

void TimelinePauseController::WhenWoken() {
  if (!_playableDirector) _playableDirector = FindComponent<TimelinePlayer>();
  // The callback captures this, so WhenDestroyed disposes of the helper.
  _pauseStateHelper =
      PauseStateHelper::Create([this](bool isPaused) { OnPauseStateChanged(isPaused); });
}

void TimelinePauseController::WhenDestroyed() {
  if (_pauseStateHelper) _pauseStateHelper->Dispose();
}

void TimelinePauseController::OnPauseStateChanged(bool isPaused) {
  // Repeated notices of the same state are dropped here, which keeps _pausedTime from being
  // overwritten.
  if (isPaused == _isCurrentlyPaused || !_playableDirector) return;
  if (!isPaused) {
    _isCurrentlyPaused = false;
    _playableDirector->SetTime(_pausedTime);
    _playableDirector->Play();
  } else if (_playableDirector->IsPlaying()) {
    // Set just for a timeline that was playing, so unpausing does not start one that had already
    // stopped.
    _isCurrentlyPaused = true;
    _pausedTime = _playableDirector->GetTime();
    _playableDirector->Pause();
  }
}

}  // namespace vp
