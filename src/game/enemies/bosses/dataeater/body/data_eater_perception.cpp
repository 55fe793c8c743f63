/*
 * Turns contacts with the near-mouth trigger into onMouthHitVpObject. Collisions and trigger
 * entries both lead to OnNearMouthCollider, which looks for a VPObject on the collider's rigid
 * body. Nothing is remembered between contacts, so an object with several colliders can be
 * reported more than once.
 */
#include "game/enemies/bosses/dataeater/body/data_eater_perception.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(DataEaterPerception, Component) {
  VP_FIELDS(nearMouthTrigger, inMouthTrigger, onMouthHitVpObject);
}

void DataEaterPerception::WhenStarted() {
  nearMouthTrigger->OnAnyCollision.Add(
      *this, [this](ObjectTrigger&, const Collision& collision, ObjectTrigger::ImpactType) {
        if (collision.collider) OnNearMouthCollider(*collision.collider);
      });
  nearMouthTrigger->OnAnyTriggerEnter.Add(
      *this, [this](ObjectTrigger&, Collider& other, ObjectTrigger::ImpactType) {
        OnNearMouthCollider(other);
      });
}

void DataEaterPerception::OnNearMouthCollider(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  if (!body) return;
  const Ref<VPObject> object = body->GetSceneObject()->FindComponent<VPObject>();
  if (!object) return;
  // Objects that hang below this transform, the worm's own parts, are not reported.
  if (object->GetTransform()->IsChildOf(GetTransform())) return;
  onMouthHitVpObject.Raise(*object);
}

}  // namespace vp
