/*
 * Applies foveation and render scales by writing each value both to the headset's settings and to
 * a static copy that the getters return.
 */
#include "game/render/camera/vp_ffr_controller.h"

#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/xr/headset.h"

namespace vp {
namespace {

bool RunsOnHeadset() { return !Application::GetSetup().isFlatScreen; }

}  // namespace

void VPFFRController::Initialize(FFRLevels level, bool isDynamic) {
  SetDynamicFoveation(isDynamic);
  SetFFRLevel(level);
}

void VPFFRController::SetFFRLevel(int level) {
  if (!RunsOnHeadset()) return;
  Headset::Get().settings.foveationLevel = _currentFFRLevel = level;
}

void VPFFRController::SetDynamicFoveation(bool isEnabled) {
  if (!RunsOnHeadset()) return;
  // A headset run whose headset is absent logs an error and leaves both the setting and the
  // remembered value as they were.
  if (!Headset::Get().IsPresent()) {
    Log::Error("Can't set Dynamic Foveation level");
    return;
  }
  Headset::Get().settings.isFoveationDynamic = _isDynamicFFREnabled = isEnabled;
}

void VPFFRController::SetEyeTextureResolutionScale(float scale) {
  Headset::Get().settings.eyeTextureScale = _currentEyeTextureResolutionScale = scale;
}

void VPFFRController::SetViewportScale(float scale) {
  Headset::Get().settings.viewportScale = _currentRenderViewportScale = scale;
}

float VPFFRController::CycleEyeTextureResolutionScale() {
  // The index wraps: from 1.0 the first call gives 1.2 and the next 0.85. Setting a scale directly
  // does not move the index.
  _eyeTextureResolutionIndex =
      (_eyeTextureResolutionIndex + 1) % std::size(_eyeTextureResolutionScales);
  SetEyeTextureResolutionScale(_eyeTextureResolutionScales[_eyeTextureResolutionIndex]);
  return _currentEyeTextureResolutionScale;
}

float VPFFRController::CycleViewportScale() {
  // Starts on the last entry, so the first call wraps round to 0.25.
  _renderViewportScaleIndex = (_renderViewportScaleIndex + 1) % std::size(_renderViewportScales);
  SetViewportScale(_renderViewportScales[_renderViewportScaleIndex]);
  return _currentRenderViewportScale;
}

}  // namespace vp
