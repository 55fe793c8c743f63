/*
 * Turns physics contacts on an arm's colliders into pushes and hit reports for its handle.
 * Initialize enters the proxy colliders in collidersToArmHandles, where a contact is looked up to
 * tell another held handle from other things. Nothing is passed on unless the arm's own handle is
 * held and has PreventOverlaps on.
 */
#include "game/mech/arms/mech_arm_handle_proxy.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/mech/arms/mech_arm_handle.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(MechArmHandleProxy, Component) { VP_FIELDS(NonProxyComponentRoots); }

namespace {

/// Out of the deepest overlap, along the normals' mean weighted by depth.
Vec3 GetPush(const Collision& collision) {
  Vec3 weightedNormals;
  float totalDepth = 0.0f;
  float deepest = 0.0f;
  for (const ContactPoint& contact : collision.GetContacts()) {
    const float depth = Math::Max(-contact.separation, 0.0f);
    weightedNormals += contact.normal * depth;
    totalDepth += depth;
    deepest = Math::Max(deepest, depth);
  }
  // Depths of 0.01 upwards and 0.03 to the right give a push of 0.0075 up and 0.0225 right, so it
  // is never longer than the deepest overlap. Contacts with a gap have depth 0 and add nothing.
  return totalDepth > 0.0f ? weightedNormals / totalDepth * deepest : Vec3();
}

}  // namespace

void MechArmHandleProxy::Initialize(MechArmHandle& handle) {
  ParentHandle = handle;
  NonProxyChildColliders.clear();
  for (Ref<SceneObject> root : NonProxyComponentRoots) {
    std::ranges::copy(root->FindAllInChildren<Collider>(),
                      std::back_inserter(NonProxyChildColliders));
  }
  ProxyCols = FindAllInChildren<Collider>();
  std::erase_if(ProxyCols, [this](Ref<Collider> collider) {
    return std::ranges::count(NonProxyChildColliders, collider) > 0;
  });
  for (Ref<Collider> collider : ProxyCols) collidersToArmHandles[collider] = handle;
}

void MechArmHandleProxy::WhenDestroyed() {
  for (Ref<Collider> collider : ProxyCols) collidersToArmHandles.erase(collider);
}

bool MechArmHandleProxy::IsListening() const {
  return ParentHandle && ParentHandle->PreventOverlaps && ParentHandle->baseObj->isGrabbed;
}

Ref<MechArmHandle> MechArmHandleProxy::FindHeldHandle(Ref<Collider> collider) {
  const auto found = collidersToArmHandles.find(collider);
  if (found == collidersToArmHandles.end() || !found->second) return nullptr;
  return found->second->baseObj->isGrabbed ? found->second : nullptr;
}

void MechArmHandleProxy::WhenCollisionEntered(const Collision& collision) {
  if (!IsListening()) return;
  Vec3 sum;
  for (const ContactPoint& contact : collision.GetContacts()) sum += contact.point;
  ParentHandle->RegisterCollisionEntered(sum / static_cast<float>(collision.contactCount),
                                         FindHeldHandle(collision.collider));
  // The step in which a contact begins pushes the arm as well, without waiting for the next one.
  WhenCollisionStayed(collision);
}

void MechArmHandleProxy::WhenCollisionStayed(const Collision& collision) {
  if (!IsListening()) return;
  const Ref<MechArmHandle> other = FindHeldHandle(collision.collider);
  // A loose body can move aside too, so the arm takes half the push. Two held handles both get the
  // full push, in opposite directions, and RegisterCollisionImpulse splits it by their steps.
  const bool givesWay = !other && collision.body && !collision.body->IsKinematic();
  const Vec3 push = GetPush(collision) * (givesWay ? 0.5f : 1.0f);
  if (other) other->RegisterCollisionImpulse(-push, ParentHandle);
  ParentHandle->RegisterCollisionImpulse(push, other);
}

}  // namespace vp
