#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/objects/grabbing/grab_handle.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/claw/claw_parts.h"

namespace vp {
namespace {

constexpr float kDetachDistance = 8.0f;  // between the leash's end and a fixed object
constexpr float kFarDistance = 5.0f;     // from here on the pull is weakest
constexpr float kCloseDistance = 1.2f;   // within it, a very light object is steered outright

}  // namespace

VPTransform ClawManipulator::GetGrabAnchor() const {
  const Transform& tool = *GetTransform();
  return {tool.GetPosition() + tool.GetForward() * grabTargetDistance, tool.GetRotation()};
}

VPTransform ClawManipulator::GetHeldObjectAnchor() const {
  if (!grabbedObject) return GetGrabAnchor();
  return EvenMoreExtensions::TransformTransform(*grabbedObject->GetTransform(), localGrabOffset);
}

void ClawManipulator::Grab(VPObject& obj, Vec3 grabPoint, bool playSound) {
  if (!obj.rb) return;
  grabbedObject = obj;
  const Transform& tool = *GetTransform();
  const Transform& held = *obj.GetTransform();

  Ref<GrabHandle> handle;
  VPTransform grip(obj.GetGrabHandleForPoint(grabPoint, *this, handle), tool.GetRotation());
  if (handle && handle->alignRotationOnGrab) {
    hitNormal = -handle->GetTransform()->GetForward();
    grip.rotation = handle->GetTransform()->GetRotation();
  }
  localGrabOffset = EvenMoreExtensions::InverseTransformTransform(held, grip);
  localClawGrabRot = held.GetRotation().Inverse() * Quat::LookRotation(hitNormal, tool.GetUp());
  obj.rb->SetMaxAngularSpeed(Math::kInfinity);
  if (!obj.GrabInitialize(*this, handle)) {
    grabbedObject = nullptr;
    return;
  }

  canGrab = false;
  grabTargetDistance = Distance(tool.GetPosition(), grip.position);
  grabLocationWS = grip.position;
  if (grabTargetDistance > GetGrabMaxLength()) {
    grabTargetDistance = GetGrabMaxLength();
    grabLocationWS = GetGrabAnchor().position;
  }
  HandleTriggeredHapticThing(1.0f, HapticsPriority::BackgroundAdd);
  if (playSound) {
    for (Ref<VPAudioEvent> sound : {leashHum, leashOn, leashOnAir}) sound->PlayOnSelf();
  }
  clawBezier->ToggleLine(true);
  if (hitObjectBase) hitObjectBase->OnHoverExit(*this);
  hitObjectBase = nullptr;
  OnGrab.Raise(*this, obj);
}

void ClawManipulator::Drop(bool playSound) {
  if (grabbedObject && playSound) {
    leashOff->PlayOnSelf();
    leashOffAir->PlayOnSelf();
  }
  leashHum->Stop();
  if (clawBezier) clawBezier->ToggleLine(false);
  if (const Ref<VPObject> obj = grabbedObject) {
    obj->GrabRelease(*this);
    OnRelease.Raise(*this, obj);
  }
  grabbedObject = nullptr;
}

bool ClawManipulator::HandleHeldCollisionEnter(const Collision& collision) {
  const std::optional<float> pulse = _hapticsProperties.GetPulse(collision);
  if (pulse) HandleTriggeredHapticThing(*pulse, HapticsPriority::CollisionOverwrite);
  return pulse.has_value();
}

void ClawManipulator::EveryPhysicsStep() {
  if (grabbedObject && HasHeadArrived()) grabbedObject->GrabFixedUpdate();
}

void ClawManipulator::ExecuteCustomGrabLogic() {
  if (!grabbedObject) return;
  RigidBody& body = *grabbedObject->rb;
  grabLocationWS = body.GetTransform()->TransformPoint(localGrabOffset.position);
  hitPointDistance = Distance(GetTransform()->GetPosition(), grabLocationWS);
  const float farness = Math::Clamp01(Math::Pow(hitPointDistance / kFarDistance, 2.0f));
  const Vec3 offset = GetGrabAnchor().position - grabLocationWS -
                      body.GetVelocity() * Time::Delta() * grabCourseCorrection *
                          Math::Clamp01(hitPointDistance * 0.05f);

  if (body.IsKinematic() && grabbedObject->isDetachable) {
    if (offset.Length() > kDetachDistance) grabbedObject->Detach();
    return;
  }
  const Vec3 pull = offset * grabForce * (2.0f - farness) * kTunedStep;
  if (body.GetMass() >= weightRotationCutoff) {
    body.AddForceAtPoint(pull, grabLocationWS);
    return;
  }
  body.AddForce(pull);
  FlyLightBody(body, offset, farness);
  if (!grabbedObject->positionOnly && body.GetFreeze() == Freeze::None) TurnLightBody(body);
}

/// Damps it and takes its weight, the more so the nearer it is.
void ClawManipulator::FlyLightBody(RigidBody& body, Vec3 offset, float farness) {
  body.AddForce(-body.GetVelocity() * counterForce / (offset.Length() + 0.1f) * kTunedStep,
                ForceKind::Acceleration);
  if (body.UsesGravity()) {
    const float lightness = 1.0f - Math::InverseLerp(2.0f, weightRotationCutoff, body.GetMass());
    body.AddForce(-Physics::GetGravity() * (1.0f - farness) * lightness, ForceKind::Acceleration);
  }
  if (body.GetMass() < weightRotationCutoff / 2.0f && hitPointDistance < kCloseDistance) {
    body.SetVelocity(Lerp(body.GetVelocity(), offset * 20.0f / (hitPointDistance + 0.25f),
                          Math::Pow(1.0f - hitPointDistance / kCloseDistance, 4.0f)));
  }
}

void ClawManipulator::TurnLightBody(RigidBody& body) {
  const Quat head = grabbedObject->GetTransform()->GetRotation() * localClawGrabRot;
  float degrees = 0.0f;
  Vec3 axis;
  (GetTransform()->GetRotation() * head.Inverse()).ToAngleAxis(degrees, axis);
  degrees = Math::DeltaAngle(0.0f, degrees);
  if (degrees == 0.0f) return;
  body.SetAngularVelocity(
      MoveTowards(body.GetAngularVelocity(), axis * degrees, 11.0f - body.GetMass()));
}

}  // namespace vp
