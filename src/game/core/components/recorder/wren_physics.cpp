/*
 * Turns physics and navigation objects into the plain shapes that the recording calls accept.
 * Colliders are placed in world space and end up as spheres, boxes or capsules, while navigation
 * agents become cylinders. The calls for hits and collisions build on these and add contact points
 * with their normals. One function also does work that its caller depends on: it casts a ray and
 * hands back the hit besides recording it.
 */
#include "game/core/components/recorder/wren_physics.h"

#include "engine/navigation/nav_agent.h"
#include "engine/scene/transform.h"
#include "game/core/components/recorder/wren_recording.h"
#include "game/core/physics/collider_helpers.h"
#include "game/objects/object/vp_object.h"

namespace vp::WrenLogger {
namespace {

constexpr float kContactRadius = 0.05f;

// A shape's centre is local to its transform, so position, rotation and scale all act on it. With
// the transform at (0, 1, 0), unrotated and scaled by 2, a centre of (0, 0.5, 0) lands at (0, 2,
// 0).
template <class Shape>
Vec3 WorldCenterOf(const Shape& shape) {
  return shape.GetTransform()->TransformPoint(shape.GetCenter());
}

// The label goes on the point alone, so that it is not recorded twice for one contact.
void LogContact(const WrenChannelHandle& handle, Vec3 point, Vec3 normal, float radius, Color color,
                std::string label = {}) {
  LogPoint(handle, point, radius, color, std::move(label));
  LogRay(handle, point, normal, color);
}

}  // namespace

bool PerformAndLogRaycast(const WrenChannelHandle& handle, Vec3 origin, Vec3 direction, RayHit& hit,
                          float maxDistance, LayerMask layerMask, Triggers,
                          float hitPointIndicatorRadius, const std::string& labelPrefix) {
  const Ray ray(origin, direction);
  // Overwritten on a miss as well, so the caller's earlier hit does not linger.
  hit = Physics::Raycast(ray, maxDistance, layerMask, Triggers::Ignore);
  // The line ends at the hit or at full reach: with `maxDistance` 10, a hit at 4 gives a green
  // line up to 4, and a miss a red one up to 10.
  WREN_LOG(LogLine(handle, origin, ray.GetPoint(hit ? hit.distance : maxDistance),
                   hit ? Color::Green() : Color::Red(), labelPrefix + "ray"));
  // Needs no test for a miss, since LogRaycastHit records nothing then.
  WREN_LOG(
      LogRaycastHit(handle, hit, hitPointIndicatorRadius, Color::Green(), labelPrefix + "hit"));
  return static_cast<bool>(hit);
}

void LogSphere(const WrenChannelHandle& handle, const SphereCollider& sphere, Color color,
               std::string label) {
  LogSphere(handle, WorldCenterOf(sphere), ZoExtensions::GetScaledRadius(sphere), color,
            std::move(label));
}

void LogBox(const WrenChannelHandle& handle, const BoxCollider& box, Color color,
            std::string label) {
  const Transform& transform = *box.GetTransform();
  // The size is scaled axis by axis, so (1, 2, 1) under a scale of (2, 1, 1) is recorded as (2, 2,
  // 1). The rotation is kept apart from it.
  LogBox(handle, WorldCenterOf(box), Scale(box.GetSize(), transform.GetLossyScale()),
         transform.GetRotation(), color, std::move(label));
}

void LogCapsule(const WrenChannelHandle& handle, const CapsuleCollider& capsule, Color color,
                std::string label) {
  Vec3 axis;
  // A recorded capsule stands along y, while a collider may lie along another of its axes. Axis 0
  // gives (1, 0, 0), so y is first turned onto x and the collider's own rotation is applied after
  // that.
  axis[capsule.GetAxis()] = 1.0f;
  const Quat rotation = capsule.GetTransform()->GetRotation() * Quat::FromTo(Vec3::Up(), axis);
  LogCapsule(handle, WorldCenterOf(capsule), rotation, ZoExtensions::GetScaledRadius(capsule),
             ZoExtensions::GetScaledHeight(capsule), color, std::move(label));
}

void LogCapsule(const WrenChannelHandle& handle, const CharacterController& controller, Color color,
                std::string label) {
  // The capsule is recorded upright whatever the transform's rotation, which here affects only
  // where the centre lies.
  LogCapsule(handle, WorldCenterOf(controller), Quat::Identity(),
             ZoExtensions::GetScaledRadius(controller), ZoExtensions::GetScaledHeight(controller),
             color, std::move(label));
}

void LogCylinder(const WrenChannelHandle& handle, const NavAgent& agent, Color color,
                 std::string label) {
  // The x scale serves for all measures. At height 3 with scale 2, `baseOffset` 0.5, `height` 2
  // and `radius` 0.5, the foot is at 2, the top at 6 and the recorded radius is 1.
  const float scale = agent.GetTransform()->GetLossyScale().x;
  const Vec3 foot = agent.GetTransform()->GetPosition() - Vec3::Up() * agent.baseOffset * scale;
  LogCylinder(handle, foot, foot + Vec3::Up() * agent.height * scale, agent.radius * scale, color,
              std::move(label));
}

// The casts pick the overload by the collider's run-time type. Exactly one branch runs, which is
// why each may move the label. A new collider type falls through to its bounds, an unrotated box,
// until it gets a branch.
void LogCollider(const WrenChannelHandle& handle, const Collider& collider, Color color,
                 std::string label) {
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    LogSphere(handle, *sphere, color, std::move(label));
  } else if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    LogBox(handle, *box, color, std::move(label));
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    LogCapsule(handle, *capsule, color, std::move(label));
  } else if (const auto* controller = dynamic_cast<const CharacterController*>(&collider)) {
    LogCapsule(handle, *controller, color, std::move(label));
  } else {
    LogBox(handle, collider.GetBounds(), color, std::move(label));
  }
}

