#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/grabbing/grab_handle.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/claw/claw_parts.h"

namespace vp {
namespace {

constexpr float kDetachDistance = 8.0f;  // between the leash's end and a fixed object
constexpr float kFarDistance = 5.0f;     // from here on the pull is weakest
constexpr float kCloseDistance = 1.2f;   // within it, a very light object is steered outright
/// Unscaled seconds after a held thing left the claw by itself in which a click on it is the let-go
/// that the player meant: at a desk the view may come at three frames a second, and a person
/// clicks a moment after the bar last said that the click lets go.
constexpr float kLetGoGrace = 1.0f;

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
  carriedFrom.reset();
  carryVelocity = Vec3::Zero();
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
    leftByItself = obj;
    leftByItselfAt = Time::UnscaledNow();
    obj->GrabRelease(*this);
    OnRelease.Raise(*this, obj);
  }
  grabbedObject = nullptr;
}

bool ClawManipulator::WasJustLeftByItself(const VPObject& obj) const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const bool atDesk = mech && mech->handManager && mech->handManager->IsIn2dMode();
  return atDesk && leftByItself == &obj && Time::UnscaledNow() - leftByItselfAt < kLetGoGrace;
}

bool ClawManipulator::HandleHeldCollisionEnter(const Collision& collision) {
  const std::optional<float> pulse = _hapticsProperties.GetPulse(collision);
  if (pulse) HandleTriggeredHapticThing(*pulse, HapticsPriority::CollisionOverwrite);
  return pulse.has_value();
}

void ClawManipulator::EveryPhysicsStep() {
  if (grabbedObject && HasHeadArrived()) {
    grabbedObject->GrabFixedUpdate();
  } else {
    carriedFrom.reset();
    carryVelocity = Vec3::Zero();
  }
}

void ClawManipulator::ExecuteCustomGrabLogic() {
  if (!grabbedObject) return;
  RigidBody& body = *grabbedObject->rb;
  grabLocationWS = body.GetTransform()->TransformPoint(localGrabOffset.position);
  hitPointDistance = Distance(GetTransform()->GetPosition(), grabLocationWS);
  const float farness = Math::Clamp01(Math::Pow(hitPointDistance / kFarDistance, 2.0f));
  if (body.IsKinematic() && grabbedObject->isDetachable) {
    const Vec3 offset = GetGrabAnchor().position - grabLocationWS -
                        body.GetVelocity() * Time::Delta() * grabCourseCorrection *
                            Math::Clamp01(hitPointDistance * 0.05f);
    if (offset.Length() > kDetachDistance) grabbedObject->Detach();
    return;
  }
  // The body's own motion, apart from what the claw's carry gives it.
  const Vec3 carry = CarryAlong(body);
  const Vec3 ownVelocity = body.GetVelocity() - carry;
  const Vec3 offset =
      GetGrabAnchor().position - grabLocationWS -
      ownVelocity * Time::Delta() * grabCourseCorrection * Math::Clamp01(hitPointDistance * 0.05f);

  const Vec3 pull = offset * grabForce * (2.0f - farness) * kTunedStep;
  if (body.GetMass() >= weightRotationCutoff) {
    body.AddForceAtPoint(pull, grabLocationWS);
    return;
  }
  body.AddForce(pull);
  FlyLightBody(body, ownVelocity, offset, farness);
  if (!grabbedObject->positionOnly && body.GetFreeze() == Freeze::None) TurnLightBody(body);
}

/// At a desk the view turns the claw, by as far as the mouse moved in the frame, however long that
/// lasted; but a frame counts no more than two physics steps of the game's time. In a slow window
/// a person's turn therefore sweeps the leash's end round several times faster, in the game's
/// time, than the pull and its damping can swing a light body after it: it lags, is flung out wide
/// of the leash at tens of metres a second, and the first thing it meets at that speed breaks it
/// free (a larva dies of the blow). So the share of the turn that the frame's uncounted time would
/// have spread is carried with the claw, as a rigid leash would carry it, and the pull follows the
/// rest as it follows a turn at a full frame rate. The velocity that the carry gives the body;
/// none in a headset or at a full frame rate.
Vec3 ClawManipulator::CarryAlong(RigidBody& body) {
  const VPTransform tool(*GetTransform());
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const bool atDesk = mech && mech->handManager && mech->handManager->IsIn2dMode();
  const std::optional<VPTransform> from = std::exchange(carriedFrom, tool);
  const float elapsed = Time::UnscaledDelta();
  const float uncounted =
      elapsed > 0.0f ? 1.0f - Math::Min(elapsed, Time::GetMaxFrameStep()) / elapsed : 0.0f;
  Vec3 velocity;
  if (atDesk && from) {
    const Quat turn = Slerp(Quat::Identity(), tool.rotation * from->rotation.Inverse(), uncounted);
    const Vec3 carried = from->position + turn * (grabLocationWS - from->position);
    velocity = (carried - grabLocationWS) / Time::Delta();
  }
  if (velocity == Vec3::Zero() && carryVelocity == Vec3::Zero()) return velocity;
  // In place of the carry of the last step, which is in the body's velocity still.
  body.SetVelocity(body.GetVelocity() + velocity - std::exchange(carryVelocity, velocity));
  return velocity;
}

/// Damps its own motion and takes its weight, the more so the nearer it is.
void ClawManipulator::FlyLightBody(RigidBody& body, Vec3 ownVelocity, Vec3 offset, float farness) {
  body.AddForce(-ownVelocity * counterForce / (offset.Length() + 0.1f) * kTunedStep,
                ForceKind::Acceleration);
  if (body.UsesGravity()) {
    const float lightness = 1.0f - Math::InverseLerp(2.0f, weightRotationCutoff, body.GetMass());
    body.AddForce(-Physics::GetGravity() * (1.0f - farness) * lightness, ForceKind::Acceleration);
  }
  if (body.GetMass() < weightRotationCutoff / 2.0f && hitPointDistance < kCloseDistance) {
    const Vec3 carry = body.GetVelocity() - ownVelocity;
    body.SetVelocity(carry + Lerp(ownVelocity, offset * 20.0f / (hitPointDistance + 0.25f),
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
