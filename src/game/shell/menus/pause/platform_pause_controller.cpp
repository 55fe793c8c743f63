/*
 * Derives one paused state from static focus flags and, when it changes, passes it to time, input,
 * subscribers and audio, in that order.
 */
#include "game/shell/menus/pause/platform_pause_controller.h"

#include "engine/scene/application.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/tweens.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(PlatformPauseController, Component) { VP_OPERATIONS(OnApplicationFocus); }

Event<bool> PlatformPauseController::_onPauseStateChange;

bool PlatformPauseController::ShouldBePaused() {
  // Losing one of the four is enough to pause, and _debugPause does so alone.
  return !(_isApplicationFocused && _isHmdMounted && _hasVrFocus && _hasInputFocus) || _debugPause;
}

void PlatformPauseController::WhenWoken() {
  ZoExtensions::SetPlatformPauseQuery(&ShouldBePaused);
  OnApplicationFocus(Application::HasFocus());  // it may have changed behind the logos
}

void PlatformPauseController::OnApplicationFocus(bool hasFocus) {
  _isApplicationFocused = hasFocus;
  Refresh();
}

void PlatformPauseController::Refresh() {
  const bool isPaused = ShouldBePaused();
  // Repeated focus events stop here. The state starts as unpaused, so waking with focus tells
  // nobody.
  if (isPaused == _currentPauseState) return;
  _currentPauseState = isPaused;
  VPTimeInfo::SetGlobalPause(isPaused);
  VPInput::IsInputPaused = isPaused;
  _onPauseStateChange.Raise(isPaused);

  // Comes last, so that time, input and subscribers follow the change even when there is no audio
  // manager yet.
  if (!VPGlobals::I || !VPGlobals::I->audioManager) return;
  if (isPaused) {
    VPGlobals::I->audioManager->PauseAllActiveAudioEmitters(this);
  } else {
    VPGlobals::I->audioManager->ResumeAllActiveAudioEmitters(this);
  }
}

}  // namespace vp
