#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/punch_outlet.h"

namespace vp {

void PlugGun::AttachToOutlet(PunchOutlet& outlet) {
  attachedPlug = outlet;
  _plugState = PlugState::LockingToOutlet;
  startHandRotation = VPInput::GetHandTransform(cachedHand)->GetRotation();
  StopActiveRoutine();
  activeRoutine = GlobalCoroutineContainer::AddThread(C_GlideIntoOutlet(), *this);
}

Routine PlugGun::C_GlideIntoOutlet() {
  GetPlugRB()->SetKinematic(true);
  const VPTransform start = *plugHead->GetTransform();
  for (float timer = 0.0f; timer <= 1.0f && attachedPlug;) {
    timer += Time::Delta() / attachToPlugTime;
    VPTransform::Lerp(start, *attachedPlug->attachTrans, timer)
        .applyToAbsoluteValuesOf(*plugHead->GetTransform());
    co_yield Wait::NextFrame();
  }
  activeRoutine = nullptr;
  if (!attachedPlug) {
    SetToRetract();
    co_return;
  }
  const VPTransform socket = *attachedPlug->attachTrans;
  socket.applyToRigidbody(*GetPlugRB());
  GlobalCoroutineContainer::AddThread(C_Buzz(HapticsPriority::ToolOverwrite), *this);
  startGlovePosition = socket.position;
  startGloveRotation = socket.rotation;
  twistedTimer = 0.0f;
  _plugState = PlugState::PluggedIntoOutlet;
}

void PlugGun::DetachFromOutlet() {
  if (_plugState == PlugState::PluggedIntoOutlet) SetToRetract();
}

void PlugGun::LeaveOutlet() {
  if (_plugState == PlugState::LockingToOutlet) {
    StopActiveRoutine();
  } else if (_plugState != PlugState::PluggedIntoOutlet) {
    return;
  }
  _plugState = PlugState::Retracting;  // first, as the outlet's listeners may call back
  if (attachedPlug) attachedPlug->DetachPlug();
}

void PlugGun::TickPlugged(VPInput::Hand hand, bool pressed) {
  if (!attachedPlug) return;
  if (pressed) {
    DetachFromOutlet();
    return;
  }
  Transform& head = *plugHead->GetTransform();
  head.SetPosition(attachedPlug->attachTrans->GetPosition());
  if (attachedPlug->plugOnly) {
    head.SetRotation(attachedPlug->attachTrans->GetRotation());
  } else {
    Twist(hand);
  }
}

void PlugGun::Twist(VPInput::Hand hand) {
  PunchOutlet& outlet = *attachedPlug;
  const Quat turn = startHandRotation.Inverse() * VPInput::GetHandTransform(hand)->GetRotation();
  const float angle = outlet.ClampTwist(Math::DeltaAngle(0.0f, turn.ToEuler().z));
  plugHead->GetTransform()->SetRotation(startGloveRotation *
                                        Quat::AngleAxis(angle, Vec3::Forward()));
  outlet.SyncTwistTransform(angle);

  const bool isFullyTwisted = (outlet.flip ? -angle : angle) >= outlet.maxTwistAngle;
  twistedTimer = isFullyTwisted ? twistedTimer + Time::Delta() : 0.0f;
  if (twistedTimer < twistTimeToTrigger) return;

  GlobalCoroutineContainer::AddThread(C_Buzz(HapticsPriority::ToolOverwrite), *this);
  if (!outlet.locked && !outlet.needsTazer) {
    outlet.OnPlugTwist.Raise();
  } else if (outlet.flip) {  // one that is not flipped refuses silently
    outlet.OnPlugRejected.Raise();
  }
  DetachFromOutlet();
}

}  // namespace vp
