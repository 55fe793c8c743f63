/*
 * Builds up, shows and spends the glove's electric charge. While the ability is enabled and no
 * charge is held, TickCharging raises pulseChargeProgress with the stick pushed up and lowers it
 * otherwise, and drives the particles, the sphere and the sound from that one number.
 * CompleteCharge sets isCharged, which halts this ticking until SpendCharge clears it and fires
 * the pulse.
 */
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/render/materials/material_group.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/render/pulses/electro_pulse_fx_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {
namespace {

constexpr float kChargeStick = 0.7f;
constexpr float kElectroPunchScale = 0.5f;
constexpr float kElectroPunchRetractDelay = 0.085f;  // seconds
constexpr float kChargedSparksEmission = 3.0f;
constexpr int kChargedBurst = 50;

}  // namespace

bool PlugGun::IsElectroPulseEnabled() const {
  return useElectroPulse && VPGameData::ABILITIES->HasElectroPulseGlove() &&
         VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::ElectroBoxingGlove);
}

// isCharged is set before the event, so a listener already sees the charge. The glove's renderers
// join the charged material group with the charge and leave it when the charge goes.
void PlugGun::SetIsElectroPulseCharged(bool charged) {
  isCharged = charged;
  if (charged) OnChargeCompleted.Raise(*this);
  pulseChargeProgress = charged ? 1.0f : 0.0f;
  if (PulseChargeParticles) {
    PulseChargeParticles->GetSceneObject()->SetActive(charged);
    PulseChargeParticles->emissionRate.multiplier = charged ? MaxPulseChargeEmissionRate : 0.0f;
  }
  if (!chargedGloveMatGroup) return;
  for (Ref<Renderer> renderer : infestableRenderers) {
    charged ? chargedGloveMatGroup->AddRenderer(renderer)
            : chargedGloveMatGroup->RemoveRenderer(renderer);
  }
}

void PlugGun::SetChargingObjectsActive(bool active) {
  ZoExtensions::SetActiveGentle(*PulseChargeParticles->GetSceneObject(), active);
  ZoExtensions::SetActiveGentle(*chargeSphereT->GetSceneObject(), active);
  // Emptying the handle lets the next charge start its sound anew, as TickCharging plays it only
  // when there is no emitter.
  if (!active) std::exchange(chargeEmitter, nullptr).Stop();
}

void PlugGun::TickCharging(VPInput::Hand hand) {
  if (isCharged || !IsElectroPulseEnabled()) return;
  const bool isPushed = VPInput::IsTouchHeldUp(hand, kChargeStick);
  // At a PulseChargeSpeed of 0.5, a full charge takes about two seconds of holding, and a half
  // charge drains in one.
  pulseChargeProgress += (isPushed ? 1.0f : -1.0f) * Time::Delta() * PulseChargeSpeed;
  if (electroPulseChargeSFX) {
    if (pulseChargeProgress > 0.0f && !chargeEmitter) {
      chargeEmitter = electroPulseChargeSFX->PlayEvent(GetTransform());
    }
    if (chargeEmitter) {
      chargeEmitter->GetBackingData().volume =
          Math::Clamp01(pulseChargeProgress) * electroPulseChargeSFX->GetData().clipData->volume;
    }
  }
  chargeSphereT->SetLocalScale(Vec3::Splat(Easing::easeInElastic(0.0f, 1.0f, pulseChargeProgress)));
  // Tested before the clamp below: a progress already held to 1 would never exceed it, and the
  // charge would never complete. CompleteCharge leaves the progress at exactly 1, so the next line
  // keeps the objects active.
  if (pulseChargeProgress > 1.0f) CompleteCharge();
  SetChargingObjectsActive(pulseChargeProgress > 0.0f);

  pulseChargeProgress = Math::Clamp01(pulseChargeProgress);
  PulseChargeParticles->emissionRate.multiplier =
      MaxPulseChargeEmissionRate *
      (isCharged ? 1.0f : PulseChargeEmissionCurve.Evaluate(pulseChargeProgress));
}

void PlugGun::CompleteCharge() {
  SetIsElectroPulseCharged(true);
  const Ref<Transform> where = PulseChargeParticles->GetTransform();
  VPParticleManager::PlayParticle(this, ParticleTypes::Sparks, where, VPSpaces::World, 1.0f,
                                  kChargedSparksEmission);
  chargeCompleteElectroPulseSFX->PlayEvent(where);
  PulseChargeParticles->Emit(kChargedBurst);
  chargeSphereT->SetLocalScale(Vec3::One());
}

// Does not check that a charge is held; that is up to the caller.
void PlugGun::SpendCharge(Vec3 position, float scale) {
  SetIsElectroPulseCharged(false);
  VPGlobals::I->electroPulseFXController->NewPulse(position, true, nullptr, scale);
}

void PlugGun::ElectroPunch() {
  SpendCharge(GetHeadPosition(), kElectroPunchScale);
  StartRetractPlugWithDelay(kElectroPunchRetractDelay);
}

}  // namespace vp