void LogRigidbodyColliders(const WrenChannelHandle& handle, const RigidBody& body, Color color,
                           const std::string& label) {
  // The label is copied for each collider, so all of them carry it.
  for (const Ref<Collider> collider : body.FindAllInChildren<Collider>())
    LogCollider(handle, *collider, color, label);
}

void LogVPObjectColliders(const WrenChannelHandle& handle, const VPObject& object, Color color,
                          const std::string& label) {
  for (const Ref<Collider> collider : object.colliders) {
    // Empty entries in the list are passed over.
    if (collider) LogCollider(handle, *collider, color, label);
  }
}

void LogCollision(const WrenChannelHandle& handle, const Collision& collision, Color color,
                  std::string label) {
  // Contacts are recorded without a label; it is kept for the collider's shape below.
  for (const ContactPoint& contact : collision.GetContacts())
    LogContact(handle, contact.point, contact.normal, kContactRadius, color);
  if (collision.collider) LogCollider(handle, *collision.collider, color, std::move(label));
}

void LogCollision(const WrenChannelHandle& handle, const ControllerHit& hit, Color color,
                  std::string label) {
  LogContact(handle, hit.point, hit.normal, kContactRadius, color);
  if (hit.collider) LogCollider(handle, *hit.collider, color, std::move(label));
}

void LogRaycastHit(const WrenChannelHandle& handle, const RayHit& hit, float radius, Color color,
                   std::string label) {
  if (hit) LogContact(handle, hit.point, hit.normal, radius, color, std::move(label));
}

void LogSphereCastHit(const WrenChannelHandle& handle, const RayHit& hit, float radius, Color color,
                      std::string label) {
  if (!hit) return;
  LogContact(handle, hit.point, hit.normal, kContactRadius, color);
  // The hit point lies on the sphere's surface, so the centre is one radius away along the normal.
  // A hit at the origin with normal (0, 1, 0) and radius 0.5 puts it at (0, 0.5, 0).
  LogSphere(handle, hit.point + hit.normal * radius, radius, color, std::move(label));
}

void LogSphereCastHits(const WrenChannelHandle& handle, std::span<const RayHit> hits, float radius,
                       Color color, const std::string& label) {
  for (const RayHit& hit : hits) LogSphereCastHit(handle, hit, radius, color, label);
}

void LogNavMeshSample(const WrenChannelHandle& handle, Vec3 source, float radius,
                      std::optional<Vec3> found, Color color, std::string label) {
  LogSphere(handle, source, radius, color, std::move(label));
  // A search that found nothing leaves just the sphere.
  if (found) LogLine(handle, source, *found, color);
}

}  // namespace vp::WrenLogger
