/*
 * Turns either the transform each frame or the body each physics step, never both. The body is
 * looked up only when `useRigidbody` is set at the start; if none is found, an error is logged and
 * nothing turns.
 */
#include "game/core/components/motion/rotate_object.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(RotateObject, Component) { VP_FIELDS(relativeTo, rotation, useRigidbody); }

void RotateObject::WhenStarted() {
  myTransform = GetTransform();
  if (!useRigidbody) return;
  rb = FindComponent<RigidBody>();
  if (!rb) Log::Error("Rotate Object: {0}, no rigidbody to rotate", GetName());
}

void RotateObject::EveryFrame() {
  if (useRigidbody) return;
  Rotate(*myTransform, Quat::Euler(rotation * Time::Delta()), relativeTo);
}

void RotateObject::EveryPhysicsStep() {
  if (rb) rb->MoveRotation(rb->GetRotation() * Quat::Euler(rotation * Time::Delta()));
}

}  // namespace vp
