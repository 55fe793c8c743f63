/*
 * Takes the glove through its stay in an outlet: gliding into the socket, being twisted by the
 * player's hand and letting go. AttachToOutlet starts the glide, whose end sets PluggedIntoOutlet.
 * TickPlugged then holds the glove in place and, unless the outlet is plugOnly, lets Twist turn
 * it. _plugState decides what a call may do: DetachFromOutlet acts only on a plugged glove, while
 * LeaveOutlet also covers one still gliding.
 */
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/punch_outlet.h"

namespace vp {
namespace {

/// The hand that the player rolls to twist a plugged glove: the tracked one, or at a desk, where no
/// hand is tracked, the possessed arm's target, which the tip keys turn about its aim.
Quat GetTwistingHand(VPInput::Hand hand) {
  if (VPInput::instance.As<IVP2DInput>()) {
    return VPGlobals::GetMech()->handManager->GetMechPossessionHandTarget(hand).rotation;
  }
  return VPInput::GetHandTransform(hand)->GetRotation();
}

}  // namespace

// The hand's rotation is taken before the glide, so a roll made during the glide already counts
// toward the twist.
void PlugGun::AttachToOutlet(PunchOutlet& outlet) {
  attachedPlug = outlet;
  _plugState = PlugState::LockingToOutlet;
  startHandRotation = GetTwistingHand(cachedHand);
  StopActiveRoutine();
  activeRoutine = GlobalCoroutineContainer::AddThread(C_GlideIntoOutlet(), *this);
}

Routine PlugGun::C_GlideIntoOutlet() {
  GetPlugRB()->SetKinematic(true);
  const VPTransform start = *plugHead->GetTransform();
  // The timer is a share of the glide, not seconds, so the glide lasts attachToPlugTime whatever
  // the distance. Losing the outlet ends it early.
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
  // The last step can overshoot 1, so the body is set to the exact socket pose here.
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
  const Quat turn = startHandRotation.Inverse() * GetTwistingHand(hand);
  // Wraps the roll to a signed angle: 310 degrees reads as -50, which a flipped outlet with a
  // maxTwistAngle of 40 clamps to -40.
  const float angle = outlet.ClampTwist(Math::DeltaAngle(0.0f, turn.ToEuler().z));
  plugHead->GetTransform()->SetRotation(startGloveRotation *
                                        Quat::AngleAxis(angle, Vec3::Forward()));
  outlet.SyncTwistTransform(angle);

  // On a flipped outlet the clamp stops the angle exactly at the limit, so this must stay >=.
  // Easing back resets the timer, so the full twist has to be held for twistTimeToTrigger without
  // a break.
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
