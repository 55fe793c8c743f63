/*
 * Answers questions about ray hits and contact reports, and prefers the body to the collider where
 * there is one.
 */
#include "engine/physics/collision.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"

namespace vp {

Ref<RigidBody> RayHit::GetBody() const { return collider ? collider->GetBody() : nullptr; }

Ref<Transform> RayHit::GetTransform() const {
  if (!collider) return nullptr;
  const Ref<RigidBody> body = collider->GetBody();
  return body ? body->GetTransform() : collider->GetTransform();
}

const ContactPoint& Collision::GetContact(int index) const {
  // The array has a fixed size, so the count is the limit. A report without contacts refuses every
  // index.
  if (index < 0 || index >= contactCount) {
    Fail("a collision of {} contacts has no contact {}", contactCount, index);
  }
  return contacts[index];
}

bool Collision::IsTouching(const Collider& own) const {
  return std::ranges::count(GetTouching(), Ref<Collider>(&own)) > 0;
}

Ref<SceneObject> Collision::GetSceneObject() const {
  // The collider is read unchecked, so a report without a body must name one.
  return body ? body->GetSceneObject() : collider->GetSceneObject();
}

Ref<Transform> Collision::GetTransform() const { return GetSceneObject()->GetTransform(); }

}  // namespace vp
