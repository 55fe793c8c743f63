/*
 * An emitter plays every entry of its list through VPParticleManager, and a second component
 * drives such an emitter from glove collisions. The handles that come back are dropped, so nothing
 * here can stop an effect once it is emitted.
 */
#include "game/render/particles/vp_particle_emitter.h"

#include "engine/scene/prelude.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/tools/plug_gun/punch_collider.h"

namespace vp {

VP_DESCRIBE(VPParticleEmitter::Emission) {
  VP_FIELDS(ParticleType, OverrideEmissionSource, UseEmissionMultipler, EmissionMultiplier,
            UseVelocityMultiplier, VelocityMultiplier, UseColorOverride, OverrideColor,
            UseEmitterScale);
}

VP_DESCRIBE(VPParticleEmitter, Component) {
  VP_FIELDS(DefaultEmissionSource, ParticleEmissions, EmissionSpace);
  VP_OPERATIONS(EmitParticles);
}

void VPParticleEmitter::WhenWoken() {
  if (!DefaultEmissionSource) DefaultEmissionSource = GetTransform();
}

void VPParticleEmitter::EmitParticles() {
  for (const Emission& emission : ParticleEmissions) {
    const Ref<Transform> source =
        emission.OverrideEmissionSource ? emission.OverrideEmissionSource : DefaultEmissionSource;
    // A stored multiplier counts only while its flag is set: with UseVelocityMultiplier off, a
    // VelocityMultiplier of 0 is ignored and 1 is passed.
    VPParticleManager::PlayParticle(
        this, emission.ParticleType, source, EmissionSpace,
        emission.UseVelocityMultiplier ? emission.VelocityMultiplier : 1.0f,
        emission.UseEmissionMultipler ? emission.EmissionMultiplier : 1.0f,
        emission.UseColorOverride ? std::optional(emission.OverrideColor) : std::nullopt,
        emission.UseEmitterScale);
  }
}

VP_DESCRIBE(VPParticleAtCollisionPoint, Component) {
  VP_FIELDS(_emitter, _collider, _alignWithPunch);
}

void VPParticleAtCollisionPoint::WhenEnabled() {
  if (!_collider) return;
  _collider->onGloveCollisionAction.Add(*this, &VPParticleAtCollisionPoint::OnGloveCollision);
}

void VPParticleAtCollisionPoint::WhenDisabled() {
  // Undoes the Add in WhenEnabled; without it, each new enable would add another handler and one
  // hit would emit several times.
  if (_collider) _collider->onGloveCollisionAction.RemoveAll(*this);
}

void VPParticleAtCollisionPoint::OnGloveCollision(const Collision& collision) {
  const ContactPoint& contact = collision.GetContact(0);
  // The move must come before EmitParticles, because PlayParticle reads the source's pose during
  // the call.
  _emitter->GetTransform()->SetPosition(contact.point);
  if (_alignWithPunch) _emitter->GetTransform()->SetUp(contact.normal);
  _emitter->EmitParticles();
}

}  // namespace vp
