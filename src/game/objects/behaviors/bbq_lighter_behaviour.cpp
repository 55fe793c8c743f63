/*
 * Turns the pull of a held lighter's trigger into sparks, a flame and in time a fire on the object
 * in front of it. Each step reads the grip; crossing the threshold strikes once, and while lit,
 * FindTarget casts a ray and HeatTarget adds to the heating time of what it found. Letting go puts
 * out flame and smoke.
 */
#include "game/objects/behaviors/bbq_lighter_behaviour.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/grabbing/grab_handle.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

// The trigger piece's local z.
constexpr float kTriggerAtRest = 0.1f;
constexpr float kTriggerPulled = 0.15f;
/// The smoke's emission multiplier as the target catches fire.
constexpr float kMaxSmoke = 30.0f;

}  // namespace

VP_DESCRIBE(BBQLighterBehaviour, VPObjectBehavior) {
  VP_FIELDS(igniteChance, triggerThreshold, raycastDistance, ignitionSpeed, mask, trigger,
            raycastOrigin, tip, triggerHandle, triggerSFX, flameSFX);
  VP_READOUT("lit", self.lit);
}

void BBQLighterBehaviour::OnGrabFixedUpdate() {
  // The piece slides with the grip: a strength of 0.5 puts it at 0.125.
  trigger->SetLocalPosition(
      trigger->GetLocalPosition().WithZ(Math::Lerp(kTriggerAtRest, kTriggerPulled, gripStrength)));
  gripStrength = triggerHandle->triggerInput;
  // A grip exactly at the threshold changes nothing, so flame and pull stay as they are.
  // FindTarget must run first, as HeatTarget relies on the burnTarget it sets.
  if (gripStrength > triggerThreshold) {
    if (!std::exchange(triggered, true)) Strike();
    if (lit && FindTarget()) HeatTarget();
  } else if (gripStrength < triggerThreshold) {
    triggered = false;
    PutOut();
  }
}

void BBQLighterBehaviour::Strike() {
  triggerSFX->PlayOnSelf();
  VPParticleManager::PlayParticle(this, ParticleTypes::LighterSparks, tip, VPSpaces::MechInterior);
  if (Random::Value() <= igniteChance) return;
  flameSFX->PlayOnSelf();
  fireInst = VPParticleManager::PlayParticle(this, ParticleTypes::LighterFlame, tip,
                                             VPSpaces::MechInterior);
  // Without a flame instance the lighter stays unlit, and the next attempt needs a release first,
  // since the pull is already marked as used.
  lit = fireInst != nullptr;
}

bool BBQLighterBehaviour::FindTarget() {
  const RayHit hit = Physics::Raycast({raycastOrigin->GetPosition(), raycastOrigin->GetForward()},
                                      raycastDistance * GetTransform()->GetLossyScale().x, mask);
  // Emptied before the outcome is known, so a single step off the object while lit makes its
  // heating start again from zero.
  const Ref<VPObject> previous = std::exchange(burnTarget, nullptr);
  if (!hit) {
    StopEffect(smokeInst);
    return false;
  }

  hitPoint = hit.point;
  if (!Owns(smokeInst)) {
    smokeInst = VPParticleManager::PlayParticle(this, ParticleTypes::LighterSmoke, hitPoint,
                                                Quat::Identity(), VPSpaces::MechInterior);
  }
  if (smokeInst) {
    smokeInst->instRoot->GetTransform()->SetPosition(
        VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior)->TransformPoint(hitPoint));
  }

  const Ref<VPObject> object = hit.GetBody() ? hit.GetBody()->FindComponent<VPObject>() : nullptr;
  // Smoke has been placed by now, so it also rises from surfaces that cannot be lit and from
  // objects already burned.
  if (!object || std::ranges::count(burnedObjects, object)) return false;
  if (object != previous) ignitionTime = 0.0f;
  burnTarget = object;
  return true;
}

void BBQLighterBehaviour::HeatTarget() {
  if (ignitionTime > ignitionSpeed) {
    burnedObjects.push_back(burnTarget);
    VPGlobals::GetMech()->fireManager->StartFireAtObject(*burnTarget, false);
    return;
  }
  ignitionTime += Time::Delta();
  // The check avoids a division by zero. With an ignitionSpeed of 2, one second of heating gives
  // half of the full smoke, 15.
  if (smokeInst && ignitionSpeed > 0.0f) {
    smokeInst->SetEmissionRateMultiplier(ignitionTime / ignitionSpeed * kMaxSmoke);
  }
}

void BBQLighterBehaviour::PutOut() {
  lit = false;
  StopEffect(fireInst);
  StopEffect(smokeInst);
  flameSFX->Stop();
}

bool BBQLighterBehaviour::Owns(const std::shared_ptr<ParticleFXInstance>& effect) const {
  return effect && effect->owner == this;
}

// An instance that now belongs to another owner is only forgotten, not stopped. Null is accepted,
// as PutOut runs on every step with the trigger released.
void BBQLighterBehaviour::StopEffect(std::shared_ptr<ParticleFXInstance>& effect) {
  if (Owns(effect)) VPParticleManager::StopParticle(effect);
  effect = nullptr;
}

}  // namespace vp
