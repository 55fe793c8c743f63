/*
 * Moves, turns and scales an object through routines that GlobalCoroutineContainer runs frame by
 * frame. The glides and the hold all enter by StartMotion, which stops the motion in
 * _activeRoutine before it stores the new one. The spin has its own handle, _rotateRoutine, and a
 * scaling keeps none. A move to a target lowers _allowRotate so that the spin does not fight the
 * pose being written; the end of that move or ClearActiveRoutine raises it again.
 */
#include "game/core/components/motion/transform_motion_helper.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/math/vp_transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(TransformMotionHelper, Component) {
  VP_FIELDS(_baseRotationSpeed, _rotationSpeedMod, _baseScaleSpeed, _rotationAxis, _rotationSpace);
  VP_OPERATIONS(HoldInMechAttention, ClearActiveRoutine, ClearRotateInPlace, LerpToScale,
                MoveAboveMech);
  VP_OPERATION_AS("SetRotateInPlace", [](TransformMotionHelper& self) { self.SetRotateInPlace(); });
}

RoutineHandle TransformMotionHelper::SetMoveToPositionOverDuration(Vec3 position, float duration) {
  return StartMotion(C_MoveToPosition(position, duration));
}

RoutineHandle TransformMotionHelper::SetMoveToTargetOverDuration(Ref<Transform> target,
                                                                 float duration) {
  return StartMotion(C_MoveToTarget(target, duration));
}

void TransformMotionHelper::HoldInMechAttention(float infrontOffset, float speedMod) {
  StartMotion(C_HoldInMechAttention(infrontOffset, speedMod * BaseToMechAttentionSpeed));
}

RoutineHandle TransformMotionHelper::StartMotion(Routine motion) {
  ClearActiveRoutine();
  _activeRoutine = GlobalCoroutineContainer::AddThread(std::move(motion), this);
  return _activeRoutine;
}

// A stopped C_MoveToTarget does not reach the line that lets the spin turn again, so the flag is
// raised here.
void TransformMotionHelper::ClearActiveRoutine() {
  _allowRotate = true;
  _activeRoutine.StopIfActive();
}

void TransformMotionHelper::SetRotateInPlace(Vec3 axis, RelativeTo space, float speedMod) {
  _rotationAxis = axis;
  _rotationSpace = space;
  _rotationSpeedMod = speedMod;
  // A running spin reads these three fields on each pass, so writing them is enough.
  if (_rotateRoutine.IsRunning()) return;
  _rotateRoutine.StopIfActive();  // A paused spin would come back as a second one.
  _rotateRoutine = GlobalCoroutineContainer::AddThread(C_Spin(), this);
}

void TransformMotionHelper::ClearRotateInPlace() {
  _rotateRoutine.StopIfActive();
  _rotateRoutine = {};
}

void TransformMotionHelper::LerpToScale(float duration, float scale, bool relative) {
  // The goal is fixed at the call: from a local scale of 2, a factor of 1.5 leads to 3 when
  // relative and to 1.5 when not.
  const Vec3 base = relative ? GetTransform()->GetLocalScale() : Vec3::One();
  GlobalCoroutineContainer::AddThread(C_Scale(base * scale, duration), this);
}

Ref<Transform> TransformMotionHelper::GetMechEye() { return VPPlayerGlobals::Mech->eyeCenter; }

Vec3 TransformMotionHelper::GetOnMechPosition() {
  return GetMechEye()->GetPosition() + Vec3::Up() * AboveMechHeadDistance;
}

void TransformMotionHelper::MoveAboveMech() { GetTransform()->SetPosition(GetOnMechPosition()); }

Routine TransformMotionHelper::C_MoveToPosition(Vec3 goal, float duration) {
  const Vec3 start = GetTransform()->GetPosition();
  for (float timer = 0.0f; timer < duration;) {
    timer += Time::Delta();
    GetTransform()->SetPosition(Lerp(start, goal, timer / duration));
    co_yield Wait::NextFrame();
  }
}

// The start stays fixed while the target is read again each frame: 0.5 s into a 2 s move, the
// object is a quarter of the way from its start to wherever the target is now.
Routine TransformMotionHelper::C_MoveToTarget(Ref<Transform> target, float duration) {
  const VPTransform start = *GetTransform();
  _allowRotate = false;
  const Ref<RigidBody> body = FindInChildren<RigidBody>();
  // Remembered so that a body that was kinematic before the move is still kinematic after it.
  const bool wasKinematic = body && body->IsKinematic();
  if (body) body->SetKinematic(true);
  for (float timer = 0.0f; timer < duration;) {
    timer += Time::Delta();
    const float t = timer / duration;
    GetTransform()->SetPose(Lerp(start.position, target->GetPosition(), t),
                            Lerp(start.rotation, target->GetRotation(), t));
    co_yield Wait::NextFrame();
  }
  if (body) body->SetKinematic(wasKinematic);
  _allowRotate = true;
}

Routine TransformMotionHelper::C_HoldInMechAttention(float infrontOffset, float speed) {
  while (true) {
    const Vec3 goal = GetMechEye()->GetPosition() + GetMechEye()->GetForward() * infrontOffset;
    // Covers a share of the remaining gap, so it slows as it nears: at speed 10 and a frame of
    // 0.02 s, a fifth of it.
    GetTransform()->SetPosition(Lerp(GetTransform()->GetPosition(), goal, Time::Delta() * speed));
    co_yield Wait::NextFrame();
  }
}

Routine TransformMotionHelper::C_Spin() {
  while (true) {
    if (_allowRotate) {
      const float degrees = _baseRotationSpeed * _rotationSpeedMod * Time::Delta();
      Rotate(*GetTransform(), Quat::AngleAxis(degrees, _rotationAxis), _rotationSpace);
    }
    co_yield Wait::NextFrame();
  }
}

Routine TransformMotionHelper::C_Scale(Vec3 goal, float duration) {
  const Vec3 start = GetTransform()->GetLocalScale();
  // Because of the <=, a duration of zero still gets one pass, and its fraction of 1 puts the
  // scale straight on the goal.
  for (float timer = 0.0f; timer <= duration;) {
    timer += Time::Delta();
    GetTransform()->SetLocalScale(Lerp(start, goal, duration > 0.0f ? timer / duration : 1.0f));
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
