/*
 * Turns a hit into a fading wobble of _root around a recorded rest pose. The ways of hitting all
 * come down to HitFromDirectionWithMagnitude, which sets the direction, the strength and a fresh
 * clock, and starts C_Wobble if none is active. That routine reads these fields again on each
 * frame and displaces _root, until the strength has faded and the rest pose is written back.
 */
#include "game/core/components/motion/vp_transform_effect.h"

#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/tools/plug_gun/punch_collider.h"

namespace vp {
namespace {

constexpr float kRestMagnitude = 0.01f;

}  // namespace

VP_DESCRIBE(VPTransformEffect, Component) {
  VP_FIELDS(_root, _sineSpeed, _maxForce, _forceReduction, _defaultDirection, _defaultMagnitude,
            _activeMagnitudeDecay, _usePunchCollider, _minPosOffset, _maxPosOffset, _minRotOffset,
            _maxRotOffset, _minScaleOffset, _maxScaleOffset);
  VP_OPERATIONS(Hit, HitWithForce, HitFromDirectionWithMagnitude);
}

void VPTransformEffect::WhenStarted() {
  RecordRestPose();
  if (_usePunchCollider) {
    _usePunchCollider->onGloveCollisionAction.Add(*this, &VPTransformEffect::OnPunchCollider);
  }
}

void VPTransformEffect::RecordRestPose() {
  // The first call wins; recording again during a wobble would make a displaced pose the rest
  // pose.
  if (hasRestPose) return;
  basePos = _root->GetLocalPosition();
  baseRot = _root->GetLocalRotation();
  baseScale = _root->GetLocalScale();
  hasRestPose = true;
}

void VPTransformEffect::Hit() {
  HitFromDirectionWithMagnitude(_defaultDirection, _defaultMagnitude);
}

void VPTransformEffect::HitWithForce(Vec3 force) {
  HitFromDirectionWithMagnitude(force.Normalized(), force.Length());
}

void VPTransformEffect::HitFromDirectionWithMagnitude(Vec3 direction, float force) {
  RecordRestPose();  // a hit may come before the start
  _maxPosOffset = GetTransform()->InverseTransformDirection(direction);
  _minPosOffset = -_maxPosOffset;
  // At time 0 the sine gives a swing of 0.5, halfway between two opposite offsets, so the position
  // starts from rest.
  _activeTime = 0.0f;
  _activeMagnitude = force;
  if (!_updateRoutine.IsActive())
    _updateRoutine = GlobalCoroutineContainer::AddThread(C_Wobble(), *this);
}

void VPTransformEffect::OnPunchCollider(const Collision& collision) {
  const Vec3 velocity = collision.relativeVelocity;
  // With the defaults, a speed of 4 gives 0.4, and a speed of 20 would give 2 but is held to 1.
  const float force = Math::Clamp(velocity.Length() * _forceReduction, 0.0f, _maxForce);
  HitFromDirectionWithMagnitude(velocity.Normalized(), force);
}

Routine VPTransformEffect::C_Wobble() {
  // The decay has to be below 1 for this to end: at 0.95, the default strength of 5 lasts 122
  // frames.
  while (_activeMagnitude > kRestMagnitude) {
    Displace(Math::Sin(_activeTime * _sineSpeed) * 0.5f + 0.5f, _activeMagnitude);
    _activeMagnitude *= _activeMagnitudeDecay;
    _activeTime += Time::Delta();
    co_yield Wait::NextFrame();
  }
  _root->SetLocalPose(basePos, baseRot);
  _root->SetLocalScale(baseScale);
}

void VPTransformEffect::Displace(float swing, float magnitude) {
  const Vec3 shift = Lerp(_minPosOffset, _maxPosOffset, swing) * magnitude;
  const Quat fullTurn = Slerp(Quat::Euler(_minRotOffset), Quat::Euler(_maxRotOffset), swing);
  const float growth = Math::Lerp(_minScaleOffset, _maxScaleOffset, swing) * magnitude;
  _root->SetLocalPose(basePos + shift, baseRot * Slerp(Quat::Identity(), fullTurn, magnitude));
  _root->SetLocalScale(baseScale * (1.0f + growth));
}

}  // namespace vp
