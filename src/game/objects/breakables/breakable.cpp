/*
 * Breaks a body once, through a collision faster than _smashVelocityThreshold or a compression
 * past its own threshold. Both ways read the body's motion first, release each shard with a
 * velocity, a spin and a random push, then hand over to BecomeBroken, which swaps renderers and
 * colliders, tells the VPObject if there is one and freezes the body. Both check _broken, so a
 * later hit changes nothing.
 */
#include "game/objects/breakables/breakable.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

/// The share of the impact's speed with which shards bounce off.
constexpr float kShardBounce = 0.3f;
// Impulses for each unit of speed or spin.
constexpr float kShardScatter = 0.03f;
constexpr float kMaxImpactTumble = 100.0f;
constexpr float kCrushTumble = 0.1f;

template <class T>
void SetAllEnabled(const std::vector<Ref<T>>& components, bool enabled) {
  for (Ref<T> component : components) component->SetEnabled(enabled);
}

}  // namespace

VP_DESCRIBE(Breakable, Component) {
  VP_FIELDS(_smashVelocityThreshold, _smashCompressionThreshold, _shards, _renderers,
            _brokenRenderers, _wholeColliders, _brokenColliders);
  VP_OPERATIONS(OnCompression, CompressionBreak);
  VP_READOUT("IsBroken", self._broken);
}

void Breakable::WhenEnabled() {
  _particleLayer = Layers::FromName("Particles");
  _rb = FindComponent<RigidBody>();
  _objectBase = FindComponent<VPObject>();
}

void Breakable::WhenCollisionEntered(const Collision& collision) {
  if (collision.GetSceneObject()->GetLayer() == _particleLayer) return;
  if (collision.relativeVelocity.Length() > _smashVelocityThreshold) Break(collision);
}

void Breakable::OnCompression(float frac) {
  if (frac > _smashCompressionThreshold) CompressionBreak((frac + 1.0f) * _smashVelocityThreshold);
}

void Breakable::Break(const Collision& collision) {
  if (_broken) return;
  const Vec3 spin = _rb->GetAngularVelocity();
  const float speed = collision.relativeVelocity.Length();
  // Mirroring keeps the length of the relative velocity, so an impact at 12 m/s sends each shard
  // off at 3.6 m/s before its random push.
  const Vec3 bounce = Reflect(-collision.relativeVelocity, collision.GetContact(0).normal);
  for (Ref<RigidBody> shard : _shards) {
    FreeShard(*shard, bounce * kShardBounce, spin);
    const Vec3 tumble{Random::Value(), Random::Value(), Random::Value()};
    // Each axis of the spin is scaled by its own random factor, so a body that was not spinning
    // gives no torque.
    shard->AddTorque(Scale(spin, tumble) * kMaxImpactTumble, ForceKind::Impulse);
    shard->AddForce(Random::UnitVector() * speed * kShardScatter, ForceKind::Impulse);
  }
  BecomeBroken(speed);
}

void Breakable::CompressionBreak(float crushForce) {
  if (_broken) return;
  const Vec3 velocity = _rb->GetVelocity();
  const Vec3 spin = _rb->GetAngularVelocity();
  for (Ref<RigidBody> shard : _shards) {
    FreeShard(*shard, velocity, spin);
    shard->AddTorque(Random::UnitVector() * spin.Length() * kCrushTumble, ForceKind::Impulse);
    shard->AddForce(Random::UnitVector() * velocity.Length() * kShardScatter, ForceKind::Impulse);
  }
  BecomeBroken(crushForce);
}

void Breakable::FreeShard(RigidBody& shard, Vec3 velocity, Vec3 spin) {
  shard.GetSceneObject()->SetActive(true);
  // Moved up beside the body, so that a shard no longer follows it.
  shard.GetTransform()->SetParent(GetTransform()->GetParent());
  shard.SetAngularVelocity(spin);
  shard.SetVelocity(velocity);
}

void Breakable::BecomeBroken(float impactSpeed) {
  _broken = true;
  SetAllEnabled(_renderers, false);
  SetAllEnabled(_brokenRenderers, true);
  SetAllEnabled(_wholeColliders, false);
  SetAllEnabled(_brokenColliders, true);
  if (_objectBase) _objectBase->OnBreak(_brokenColliders, _brokenRenderers, impactSpeed);
  _rb->SetUseGravity(false);
  _rb->SetKinematic(true);
}

}  // namespace vp
