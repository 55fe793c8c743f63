/*
 * Keeps the time scale, the global pause, the frame phase and a clock that stands still during a
 * pause. Each engine hook marks its phase and updates the counters.
 */
#include "game/shell/time/vp_time_info.h"

#include <chrono>

#include "engine/scene/prelude.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"

namespace vp {

VP_DESCRIBE(VPTimeInfo, Component) {
  VP_ORDER(-10000);
  VP_OPERATIONS(SetDebugTimescale);
  VP_READOUT("PauseFriendlyTime", self.PauseFriendlyTime);
  VP_READOUT("isGlobalPaused", self.IsGlobalPaused());
}

void VPTimeInfo::SetGlobalPause(bool isPaused) {
  if (isPaused == _isGlobalPaused) return;
  _isGlobalPaused = isPaused;
  Time::SetScale(isPaused ? 0.0f : _timeScale);
}

void VPTimeInfo::SetTimeScale(float timeScale) {
  _timeScale = timeScale;
  // During a global pause the scale is only stored; `SetGlobalPause` applies it when the pause
  // ends.
  if (!_isGlobalPaused) Time::SetScale(timeScale);
}

void VPTimeInfo::SetDebugTimescale(float timescale) {
  debugOverrideTimescale = timescale;
  SetTimeScale(timescale);
}

void VPTimeInfo::WhenWoken() {
  I = this;
  hasApplicationQuit = false;
}

void VPTimeInfo::EveryPhysicsStep() {
  CurrentFramePhase = FramePhases::FixedUpdate;
  ++NumFixedUpdates;
  // Counts from 0 within a frame, as the frame hooks put it back to -1: two steps in a row give 0
  // and 1.
  ++FixedUpdateIteration;
}

void VPTimeInfo::EveryFrame() {
  CurrentFramePhase = FramePhases::Update;
  FixedUpdateIteration = -1;
  ++NumUpdates;
  if (!Vennport::Menus::VPPauseMenuController::IS_PAUSE_MENU_OPEN && !_isGlobalPaused) {
    PauseFriendlyTime += Time::Now() - lastFrameTime;
  }
  // Also taken while paused, so that the first frame after a pause adds only its own step and not
  // the whole pause.
  lastFrameTime = Time::Now();
}

void VPTimeInfo::AfterFrame() {
  FixedUpdateIteration = -1;
  CurrentFramePhase = FramePhases::LateUpdate;
}

void VPTimeInfo::WhenQuitting() {
  using namespace std::chrono;
  I = nullptr;
  _isGlobalPaused = false;
  hasApplicationQuit = true;
  ticksOnLastQuit =
      static_cast<int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace vp
