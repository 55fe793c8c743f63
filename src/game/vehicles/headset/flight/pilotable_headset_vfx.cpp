/*
 * Drives the wind and boost particles and a global shader warp from the throttle and speed. Init
 * stores the authored positions and emission rate, which each frame then scales or offsets by the
 * boost amount. While the throttle boosts, Boost raises that amount toward 1; otherwise Cruise
 * lowers it and sets the wind from the speed. The wasBoosting flag stays set through the fade-out,
 * so it marks the warp as in use and not just the throttle as boosting.
 */
#include "game/vehicles/headset/flight/pilotable_headset_vfx.h"

#include "engine/render/particles/particle_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/shader_values.h"
#include "engine/scene/prelude.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

namespace {

constexpr float kBoostRate = 5.0f;  // of the way a second, in and out
constexpr float kBoostWindRate = 100.0f;
constexpr float kBoostWindSpeed = 30.0f;
constexpr float kBoostWindSize = 0.01f;
constexpr float kMinWindRate = 6.0f;
constexpr float kMaxWindRate = 25.0f;
constexpr float kMinWindSpeed = 2.0f;
constexpr float kMaxWindSpeed = 15.0f;
constexpr float kCruiseWindSize = 0.004f;

const PropertyId kGlobalVacuumRange("_GlobalVacuumRange");
const PropertyId kGlobalHeadsetVac("_GlobalHeadsetVac");
const PropertyId kGlobalVacuumPosition("_GlobalVacuumPosition");
const PropertyId kGlobalVacuumPower("_GlobalVacuumPower");

}  // namespace

VP_DESCRIBE(PilotableHeadsetVFX, Component) {
  VP_FIELDS(speedParticles, boostParticles, vacPoint, boostParticleOffset, warpPower, warpRange);
  VP_OPERATIONS(Reset);
}

void PilotableHeadsetVFX::Init(PilotableHeadset& headset) {
  parentHeadset = headset;
  const Vec3 hsv = headset.GetBoostLightColor().ToHsv();
  // Keeps the hue and brightness of the boost light but forces full saturation.
  boostParticles->startColor = Color::FromHsv(hsv.x, 1.0f, hsv.z);
  for (const Ref<ParticleSystem>& system : {speedParticles, boostParticles}) {
    system->GetSceneObject()->SetActive(true);
    if (const Ref<ParticleRenderer> renderer = system->FindComponent<ParticleRenderer>()) {
      VPMaterialManager::GetGlobalNoVac()->AddRenderer(renderer);
    }
  }
  defBoostPos = boostParticles->GetTransform()->GetLocalPosition();
  defWindPos = speedParticles->GetTransform()->GetLocalPosition();
  // Must be read before the rate is zeroed below, or the boost particles would never emit.
  defBoostRate = boostParticles->emissionRate.multiplier;
  boostParticles->emissionRate = 0.0f;
  speedParticles->emissionRate = 0.0f;
}

void PilotableHeadsetVFX::WhenDisabled() {
  // The warp values are global to the shaders and would outlast this component, and a disabled
  // component gets no more frames in which to fade them out.
  if (wasBoosting) Reset();
}

void PilotableHeadsetVFX::Reset() {
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetFloat(kGlobalVacuumRange, 0.0f);
  globals.SetFloat(kGlobalHeadsetVac, 0.0f);
  globals.SetFloat(kGlobalVacuumPower, 0.0f);
  boostInterp = 0.0f;
  wasBoosting = false;
}

void PilotableHeadsetVFX::EveryFrame() {
  if (!parentHeadset || !parentHeadset->Throttle()) return;
  const float dt = Time::Delta();
  if (parentHeadset->Throttle()->IsBoosting) {
    Boost(dt);
  } else {
    Cruise(dt);
  }
  // Both systems follow the same amount: at 0.5 the boost particles emit at half their authored
  // rate and both sit halfway along the offset.
  boostParticles->emissionRate = defBoostRate * boostInterp;
  boostParticles->GetTransform()->SetLocalPosition(defBoostPos + boostParticleOffset * boostInterp);
  speedParticles->GetTransform()->SetLocalPosition(defWindPos + boostParticleOffset * boostInterp);
}

void PilotableHeadsetVFX::SetWarp() {
  ShaderGlobals& globals = ShaderGlobals::Get();
  // Written again on each warped frame, because the centre moves with the headset.
  globals.SetVector(kGlobalVacuumPosition, Vec4(vacPoint->GetPosition(), 0.0f));
  globals.SetFloat(kGlobalVacuumPower, boostVisPower);
}

void PilotableHeadsetVFX::Boost(float dt) {
  // The range and the switch need setting only as the warp begins; power and position are
  // refreshed by SetWarp.
  if (!wasBoosting) {
    wasBoosting = true;
    ShaderGlobals::Get().SetFloat(kGlobalVacuumRange, warpRange);
    ShaderGlobals::Get().SetFloat(kGlobalHeadsetVac, 1.0f);
  }
  speedParticles->emissionRate = kBoostWindRate;
  speedParticles->startSpeed = kBoostWindSpeed;
  speedParticles->startSize.multiplier = kBoostWindSize;
  // Moves a share of the remaining way, so it is quick at first and then eases: with a 0.02 s
  // frame the share is 0.1, and the amount goes 0, 0.1, 0.19.
  boostInterp = Math::Lerp(boostInterp, 1.0f, kBoostRate * dt);
  boostVisPower = boostInterp * warpPower;
  SetWarp();
}

void PilotableHeadsetVFX::Cruise(float dt) {
  if (wasBoosting) {
    boostInterp = Math::Lerp(boostInterp, 0.0f, kBoostRate * dt);
    boostVisPower = boostInterp * warpPower;
    SetWarp();
    // The easing nears zero without landing on it, so a near-zero power ends the warp and switches
    // the global values off.
    if (Math::Approximately(boostVisPower, 0.0f)) {
      ShaderGlobals& globals = ShaderGlobals::Get();
      globals.SetFloat(kGlobalHeadsetVac, 0.0f);
      globals.SetFloat(kGlobalVacuumPower, 0.0f);
      globals.SetFloat(kGlobalVacuumRange, 0.0f);
      wasBoosting = false;
    }
  }
  // Checked after the fade above, so a boost that ends in a hover still fades out. No new wind is
  // emitted while hovering.
  if (parentHeadset->GetIsHovering()) {
    speedParticles->emissionRate = 0.0f;
    return;
  }
  const float max = parentHeadset->MaxForwardSpeed();
  // A region that stops the headset makes the top speed 0: the wind is then still.
  const float s = max == 0.0f ? 0.0f : Math::Clamp01(parentHeadset->CurrentSpeed() / max);
  // At half speed this gives a rate of 15.5 and, below, a start speed of 8.5. The clamp on the
  // share keeps both within their limits.
  speedParticles->emissionRate = Math::Lerp(kMinWindRate, kMaxWindRate, s);
  speedParticles->startSpeed = Math::Lerp(kMinWindSpeed, kMaxWindSpeed, s);
  speedParticles->startSize.multiplier = kCruiseWindSize;
}

}  // namespace vp
