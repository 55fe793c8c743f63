#pragma once

#include <span>
#include <string>

#include "engine/math/color.h"
#include "engine/physics/physics.h"
#include "game/core/logging/wren_logger.h"

namespace vp {
class CharacterController;
class NavAgent;
class VPObject;
}  // namespace vp

namespace vp::WrenLogger {

/// Casts the ray in every build. It ignores triggers, whatever `triggerInteraction` says.
bool PerformAndLogRaycast(const WrenChannelHandle& handle, Vec3 origin, Vec3 direction, RayHit& hit,
                          float maxDistance, LayerMask layerMask,
                          Triggers triggerInteraction = Triggers::Include,
                          float hitPointIndicatorRadius = 0.5f,
                          const std::string& labelPrefix = {});

// The recording calls for physics and navigation. Make them through `WREN_LOG`.

void LogSphere(const WrenChannelHandle& handle, const SphereCollider& sphere, Color color,
               std::string label = {});
void LogBox(const WrenChannelHandle& handle, const BoxCollider& box, Color color,
            std::string label = {});
void LogCapsule(const WrenChannelHandle& handle, const CapsuleCollider& capsule, Color color,
                std::string label = {});
void LogCapsule(const WrenChannelHandle& handle, const CharacterController& controller, Color color,
                std::string label = {});
void LogCylinder(const WrenChannelHandle& handle, const NavAgent& agent, Color color,
                 std::string label = {});
/// Its own shape; of a mesh, its bounds.
void LogCollider(const WrenChannelHandle& handle, const Collider& collider, Color color,
                 std::string label = {});
void LogRigidbodyColliders(const WrenChannelHandle& handle, const RigidBody& body, Color color,
                           const std::string& label = {});
void LogVPObjectColliders(const WrenChannelHandle& handle, const VPObject& object, Color color,
                          const std::string& label = {});

/// The contacts with their normals, and the other side's collider.
void LogCollision(const WrenChannelHandle& handle, const Collision& collision, Color color,
                  std::string label = {});
void LogCollision(const WrenChannelHandle& handle, const ControllerHit& hit, Color color,
                  std::string label = {});
/// The point with its normal; nothing for a miss.
void LogRaycastHit(const WrenChannelHandle& handle, const RayHit& hit, float radius, Color color,
                   std::string label = {});
/// The sphere where it stopped.
void LogSphereCastHit(const WrenChannelHandle& handle, const RayHit& hit, float radius, Color color,
                      std::string label = {});
void LogSphereCastHits(const WrenChannelHandle& handle, std::span<const RayHit> hits, float radius,
                       Color color, const std::string& label = {});
/// The searched sphere, and the way to what was found in it.
void LogNavMeshSample(const WrenChannelHandle& handle, Vec3 source, float radius,
                      std::optional<Vec3> found, Color color, std::string label = {});

}  // namespace vp::WrenLogger
