#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/layers.h"

namespace vp {

/// Whether a query also finds trigger volumes.
enum class Triggers { Include, Ignore };
VP_ENUM(Triggers, Include, Ignore);

/// The shortest move that takes one collider out of another.
struct Penetration {
  Vec3 direction;
  float depth = 0.0f;
};

/// The one physics world. Queries see every pose written so far, disregard ignored pairs and the
/// layer matrix, and find nothing when given a value that is not finite (distances may be
/// infinite). Those that fill a buffer answer how many entries they wrote, and allocate nothing.
namespace Physics {

Vec3 GetGravity();

/// Lasts as long as both colliders exist, enabled or not, and covers triggers and controllers.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool IsCollisionIgnored(const Collider& a, const Collider& b);

/// Takes in the transforms written since the last step or query, as each of those does by itself.
void SyncTransforms();

// The nearest hit. Colliders that the ray or the shape starts in are passed over.
RayHit Raycast(const Ray& ray, float maxDistance = Math::kInfinity,
               LayerMask layers = LayerMask::All(), Triggers triggers = Triggers::Include);
RayHit Linecast(Vec3 from, Vec3 to, LayerMask layers = LayerMask::All(),
                Triggers triggers = Triggers::Include);
RayHit SphereCast(const Ray& ray, float radius, float maxDistance = Math::kInfinity,
                  LayerMask layers = LayerMask::All(), Triggers triggers = Triggers::Include);

// One hit for each collider, unsorted; a buffer that is too small keeps the nearest. A collider
// that a shape starts in is reported at distance 0 and point zero, its normal against the cast.
int RaycastAll(const Ray& ray, std::span<RayHit> hits, float maxDistance = Math::kInfinity,
               LayerMask layers = LayerMask::All(), Triggers triggers = Triggers::Include);
int SphereCastAll(const Ray& ray, float radius, std::span<RayHit> hits,
                  float maxDistance = Math::kInfinity, LayerMask layers = LayerMask::All(),
                  Triggers triggers = Triggers::Include);
/// `a` and `b` are the centres of the two end spheres.
int CapsuleCastAll(Vec3 a, Vec3 b, float radius, Vec3 direction, std::span<RayHit> hits,
                   float maxDistance = Math::kInfinity, LayerMask layers = LayerMask::All(),
                   Triggers triggers = Triggers::Include);
std::vector<RayHit> RaycastAll(const Ray& ray, float maxDistance = Math::kInfinity,
                               LayerMask layers = LayerMask::All(),
                               Triggers triggers = Triggers::Include);
std::vector<RayHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Math::kInfinity,
                                  LayerMask layers = LayerMask::All(),
                                  Triggers triggers = Triggers::Include);

// The colliders that a volume touches or lies in. What a buffer has no room for is dropped.
int OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> found,
                  LayerMask layers = LayerMask::All(), Triggers triggers = Triggers::Include);
int OverlapCapsule(Vec3 a, Vec3 b, float radius, std::span<Ref<Collider>> found,
                   LayerMask layers = LayerMask::All(), Triggers triggers = Triggers::Include);
int OverlapBox(Vec3 center, Vec3 halfSize, Quat rotation, std::span<Ref<Collider>> found,
               LayerMask layers = LayerMask::All(), Triggers triggers = Triggers::Include);
std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius,
                                         LayerMask layers = LayerMask::All(),
                                         Triggers triggers = Triggers::Include);
std::vector<Ref<Collider>> OverlapBox(Vec3 center, Vec3 halfSize, Quat rotation,
                                      LayerMask layers = LayerMask::All(),
                                      Triggers triggers = Triggers::Include);
bool IsSphereTouching(Vec3 center, float radius, LayerMask layers = LayerMask::All(),
                      Triggers triggers = Triggers::Include);

/// How `a` gets out of `b` if their transforms stood at these poses; nothing when they are apart.
/// Either may be disabled.
std::optional<Penetration> ComputePenetration(const Collider& a, Vec3 positionA, Quat rotationA,
                                              const Collider& b, Vec3 positionB, Quat rotationB);

}  // namespace Physics
}  // namespace vp
