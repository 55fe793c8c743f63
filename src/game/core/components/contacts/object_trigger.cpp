/*
 * Sorts each new contact by speed and grip and reports it through events. Classify finds the
 * object, judges the impact and raises the event meant for objects; its result then goes to the
 * general event, so object handlers run first. Exits are relayed without a type.
 */
#include "game/core/components/contacts/object_trigger.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(ObjectTrigger, Component) { VP_FIELDS(rudeSpeedThreshold); }

void ObjectTrigger::WhenWoken() { rb = FindComponent<RigidBody>(); }

ObjectTrigger::ImpactType ObjectTrigger::GetImpactType(Ref<VPObject> object,
                                                       float sqrCollisionVelocity) const {
  // Comparing squares needs no root. With a threshold of 2, a speed of 2 tests 4 > 4, which fails,
  // so it still counts as Given.
  if (!(sqrCollisionVelocity > rudeSpeedThreshold * rudeSpeedThreshold)) return ImpactType::Given;
  return object && object->IsGrabbedByPlayer() ? ImpactType::Hit : ImpactType::Thrown;
}

ObjectTrigger::ImpactType ObjectTrigger::Classify(Ref<RigidBody> body, Ref<Collider> collider,
                                                  const ObjectEnter& objectEvent) const {
  const Ref<VPObject> object =
      body ? body->FindComponent<VPObject>() : collider->FindComponent<VPObject>();
  // A collider without a body is judged by this object's own speed; with neither body, speed 0
  // gives Given.
  const Ref<RigidBody> mover = body ? body : rb;
  const ImpactType type =
      GetImpactType(object, mover ? mover->GetVelocity().LengthSquared() : 0.0f);
  if (object) objectEvent.Raise(*object, type);
  return type;
}

void ObjectTrigger::WhenTriggerEntered(Collider& other) {
  OnAnyTriggerEnter.Raise(*this, other, Classify(other.GetBody(), other, OnVPObjectTrigger));
}

void ObjectTrigger::WhenTriggerExited(Collider& other) { OnAnyTriggerExit.Raise(*this, other); }

void ObjectTrigger::WhenCollisionEntered(const Collision& collision) {
  OnAnyCollision.Raise(*this, collision,
                       Classify(collision.body, collision.collider, OnVPObjectCollision));
}

}  // namespace vp
