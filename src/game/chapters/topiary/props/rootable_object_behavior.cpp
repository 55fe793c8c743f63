/*
 * Keeps an object fixed by holding its body kinematic until the claw gripping it is pitched up far
 * enough. OnGrabInitialize records the claw's pose, and OnGrabFixedUpdate compares the present
 * pitch with it, calling DetatchFromRoot once the gap is large enough. SetCurrentBushState changes
 * just the body, the state and isConsumable, while DetatchFromRoot adds the sound, the shown
 * objects and the event.
 */
#include "game/chapters/topiary/props/rootable_object_behavior.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/input/haptics.h"
#include "game/shell/input/vp_input.h"
#include "game/tools/claw/claw_manipulator.h"

namespace vp {
namespace {

constexpr float kDropDelay = 0.5f;

}  // namespace

VP_DESCRIBE(RootableObjectBehavior, VPObjectBehavior) {
  VP_FIELDS(detachSfx, canDetach, setConsumableOnDetach, enableOnUproot, OnUproot);
  VP_OPERATIONS(Root, DetatchFromRoot, SetCurrentBushState, CanDetachNow, DropOnDelay);
  VP_READOUT("currentBushState", self.currentBushState);
}

float RootableObjectBehavior::TimeSinceGrabbed() const { return Time::Now() - timeGrabbed; }

Ref<RigidBody> RootableObjectBehavior::rb() const { return baseObj ? baseObj->rb : nullptr; }

void RootableObjectBehavior::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  object.isConsumable = false;
  for (const Ref<SceneObject>& shown : enableOnUproot) {
    if (shown) shown->SetActive(false);
  }
}

void RootableObjectBehavior::WhenStarted() {
  if (const Ref<RigidBody> body = rb()) body->SetKinematic(true);
}

void RootableObjectBehavior::Root() {
  if (currentBushState != BushState::Detached) return;
  currentBushState = BushState::Rooted;
  if (const Ref<RigidBody> body = rb()) body->SetKinematic(true);
}

void RootableObjectBehavior::SetCurrentBushState(BushState state) {
  const Ref<RigidBody> body = rb();
  if (state == BushState::Detached) {
    if (body) body->SetKinematic(false);
    baseObj->isConsumable = setConsumableOnDetach;
  } else if (body) {
    body->SetKinematic(true);
  }
  currentBushState = state;
}

void RootableObjectBehavior::DetatchFromRoot() {
  // The state changes before OnUproot is raised, so a listener that calls this again returns here,
  // and the sound and the event come once per rooting.
  if (currentBushState != BushState::Rooted) return;
  SetCurrentBushState(BushState::Detached);
  if (detachSfx) detachSfx->PlayEvent(GetTransform());
  for (const Ref<SceneObject>& shown : enableOnUproot) {
    if (shown) shown->SetActive(true);
  }
  OnUproot.Raise();
}

void RootableObjectBehavior::DropOnDelay() {
  GlobalCoroutineContainer::AddThread(C_DropOnDelay(), this);
}

Routine RootableObjectBehavior::C_DropOnDelay() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDropDelay, this);
  // Checked after the wait, since the object may have been let go in the meantime.
  if (baseObj && baseObj->isGrabbed) baseObj->DropMe();
}

void RootableObjectBehavior::OnGrabInitialize(IGrabber& newGrabber) {
  VPObjectBehavior::OnGrabInitialize(newGrabber);
  const Ref<Component> grabber = newGrabber.GetMb();
  const Ref<ClawManipulator> claw = grabber ? grabber.As<ClawManipulator>() : nullptr;
  // Another kind of grabber leaves the claw, the time and the saved pose as they were, so
  // TimeSinceGrabbed counts from the last claw grip.
  if (!claw) return;
  grabbingClaw = claw;
  timeGrabbed = Time::Now();
  grabPoint = newGrabber.GetGrabAnchor().position;
  grabToolTransformAtGrab = VPTransform(*claw->GetTransform());
}

void RootableObjectBehavior::OnGrabRelease(IGrabber& releasingGrabber) {
  VPObjectBehavior::OnGrabRelease(releasingGrabber);
}

void RootableObjectBehavior::OnGrabFixedUpdate() {
  VPObjectBehavior::OnGrabFixedUpdate();
  if (currentBushState == BushState::Detached || !grabbingClaw) return;
  // One that may not come loose yet still answers the pull with a buzz.
  if (!canDetach) {
    VPInput::TriggerHaptic(kPullBuzz, grabbingClaw->GetHandSide(), HapticsPriority::ToolAdd);
    return;
  }
  const Transform& claw = *grabbingClaw->GetTransform();
  const float d = Distance(claw.GetPosition(), GetTransform()->GetPosition());
  // Both heights use the present distance, so raising the claw without tilting it tears nothing
  // loose. From a level grip at distance 3, a tilt of 30 degrees gives 1.5, which is not yet
  // enough; at distance 2 it takes about 49 degrees. At 0.75 or less no tilt will do, as the
  // heights differ by at most twice the distance.
  const float h0 = (grabToolTransformAtGrab.rotation * Vec3::Forward()).y * d;
  const float h1 = claw.GetForward().y * d;
  if (h1 - h0 > kUprootHeight) {
    DetatchFromRoot();
  } else {
    VPInput::TriggerHaptic(kPullBuzz, grabbingClaw->GetHandSide(), HapticsPriority::ToolAdd);
  }
}

}  // namespace vp
