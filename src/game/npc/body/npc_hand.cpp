/*
 * Moves a hand transform by routines and keeps at most one object in it, which is driven from the
 * physics step while held. Grab and Drop are the two places that change the held object, so the
 * events and the end of an exclusive hold hang on them. The timed actions start through
 * StartAction, which stops the previous one; a bring-and-drop stopped on its way does not reach
 * its drop and keeps the object.
 */
#include "game/npc/body/npc_hand.h"

#include <utility>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/math/ballistic_solver.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

// Has to agree with the gravity that the physics applies, or a tossed item misses its target.
constexpr float kGravity = 9.8f;

}  // namespace

VP_DESCRIBE(NpcHand, Component) {
  VP_FIELDS(handSide, grabberColliders, closeToBodyAnchor);
  VP_OPERATIONS(Drop, SafeGrabAndHold, TossHeldItem);
}

Ref<Component> NpcHand::GetMb() const { return this; }

VPTransform NpcHand::GetHeldObjectAnchor() const {
  if (!grabbedObject) return GetGrabAnchor();
  // The grip is stored in the object's space, so the anchor moves and turns with the object, even
  // where that lags behind the hand.
  return EvenMoreExtensions::TransformTransform(*grabbedObject->GetTransform(), localGrabOffset);
}

void NpcHand::ExecuteCustomGrabLogic() { Fail("No custom grab logic!"); }

void NpcHand::EveryPhysicsStep() {
  if (grabbedObject) grabbedObject->GrabFixedUpdate();
}

void NpcHand::WhenDestroyed() {
  // Also ends an exclusive hold, which would otherwise leave the object ungrabbable.
  if (grabbedObject) Drop();
}

void NpcHand::Grab(VPObject& obj, bool /*playSound*/) {
  const VPTransform hand = GetGrabAnchor();
  Ref<GrabHandle> handle;
  const Vec3 grip = obj.GetGrabPointFromGrabberPoint(hand.position, *this, handle);
  // Asked before the old object is dropped, so a refusal leaves the hand holding what it had.
  if (!obj.GrabInitialize(*this, handle)) return;
  if (grabbedObject) Drop();

  grabbedObject = obj;
  isExclusiveHolder = false;
  localGrabOffset =
      EvenMoreExtensions::InverseTransformTransform(*obj.GetTransform(), {grip, hand.rotation});
  OnGrab.Raise(*this, grabbedObject);
}

void NpcHand::Drop(bool /*playSound*/) {
  const Ref<VPObject> object = grabbedObject;
  if (object) {
    object->GrabRelease(*this);
    // Clears the flag just for an exclusive hold; after a plain grab the object's flag is left
    // alone.
    if (std::exchange(isExclusiveHolder, false)) object->ungrabbable = false;
  }
  grabbedObject = nullptr;
  // Raised with a null object when the hand held nothing. Listeners already find the hand empty.
  OnRelease.Raise(*this, object);
}

RoutineHandle NpcHand::StartAction(Routine action) {
  activeActionCoroutine.StopIfActive();
  activeActionCoroutine = GlobalCoroutineContainer::AddThread(std::move(action), this);
  return activeActionCoroutine;
}

RoutineHandle NpcHand::MoveTo(VPSpatialTarget destinationTarget, float duration,
                              bool stayFollowing) {
  return StartAction(MoveToTransSequence(std::move(destinationTarget), duration, stayFollowing));
}

RoutineHandle NpcHand::GrabAndBringTo(VPObject& grabTarget, VPSpatialTarget destinationTarget,
                                      float duration) {
  activeActionCoroutine.StopIfActive();
  // Grab picks the grip by the hand's position, so the jump comes first; the travel then also
  // starts from the object.
  GetTransform()->SetPosition(grabTarget.GetTransform()->GetPosition());
  Grab(grabTarget);
  return MoveTo(std::move(destinationTarget), duration, false);
}

RoutineHandle NpcHand::BringToAndDrop(VPSpatialTarget destinationTarget, float motionDuration) {
  return StartAction(BringToAndDropSequence(std::move(destinationTarget), motionDuration));
}

void NpcHand::SafeGrabAndHold(VPObject& grabTarget, float duration, bool useExclusiveHold) {
  if (useExclusiveHold && grabTarget.isGrabbed) grabTarget.DropMe();
  GrabAndBringTo(grabTarget, closeToBodyAnchor, duration);
  // Only a drop undoes these, so a refused grab must not set them.
  if (grabbedObject != &grabTarget) return;
  isExclusiveHolder = useExclusiveHold;
  grabTarget.ungrabbable = useExclusiveHold;
}

void NpcHand::TossHeldItem(Vec3 targetPos, float throwSpeed) {
  const Ref<VPObject> object = grabbedObject;
  if (!object) return;
  // Let go before the velocity is set, because the physics step drives an object while it is held.
  Drop();
  const Vec3 from = object->GetTransform()->GetPosition();
  Vec3 lowArc;
  Vec3 highArc;
  const bool isInReach = BallisticSolver::solve_ballistic_arc(from, throwSpeed, targetPos, kGravity,
                                                              lowArc, highArc) > 0;
  // Out of reach, it leaves in a straight line for a point one metre off the target on each axis:
  // from the origin toward (10, 0, 0) at speed 5, that is about (4.96, 0.45, 0.45).
  object->rb->SetVelocity(isInReach ? lowArc
                                    : (targetPos + Vec3::One() - from).Normalized() * throwSpeed);
}

Routine NpcHand::MoveToTransSequence(VPSpatialTarget destinationTarget, float duration,
                                     bool stayFollowing) {
  const VPTransform start = GetGrabAnchor();
  for (float t = 0.0f; t < 1.0f || stayFollowing;) {
    // A duration of zero or less arrives at once and avoids the division. Otherwise 0.5 seconds
    // with frames of 0.125 adds 0.25 each time and arrives on the fourth.
    t = duration > 0.0f ? Math::Min(t + Time::Delta() / duration, 1.0f) : 1.0f;
    // The start stays fixed but the target is read each frame, so a moving one is still met; once
    // t is 1, following places the hand right on it.
    VPTransform::Lerp(start, destinationTarget.GetTransform(), t)
        .applyToAbsoluteValuesOf(*GetTransform());
    co_yield Wait::NextFrame();
  }
}

Routine NpcHand::BringToAndDropSequence(VPSpatialTarget destinationTarget, float motionDuration) {
  co_yield GlobalCoroutineContainer::AddThread(
      MoveToTransSequence(destinationTarget, motionDuration, false), this);
  Drop();
}

}  // namespace vp
