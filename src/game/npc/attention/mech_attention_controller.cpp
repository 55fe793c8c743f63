/*
 * Splits the direction to a target into a yaw for one transform and a pitch for another, clamps
 * both, and eases each local rotation toward its goal. The goals are recomputed before the easing,
 * so a moving target is tracked and a cleared one lets both roots ease back to identity.
 */
#include "game/npc/attention/mech_attention_controller.h"

#include "engine/scene/prelude.h"
#include "game/core/math/rotation_helpers.h"

namespace vp {
namespace {

// The goals are local rotations, so the world rotation is first brought into the parent's space; a
// root without a parent has nothing to remove.
Vec3 ToLocalEuler(const Transform& root, Quat rotation) {
  const Ref<Transform> parent = root.GetParent();
  return (parent ? parent->GetRotation().Inverse() * rotation : rotation).ToEuler();
}

}  // namespace

VP_DESCRIBE(MechAttentionController, Component) {
  VP_FIELDS(_turnRoot, _tiltRoot, _baseTurnSpeed, _baseTiltSpeed, _maxTurn, _maxTilt, _target);
  VP_OPERATIONS(SetTarget);
}

void MechAttentionController::UpdateAttention() {
  SetRotationGoals();
  _tiltRoot->SetLocalRotation(
      Slerp(_tiltRoot->GetLocalRotation(), _goalTiltRotation, Time::Delta() * _baseTiltSpeed));
  _turnRoot->SetLocalRotation(
      Slerp(_turnRoot->GetLocalRotation(), _goalTurnRotation, Time::Delta() * _baseTurnSpeed));
}

void MechAttentionController::SetRotationGoals() {
  if (!_target) {
    _goalTurnRotation = Quat::Identity();
    _goalTiltRotation = Quat::Identity();
    return;
  }
  const Quat look = Quat::LookRotation(_target->GetPosition() - _turnRoot->GetPosition());
  const Quat turn = Quat::Euler(0.0f, ToLocalEuler(*_turnRoot, look).y, 0.0f);
  const Quat tilt = Quat::Euler(ToLocalEuler(*_tiltRoot, look).x, 0.0f, 0.0f);
  // With the default limit of 30, a yaw of 50 degrees stops at 30.
  _goalTurnRotation = ExtensionMethods::ClampAroundAxisY(turn, -_maxTurn, _maxTurn).Normalized();
  _goalTiltRotation = ExtensionMethods::ClampAroundAxisX(tilt, -_maxTilt, _maxTilt).Normalized();
}

}  // namespace vp
