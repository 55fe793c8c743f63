/*
 * Turns touches into reports during a step and hands them to the component hooks later. Add and
 * AddInPassing copy what a hook may ask for out of the pair, as its first shape sees it, so that
 * nothing refers to the pair or its manifold afterwards. Deliver then tells the first side,
 * mirrors the report in place and tells the second.
 */
#include "engine/physics/internal/reports.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/internal/body.h"
#include "engine/physics/internal/pairs.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/scene_object.h"

namespace vp::physics {
namespace {

Ref<RigidBody> BodyOf(const Shape& shape) { return shape.body ? &shape.body->owner : nullptr; }

// Asks the same objects that DeliverOneSide would tell: the collider's own and, if it is another
// one, its body's.
bool WantsStay(const Shape& shape, bool isTrigger) {
  const auto wants =
      isTrigger ? ComponentHooks::WantsTriggerStay : ComponentHooks::WantsCollisionStay;
  const Ref<SceneObject> object = shape.collider.GetSceneObject();
  if (wants(*object)) return true;
  if (!shape.body || shape.body->owner.GetSceneObject() == object) return false;
  return wants(*shape.body->owner.GetSceneObject());
}

void ReadContacts(const btPersistentManifold& manifold, Collision& collision) {
  collision.contactCount = manifold.getNumContacts();
  for (int i = 0; i < collision.contactCount; ++i) {
    const btManifoldPoint& point = manifold.getContactPoint(i);
    const Vec3 normal = ToVec3(point.m_normalWorldOnB);
    collision.contacts[i] = {ToVec3((point.m_positionWorldOnA + point.m_positionWorldOnB) / 2),
                             normal, point.getDistance()};
    // The normal on the second shape points towards the first, so the sum is the push that the
    // first one got. Two points with an upward normal and impulses of 3 and 2 give 5 upwards.
    collision.impulse += normal * point.getAppliedImpulse();
  }
}

/// `own` and the other colliders of its body that touch `other` now.
template <size_t N>
int GatherTouching(const Shape& own, const Shape& other, std::array<Ref<Collider>, N>& touching) {
  int count = 0;
  touching[count++] = &own.collider;
  if (!own.body || own.body->shapes.size() < 2) return count;
  // Walking the other shape's pairs finds each sibling once, whichever end of the pair it stands
  // at. The list stops at N entries, and further siblings are left out.
  for (const Pair* pair : other.pairs) {
    if (!pair->a || pair->meeting != Meeting::Solid || !pair->isTouching) continue;
    const Shape* sibling = pair->a == &other ? pair->b : pair->a;
    if (sibling == &own || sibling->body != own.body) continue;
    if (count == int(N)) break;
    touching[count++] = &sibling->collider;
  }
  return count;
}

void Tell(SceneObject& object, Touch touch, bool isTrigger, const Collision& collision) {
  // A hook that ran earlier may have left this Ref empty, and the trigger hooks need a real
  // collider.
  if (!collision.collider) return;
  if (isTrigger) {
    if (touch == Touch::Entered) ComponentHooks::TriggerEntered(object, *collision.collider);
    if (touch == Touch::Stayed) ComponentHooks::TriggerStayed(object, *collision.collider);
    if (touch == Touch::Exited) ComponentHooks::TriggerExited(object, *collision.collider);
  } else {
    if (touch == Touch::Entered) ComponentHooks::CollisionEntered(object, collision);
    if (touch == Touch::Stayed) ComponentHooks::CollisionStayed(object, collision);
    if (touch == Touch::Exited) ComponentHooks::CollisionExited(object, collision);
  }
}

bool IsInWorld(Ref<Collider> collider) { return collider && Shape::Of(*collider).isInWorld; }

}  // namespace

void Reports::Add(Touch touch, const Pair& pair) {
  const bool isTrigger = pair.meeting == Meeting::Trigger;
  // Stays come up again and again while a touch lasts, so one that no hook wants is dropped before
  // anything is copied.
  if (touch == Touch::Stayed && !WantsStay(*pair.a, isTrigger) && !WantsStay(*pair.b, isTrigger)) {
    return;
  }
  Collision collision{pair.b->collider, BodyOf(*pair.b), pair.a->collider, pair.approach};
  Report& report = waiting.emplace_back(touch, isTrigger, BodyOf(*pair.a), collision);
  // Triggers have no contact points, and by the time of an exit the manifold may be empty or gone.
  // Such reports name just the two colliders and never read pair.manifold, which any other touch
  // needs to be set.
  if (isTrigger || touch == Touch::Exited) {
    report.collision.touching[0] = pair.a->collider;
    report.collision.touchingCount = 1;
    report.otherTouching[0] = pair.b->collider;
    report.otherTouchingCount = 1;
    return;
  }
  ReadContacts(*pair.manifold, report.collision);
  report.collision.touchingCount = GatherTouching(*pair.a, *pair.b, report.collision.touching);
  report.otherTouchingCount = GatherTouching(*pair.b, *pair.a, report.otherTouching);
}

void Reports::AddInPassing(const Pair& pair, Vec3 point, Vec3 normal) {
  Collision collision{pair.b->collider, BodyOf(*pair.b), pair.a->collider, pair.approach};
  collision.contactCount = 1;
  collision.contacts[0] = {point, normal, 0.0f};
  Report& report = waiting.emplace_back(Touch::Entered, false, BodyOf(*pair.a), collision);
  report.collision.touchingCount = GatherTouching(*pair.a, *pair.b, report.collision.touching);
  report.otherTouchingCount = GatherTouching(*pair.b, *pair.a, report.otherTouching);
}

void Reports::DeliverOneSide(const Report& report) {
  if (!report.collision.ownCollider) return;
  const Ref<SceneObject> object = report.collision.ownCollider->GetSceneObject();
  Tell(*object, report.touch, report.isTrigger, report.collision);
  // A collider on the same object as its body tells that object once, not twice.
  if (report.ownBody && report.ownBody->GetSceneObject() != object) {
    Tell(*report.ownBody->GetSceneObject(), report.touch, report.isTrigger, report.collision);
  }
}

void Reports::Deliver() {
  for (Report& report : waiting) {
    Collision& collision = report.collision;
    // One that an earlier hook has switched off would never get the exit to match.
    const bool areBothThere = IsInWorld(collision.collider) && IsInWorld(collision.ownCollider);
    // Exits go out even if a collider has left the world, since an entry was told before. The test
    // is made once, ahead of both sides, so a hook on the first side does not keep the second from
    // hearing of the touch.
    if (!areBothThere && report.touch != Touch::Exited) continue;
    DeliverOneSide(report);

    // From here on the report is seen from the second shape, so everything with a direction turns
    // round: an approach of (0, -3, 0) becomes (0, 3, 0), and an upward normal points down.
    std::swap(collision.collider, collision.ownCollider);
    std::swap(collision.body, report.ownBody);
    std::swap(collision.touching, report.otherTouching);
    std::swap(collision.touchingCount, report.otherTouchingCount);
    collision.relativeVelocity = -collision.relativeVelocity;
    collision.impulse = -collision.impulse;
    for (ContactPoint& contact : collision.contacts) contact.normal = -contact.normal;
    DeliverOneSide(report);
  }
  waiting.clear();
}

}  // namespace vp::physics
