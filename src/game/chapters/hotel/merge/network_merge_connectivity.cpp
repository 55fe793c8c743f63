/*
 * Runs a signal light through timed colour steps and decides whether a connection attempt lands on
 * a success step. PowerUp starts a routine that calls Tick once a frame, and Tick calls Advance
 * when the step's time is up. TryMakeConnection reads the same _currentStep: a hit stops the
 * routine, a miss sets the cooldown that Tick then counts down. The cooldown therefore falls only
 * while the light is powered. SetColor needs the material instance made on enabling to change the
 * light itself.
 */
#include "game/chapters/hotel/merge/network_merge_connectivity.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {

VP_DESCRIBE(NetworkMergeConnectivity::PatternStep) { VP_FIELDS(Color, Duration, IsSuccess); }

VP_DESCRIBE(NetworkMergeConnectivity, Component) {
  VP_FIELDS(_signalLight, _failedBarks, _offColor, _powerDownSfx, _waitingRoot, _successRoot,
            _failRoot, _pattern);
  VP_OPERATIONS(PowerUp, PowerDown);
  VP_READOUT("step", self.GetCurrentStep());
}

namespace {

const PropertyId kEmissive("_Emissive");

void Show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// The success steps are indices 2, 7 and 10, lasting 0.1, 0.3 and 0.7 seconds. One cycle adds up
// to 6.8 seconds, of which 1.1 can connect.
std::vector<NetworkMergeConnectivity::PatternStep> NetworkMergeConnectivity::DefaultPattern() {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1}, yellow{1, 0.92f, 0.016f, 1},
      magenta{1, 0, 1, 1};
  return {{red, 1.0f, false},    {blue, 1.0f, false}, {green, 0.1f, true},
          {yellow, 0.2f, false}, {red, 0.5f, false},  {blue, 0.5f, false},
          {yellow, 0.5f, false}, {green, 0.3f, true}, {blue, 0.5f, false},
          {yellow, 0.5f, false}, {green, 0.7f, true}, {magenta, 1.0f, false}};
}

// Resets the displays and the colour but not the step, its timer or the cooldown, so a later
// PowerUp resumes the old position.
void NetworkMergeConnectivity::WhenEnabled() {
  if (_signalLight)
    _materialInstance = VPMaterialManagerExtensions::AssignMaterialInstance(_signalLight);
  Show(_waitingRoot, true);
  Show(_successRoot, false);
  Show(_failRoot, false);
  SetColor(_offColor);
}

void NetworkMergeConnectivity::WhenDisabled() {
  if (!_materialInstance) return;
  // As a status light's, the renderer lets go of the copy first, to be given a new one.
  if (_signalLight) VPMaterialManagerExtensions::RevertToBaseMaterial(_signalLight);
  Destroy(std::exchange(_materialInstance, nullptr));
}

void NetworkMergeConnectivity::SetColor(Color color) {
  // Recorded even without a material instance, so GetShownColor reports the last colour asked for.
  _shownColor = color;
  if (_materialInstance)
    VPMaterialManagerExtensions::SetSharedColor(_materialInstance, kEmissive, color);
}

void NetworkMergeConnectivity::PowerUp() {
  // Without this stop, a second PowerUp would leave two routines ticking and the pattern would run
  // at double speed.
  _powerRoutine.StopIfActive();
  _powerRoutine = GlobalCoroutineContainer::AddThread(C_Power(), this);
}

void NetworkMergeConnectivity::PowerDown() {
  _powerRoutine.StopIfActive();
  SetColor(_offColor);
  if (_powerDownSfx) _powerDownSfx->PlayOnSelf();
}

Routine NetworkMergeConnectivity::C_Power() {
  for (;;) {
    Tick();
    co_yield Wait::NextFrame();
  }
}

void NetworkMergeConnectivity::Tick() {
  // The early return freezes the step timer. The frame that brings the cooldown to zero or below
  // returns too, so the waiting display comes back on the next tick.
  if (_failureCooldownTimer > 0.0f) {
    _failureCooldownTimer -= Time::Delta();
    return;
  }
  Show(_failRoot, false);
  Show(_waitingRoot, true);
  _currentTimer -= Time::Delta();
  if (_currentTimer <= 0.0f) Advance();
}

void NetworkMergeConnectivity::Advance() {
  // An empty pattern would make the modulo below divide by zero. With twelve steps, index 11 wraps
  // to 0.
  if (_pattern.empty()) return;
  _currentStep = (_currentStep + 1) % static_cast<int>(_pattern.size());
  const PatternStep& step = _pattern[static_cast<size_t>(_currentStep)];
  // The overshoot is dropped, so a step lasts until the first frame at or past its duration. The
  // timer starts at 0, so the first tick moves straight to step 1.
  _currentTimer = step.Duration;
  SetColor(step.Color);
}

bool NetworkMergeConnectivity::TryMakeConnection() {
  const auto index = static_cast<size_t>(_currentStep);
  if (index < _pattern.size() && _pattern[index].IsSuccess) {
    _powerRoutine.StopIfActive();
    Show(_waitingRoot, false);
    Show(_failRoot, false);
    Show(_successRoot, true);
    return true;
  }
  // A repeated attempt during the cooldown meets the same frozen step; it fails without extending
  // the cooldown or barking again.
  if (_failureCooldownTimer > 0.0f) return false;
  _failureCooldownTimer = FAILURE_COOLDOWN;
  Show(_failRoot, true);
  Show(_waitingRoot, false);
  if (_failedBarks && !_failedBarks->IsPlaying()) _failedBarks->TryInterrupt();
  return false;
}

}  // namespace vp
