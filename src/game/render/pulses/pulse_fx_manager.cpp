/*
 * Drives one world pulse at a time through global shader values. BeginPulse stores the source and
 * resets the progress, EveryFrame advances it and writes the ring radii, and at full progress the
 * source is parked and the keyword switched off. At the default speed of 0.5 a pulse lasts two
 * seconds.
 */
#include "game/render/pulses/pulse_fx_manager.h"

#include "engine/render/shader_values.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

const PropertyId kSourceId = "_PulseSrc";
const PropertyId kMainRingId = "_MainPulseRing";
const PropertyId kGlitchRingId = "_GlitchPulseRing";
const PropertyId kGlitchRingOnId = "_GlitchRingOn";
const PropertyId kMaxDistanceId = "_PulseMaxDist";

constexpr char kKeyword[] = "PULSE";
constexpr Vec4 kParkedSource{1000.0f, 1000.0f, 1000.0f, 1.0f};
constexpr float kGlitchStart = 0.1f;    // the main ring's progress when the glitch ring sets out
constexpr float kGlitchSpeedUp = 5.0f;  // against the main ring

}  // namespace

VP_DESCRIBE(PulseFXManager, Component) {
  VP_FIELDS(pulseMaxDistance, pulseInputMag, pulseSpeed);
  VP_OPERATIONS(ResetGlobalVars);
}

void PulseFXManager::WhenWoken() {
  if (instance) Fail("Only one instance of PulseFX in a scene is allowed.");
  instance = this;
}

void PulseFXManager::WhenEnabled() {
  // Takes the place back after a disable, unless another manager has filled it.
  if (!instance) instance = this;
}

void PulseFXManager::WhenDisabled() {
  // Only the holder empties the place, so disabling another manager leaves it alone.
  if (instance == this) instance = nullptr;
}

void PulseFXManager::BeginPulse(Vec3 position, Vec3 direction, bool shouldGlitch, float mag,
                                VPSpaces pulseOriginSpace) {
  Log::Info("Beginning Pulse");
  // Kept after the pulse ends, as ResetGlobalVars parks only the shader's copy.
  // GetDelayForPosition measures from this one.
  _PulseSrc = Vec4(position, static_cast<float>(ToInt(pulseOriginSpace)));
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetVector(kSourceId, _PulseSrc);
  globals.SetVector("_PulseDir", direction);
  globals.SetFloat(kMaxDistanceId, pulseMaxDistance);
  globals.SetFloat("_PulseInputMag", pulseInputMag);
  globals.SetFloat("_PulseMag", mag);
  if (!isPulsing) {
    Log::Info("Enabling Pulse Keyword");
    globals.EnableKeyword(kKeyword);
  }
  isPulsing = true;
  glitch = shouldGlitch;
  _MainPulseRing = 0.0f;
}

void PulseFXManager::EveryFrame() {
  if (!isPulsing) return;
  ShaderGlobals& globals = ShaderGlobals::Get();
  _MainPulseRing += pulseSpeed * Time::Delta();
  globals.SetFloat(kMainRingId, _MainPulseRing * pulseMaxDistance);
  if (glitch) {
    // With a reach of 5, progress 0.05 gives -1.25 and the ring is off, 0.2 gives 2.5 and it is
    // on, and from 0.3 it stays at 5 and is off again.
    const float radius =
        pulseMaxDistance * Math::Min((_MainPulseRing - kGlitchStart) * kGlitchSpeedUp, 1.0f);
    globals.SetFloat(kGlitchRingOnId, radius > 0.0f && radius < pulseMaxDistance ? 1.0f : 0.0f);
    globals.SetFloat(kGlitchRingId, radius);
  }
  if (_MainPulseRing >= 1.0f) {
    isPulsing = false;
    ResetGlobalVars();
  }
}

void PulseFXManager::ResetGlobalVars() {
  Log::Info("Disabling Pulse Keyword");
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetVector(kSourceId, kParkedSource);
  globals.SetFloat(kMainRingId, 0.0f);
  globals.DisableKeyword(kKeyword);
}

bool PulseFXManager::GetDelayForPosition(Vec3 position, float& delay) const {
  const float distance = Distance(position, _PulseSrc.XYZ());
  const bool isReached = distance <= pulseMaxDistance;
  // The glitch ring's formula solved for progress. At distance 2.5 of 5 that is 0.1 + 0.5 / 5 =
  // 0.2, or 0.4 seconds at speed 0.5. Both the reach and the speed must be above zero.
  const float progress = kGlitchStart + distance / pulseMaxDistance / kGlitchSpeedUp;
  delay = isReached ? progress / pulseSpeed : 0.0f;
  return isReached;
}

}  // namespace vp
