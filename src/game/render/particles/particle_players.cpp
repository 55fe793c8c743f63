/*
 * Two components start pooled effects through VPParticleManager::PlayParticle as they are enabled.
 * The first keeps no handle and so never stops what it played. The second stores the returned
 * instance and stops it when disabled, provided that it still owns it.
 */
#include "game/render/particles/particle_players.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {

VP_DESCRIBE(VPParticleForAnimations, Component) {
  VP_FIELDS(particleToUse, defaultTransformParticle, playOnEnable, EmissionSpace);
  VP_OPERATIONS(PlayParticles);
}

void VPParticleForAnimations::WhenEnabled() {
  if (!defaultTransformParticle) defaultTransformParticle = GetTransform();
  if (playOnEnable) PlayParticles();
}

void VPParticleForAnimations::PlayParticles() {
  VPParticleManager::PlayParticle(this, particleToUse, defaultTransformParticle, EmissionSpace);
}

VP_DESCRIBE(BushParticlePlayer, Component) { VP_FIELDS(pType); }

void BushParticlePlayer::WhenEnabled() {
  Ref<LookupableObject> head;
  // With no object found under this id nothing plays, and WhenDisabled then has nothing to stop.
  if (!LookupableObject::GetFromId("BushHead", head)) return;
  particleInstance =
      VPParticleManager::PlayParticle(this, pType, head->GetTransform(), VPSpaces::MechInterior);
}

void BushParticlePlayer::WhenDisabled() {
  // Emptying the field first drops the handle even when the instance now belongs to another owner.
  const std::shared_ptr<ParticleFXInstance> played = std::exchange(particleInstance, nullptr);
  // The pool may have handed the instance on, or gone with its scene.
  if (played && played->owner == this && played->instRoot) VPParticleManager::StopParticle(played);
}

}  // namespace vp
