/*
 * Turns triggers, collisions and key presses into events that content can wire up without code.
 * Each component listens to one kind of engine callback, applies its own filter, if it has one,
 * and raises its event within that same call.
 */
#include "game/core/components/events/eventers.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(OnTriggerEventer, Component) { VP_FIELDS(IsOneShot, OnCollision); }

void OnTriggerEventer::WhenTriggerEntered(Collider&) {
  if (IsOneShot && _hasBeenTriggered) return;
  // Set even when IsOneShot is off, so switching it on later counts the entries that came before.
  _hasBeenTriggered = true;
  OnCollision.Raise();
}

VP_DESCRIBE(OnHitEventer, Component) { VP_FIELDS(OnCollision); }

VP_DESCRIBE(OnKeyEventer, Component) { VP_FIELDS(key, keyEvent); }

void OnKeyEventer::EveryFrame() {
  if (Input::WasKeyPressed(key)) keyEvent.Raise();
}

VP_DESCRIBE(BasicCollisionTriggerEvent, Component) { VP_FIELDS(_allowedLayers, _event); }

void BasicCollisionTriggerEvent::WhenCollisionEntered(const Collision& collision) {
  if (!_allowedLayers.Contains(collision.GetSceneObject()->GetLayer())) return;
  _event.Raise();
  collisionEvent.Raise(collision);
}

VP_DESCRIBE(BasicVPObjectTrigger, Component) {
  VP_FIELDS(OnVPObjectEnterGrabbed, OnVPObjectExitGrabbed, OnVPObjectEnter, OnVPObjectExit);
}

void BasicVPObjectTrigger::WhenTriggerEntered(Collider& other) {
  // Colliders that belong to no VPObject are ignored. The grab is read at the moment of contact,
  // so an object carried in and let go inside raises OnVPObjectEnterGrabbed and later
  // OnVPObjectExit.
  if (const auto object = VPObject::TryGetObjectByCollider(other)) {
    (object->isGrabbed ? OnVPObjectEnterGrabbed : OnVPObjectEnter).Raise();
  }
}

void BasicVPObjectTrigger::WhenTriggerExited(Collider& other) {
  if (const auto object = VPObject::TryGetObjectByCollider(other)) {
    (object->isGrabbed ? OnVPObjectExitGrabbed : OnVPObjectExit).Raise();
  }
}

}  // namespace vp
