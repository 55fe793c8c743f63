/*
 * Runs a sonar sweep by feeding a growing radius to global shader values. BeginPulse fixes the
 * source and direction for the shader, and AfterFrame advances the progress until it reaches 1 and
 * the values are reset. The stored source outlives the sweep, so delays can still be asked for
 * afterwards.
 */
#include "game/render/pulses/sonar_fx_manager.h"

#include "engine/render/shader_values.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

const PropertyId kSourceId = "_SonarSrc";
const PropertyId kRadiusId = "_SonarT";
const PropertyId kMaxDistanceId = "_SonarMaxDist";
const PropertyId kWidthId = "_SonarWidth";
const PropertyId kDirectionId = "_SonarDir";

constexpr Vec4 kParkedSource{1000.0f, 1000.0f, 1000.0f, 1.0f};

}  // namespace

VP_DESCRIBE(SonarFXManager, Component) {
  VP_FIELDS(sonarMaxDistance, sonarSectionWidth, sonarSpeed);
  VP_OPERATIONS(BeginPulse, ResetGlobalVars);
}

void SonarFXManager::BeginPulse(Ref<Transform> pulseTarget) {
  _sonarSource = Vec4(pulseTarget->GetPosition());
  // Kept for its facing only. Distances are taken from the stored source, even if the target moves
  // on.
  transformToFollow = pulseTarget;
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetVector(kSourceId, _sonarSource);
  globals.SetVector(kDirectionId, pulseTarget->GetForward());
  globals.SetFloat(kMaxDistanceId, sonarMaxDistance);
  globals.SetFloat(kWidthId, sonarSectionWidth);
  globals.EnableKeyword(SonarShaderKeyword);
  _isSonarActive = true;
  _currentSonarT = 0.0f;
}

void SonarFXManager::AfterFrame() {
  if (!_isSonarActive) return;
  _currentSonarT += sonarSpeed * Time::Delta();
  // Written before the end is checked, so on the last frame the reset below replaces it with 0.
  ShaderGlobals::Get().SetFloat(kRadiusId, sonarMaxDistance * _currentSonarT);
  if (_currentSonarT >= 1.0f) {
    _isSonarActive = false;
    ResetGlobalVars();
  }
}

void SonarFXManager::ResetGlobalVars() {
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetVector(kSourceId, kParkedSource);
  globals.SetFloat(kRadiusId, 0.0f);
  globals.DisableKeyword(SonarShaderKeyword);
}

bool SonarFXManager::GetDelayForPosition(Vec3 position, float& delay) const {
  const Vec3 offset = position - _sonarSource.XYZ();
  const float distance = offset.Length();
  // False before the first sweep, when there is no transform. A point exactly to the side has a
  // dot product of 0 and does not count.
  const bool isReached = transformToFollow && distance <= sonarMaxDistance &&
                         Dot(offset.Normalized(), transformToFollow->GetForward()) > 0.0f;
  // With a reach of 5 and a speed of 0.5, a point 2.5 away is passed after 0.5 / 0.5 = 1 second.
  delay = isReached ? distance / sonarMaxDistance / sonarSpeed : 0.0f;
  return isReached;
}

}  // namespace vp
