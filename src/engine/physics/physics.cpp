/*
 * Answers questions about the colliders in the world: what a ray or a moving volume hits, what a
 * volume overlaps, and how to part two colliders. The public functions pack their arguments into a
 * `Cast` or an `Overlap`, whose `Run` syncs the world, lets the broadphase propose shapes, filters
 * them and puts each to the exact test. Callbacks collect the hits and, for casts, say how much
 * farther to look. `Collider::Raycast` and `ComputePenetration` pass the broadphase by and ask the
 * shapes of the given colliders directly.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/physics/internal/body.h"
#include "engine/physics/internal/world.h"

namespace vp {
namespace {

using physics::Convex;
using physics::Shape;
using physics::StartInside;
using physics::Sweep;
using physics::SweepHit;
using physics::ToBullet;
using physics::ToVec3;
using physics::World;

/// How far a cast without a limit goes.
constexpr float kFarthest = 1e6f;

// Shared by casts and overlaps. `RigidBody::SweepTest` has its own rules, as it goes by the
// collision layers of each moving shape.
struct Filter {
  LayerMask layers;
  Triggers triggers;

  bool Passes(const Shape& shape) const {
    return layers.Contains(shape.layer) && shape.IsPresent() &&
           (triggers == Triggers::Include || !shape.IsTrigger());
  }
};

/// The volume that a query is made with.
class Probe {
 public:
  static Probe Point(Vec3 point) {
    Probe probe = Sphere(point, 0.0f);
    // Makes `Cast::Run` use the ray test of a shape instead of sweeping a sphere of no size.
    probe.isPoint = true;
    return probe;
  }
  static Probe Sphere(Vec3 center, float radius) {
    return {center, {}, {btVector3(0, 0, 0)}, 1, radius};
  }
  static Probe Capsule(Vec3 a, Vec3 b, float radius) {
    // Points are relative to `position`, so the first end is the origin and the second the way to
    // it. The radius then rounds the line between them.
    return {a, {}, {btVector3(0, 0, 0), ToBullet(b - a)}, 2, radius};
  }
  static Probe Box(Vec3 center, Vec3 halfSize, Quat rotation) {
    return {center, rotation, physics::GetCorners(ToBullet(halfSize)), 8, 0.0f};
  }

  bool IsFinite() const {
    return position.IsFinite() && rotation.IsFinite() && std::isfinite(radius) &&
           ToVec3(points[count - 1]).IsFinite();
  }
  Convex AsConvex() const {
    // A negative radius counts as its absolute value, and a rotation need not come normalized.
    return {ToBullet(position, rotation.Normalized()), {points.data(), count}, Math::Abs(radius)};
  }

  Vec3 position;
  Quat rotation;
  // Only the first `count` are in use.
  std::array<btVector3, 8> points;
  size_t count;
  float radius;
  bool isPoint = false;
};

std::optional<Sweep> MakeSweep(Vec3 direction, float maxDistance, StartInside start) {
  const Vec3 unit = direction.Normalized();
  // Written as a negation so that a NaN distance is refused too. Callers take the empty answer as
  // nothing hit, and so a direction of zero hits nothing.
  if (!unit.IsFinite() || unit == Vec3::Zero() || !(maxDistance >= 0.0f)) return {};
  // An infinite distance ends up as `kFarthest`, which keeps the arithmetic of the sweep finite.
  return Sweep{ToBullet(unit), std::min(maxDistance, kFarthest), start};
}

RayHit ToRayHit(const Shape& shape, const SweepHit& hit) {
  return {shape.collider, ToVec3(hit.point), ToVec3(hit.normal), hit.distance};
}

/// A cast of a probe, before it is asked for one hit or for all.
struct Cast {
  Probe probe;
  Vec3 direction;
  float maxDistance;
  Filter filter;

  /// `take` answers how far the cast still has to look.
  void Run(StartInside start, FunctionRef<float(const RayHit&)> take) const {
    // A ray skips what it starts inside even when `start` asks for a report; only volumes report
    // that.
    auto sweep = MakeSweep(direction, maxDistance, probe.isPoint ? StartInside::Skip : start);
    if (!sweep || !probe.IsFinite()) return;
    World& world = World::Get();
    // Transforms may have been written since the last step, and the broadphase would still have
    // the old places.
    world.Sync();
    const Convex convex = probe.AsConvex();
    world.broadphase.VisitAlong(convex.GetBox(), *sweep, [&](Shape& shape) {
      if (!filter.Passes(shape)) return;
      const auto hit = probe.isPoint
                           ? shape.form->Raycast(shape.GetPose(), convex.pose.getOrigin(), *sweep)
                           : shape.form->SweepAgainst(shape.GetPose(), convex, *sweep);
      // The minimum means that `take` can only shorten the cast. Answering `kFarthest` leaves it
      // as long as it was.
      if (hit) sweep->length = std::min(sweep->length, take(ToRayHit(shape, *hit)));
    });
  }

  RayHit FindNearest() const {
    RayHit nearest;
    Run(StartInside::Skip, [&](const RayHit& hit) {
      if (!nearest || hit.distance < nearest.distance) nearest = hit;
      // Shapes beyond the best hit need no more looking at: after hits at 7 and then 4, the cast
      // goes on with a length of 4.
      return nearest.distance;
    });
    return nearest;
  }

  int Fill(std::span<RayHit> hits) const {
    size_t count = 0;
    // The search for the farthest hit below needs at least one element.
    if (hits.empty()) return 0;
    Run(StartInside::Report, [&](const RayHit& hit) {
      if (count < hits.size()) {
        hits[count++] = hit;
      } else {
        // Once full, the nearest hits are kept. With room for two and hits at 5, 3 and 4, the last
        // replaces the 5 and leaves 4, 3. The result is therefore not sorted by distance.
        RayHit& farthest = *std::ranges::max_element(hits, {}, &RayHit::distance);
        if (hit.distance < farthest.distance) farthest = hit;
      }
      // The cast keeps its length, as a later shape may still be nearer than one already held.
      return kFarthest;
    });
    return int(count);
  }

  std::vector<RayHit> FindAll() const {
    std::vector<RayHit> hits;
    Run(StartInside::Report, [&](const RayHit& hit) {
      hits.push_back(hit);
      return kFarthest;
    });
    return hits;
  }
};

/// An overlap test of a probe.
struct Overlap {
  Probe probe;
  Filter filter;

  int Fill(std::span<Ref<Collider>> found) const {
    size_t count = 0;
    // `Run` asks for room before each take, so nothing is written past the end. Which colliders
    // are left out when there are more than fit depends on the order of the visit.
    Run([&] { return count < found.size(); }, [&](Collider& hit) { found[count++] = hit; });
    return int(count);
  }

  std::vector<Ref<Collider>> FindAll() const {
    std::vector<Ref<Collider>> found;
    Run([] { return true; }, [&](Collider& hit) { found.push_back(hit); });
    return found;
  }

  void Run(FunctionRef<bool()> hasRoom, FunctionRef<void(Collider&)> take) const {
    if (!probe.IsFinite()) return;
    World& world = World::Get();
    world.Sync();
    const Convex convex = probe.AsConvex();
    const physics::Box box = convex.GetBox();
    world.broadphase.VisitNear(box, [&](Shape& shape) {
      // The cheap checks come first and spare most shapes the exact test on the next line.
      if (!hasRoom() || !filter.Passes(shape) || !box.Overlaps(shape.box)) return;
      if (shape.form->Overlaps(shape.GetPose(), convex)) take(shape.collider);
    });
  }
};

}  // namespace

// Concerns this collider alone, so neither its layer nor its being a trigger matters. One that is
// not in the world is not hit.
RayHit Collider::Raycast(const Ray& ray, float maxDistance) const {
  const Shape& own = Shape::Current(*this);
  const auto sweep = MakeSweep(ray.direction, maxDistance, StartInside::Skip);
  if (!sweep || !own.isInWorld || !ray.origin.IsFinite()) return {};
  const auto hit = own.form->Raycast(own.GetPose(), ToBullet(ray.origin), *sweep);
  return hit ? ToRayHit(own, *hit) : RayHit();
}

bool RigidBody::SweepTest(Vec3 direction, float distance, RayHit& hit, Triggers triggers) const {
  // Cleared first, because `hit` also serves as the nearest so far, and an old one would hide new
  // ones.
  hit = {};
  auto sweep = MakeSweep(direction, distance, StartInside::Skip);
  if (!sweep || !body) return false;
  World& world = World::Get();
  world.Sync();
  const physics::Body& own = physics::Body::Of(*this);
  for (const Shape* mine : own.shapes) {
    if (!mine->isInWorld || mine->IsTrigger() || !mine->IsPresent()) continue;
    // Only a convex shape can be swept. The body's other shapes still are.
    if (!mine->form->IsConvex()) {
      Log::Error("{}: a mesh collider cannot be swept, and is passed over",
                 mine->collider.GetLabel());
      continue;
    }
    const Convex convex = mine->form->AsConvex(mine->GetPose());
    const LayerMask meets = Layers::GetCollisionMask(mine->layer);
    world.broadphase.VisitAlong(convex.GetBox(), *sweep, [&](Shape& shape) {
      // The mask is that of the moving shape, so each shape of the body can meet different layers.
      if (shape.body == &own || !shape.IsPresent() || !meets.Contains(shape.layer)) return;
      if (triggers == Triggers::Ignore && shape.IsTrigger()) return;
      if (mine->Ignores(shape)) return;
      const auto found = shape.form->SweepAgainst(shape.GetPose(), convex, *sweep);
      // An equal distance keeps the earlier hit. The shortened sweep carries over to the body's
      // remaining shapes, so they look only as far as the nearest hit.
      if (!found || (hit && found->distance >= hit.distance)) return;
      hit = ToRayHit(shape, *found);
      sweep->length = found->distance;
    });
  }
  return static_cast<bool>(hit);
}

namespace Physics {

Vec3 GetGravity() { return World::Get().gravity; }

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // Noted on both sides, so that asking either shape, in either order, gives the same answer.
  Shape::Of(a).SetIgnored(Shape::Of(b), ignore);
  Shape::Of(b).SetIgnored(Shape::Of(a), ignore);
}

bool IsCollisionIgnored(const Collider& a, const Collider& b) {
  return Shape::Of(a).Ignores(Shape::Of(b));
}

void SyncTransforms() { World::Get().Sync(); }

RayHit Raycast(const Ray& ray, float maxDistance, LayerMask layers, Triggers triggers) {
  return Cast{Probe::Point(ray.origin), ray.direction, maxDistance, {layers, triggers}}
      .FindNearest();
}

RayHit Linecast(Vec3 from, Vec3 to, LayerMask layers, Triggers triggers) {
  // Two equal points give no direction, and so no hit.
  return Raycast(Ray(from, to - from), Distance(from, to), layers, triggers);
}

RayHit SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask layers,
                  Triggers triggers) {
  const Probe sphere = Probe::Sphere(ray.origin, radius);
  return Cast{sphere, ray.direction, maxDistance, {layers, triggers}}.FindNearest();
}

int RaycastAll(const Ray& ray, std::span<RayHit> hits, float maxDistance, LayerMask layers,
               Triggers triggers) {
  return Cast{Probe::Point(ray.origin), ray.direction, maxDistance, {layers, triggers}}.Fill(hits);
}

int SphereCastAll(const Ray& ray, float radius, std::span<RayHit> hits, float maxDistance,
                  LayerMask layers, Triggers triggers) {
  const Probe sphere = Probe::Sphere(ray.origin, radius);
  return Cast{sphere, ray.direction, maxDistance, {layers, triggers}}.Fill(hits);
}

int CapsuleCastAll(Vec3 a, Vec3 b, float radius, Vec3 direction, std::span<RayHit> hits,
                   float maxDistance, LayerMask layers, Triggers triggers) {
  return Cast{Probe::Capsule(a, b, radius), direction, maxDistance, {layers, triggers}}.Fill(hits);
}

std::vector<RayHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask layers,
                               Triggers triggers) {
  return Cast{Probe::Point(ray.origin), ray.direction, maxDistance, {layers, triggers}}.FindAll();
}

std::vector<RayHit> SphereCastAll(const Ray& ray, float radius, float maxDistance, LayerMask layers,
                                  Triggers triggers) {
  const Probe sphere = Probe::Sphere(ray.origin, radius);
  return Cast{sphere, ray.direction, maxDistance, {layers, triggers}}.FindAll();
}

int OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> found, LayerMask layers,
                  Triggers triggers) {
  return Overlap{Probe::Sphere(center, radius), {layers, triggers}}.Fill(found);
}

int OverlapCapsule(Vec3 a, Vec3 b, float radius, std::span<Ref<Collider>> found, LayerMask layers,
                   Triggers triggers) {
  return Overlap{Probe::Capsule(a, b, radius), {layers, triggers}}.Fill(found);
}

int OverlapBox(Vec3 center, Vec3 halfSize, Quat rotation, std::span<Ref<Collider>> found,
               LayerMask layers, Triggers triggers) {
  return Overlap{Probe::Box(center, halfSize, rotation), {layers, triggers}}.Fill(found);
}

std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, LayerMask layers,
                                         Triggers triggers) {
  return Overlap{Probe::Sphere(center, radius), {layers, triggers}}.FindAll();
}

std::vector<Ref<Collider>> OverlapBox(Vec3 center, Vec3 halfSize, Quat rotation, LayerMask layers,
                                      Triggers triggers) {
  return Overlap{Probe::Box(center, halfSize, rotation), {layers, triggers}}.FindAll();
}

bool IsSphereTouching(Vec3 center, float radius, LayerMask layers, Triggers triggers) {
  // Room for one is enough: after the first find, `Overlap::Run` turns the rest away before their
  // exact test.
  Ref<Collider> first[1];
  return OverlapSphere(center, radius, first, layers, triggers) > 0;
}

std::optional<Penetration> ComputePenetration(const Collider& a, Vec3 positionA, Quat rotationA,
                                              const Collider& b, Vec3 positionB, Quat rotationB) {
  // A sum or product is not finite if either part is not, so one check covers both colliders.
  if (!(positionA + positionB).IsFinite() || !(rotationA * rotationB).IsFinite()) return {};
  const Shape& shapeA = Shape::Current(a);
  const Shape& shapeB = Shape::Current(b);
  const btTransform poseA = shapeA.PoseAt(positionA, rotationA.Normalized());
  const btTransform poseB = shapeB.PoseAt(positionB, rotationB.Normalized());
  std::optional<btVector3> way;
  if (shapeA.form->IsConvex()) {
    // The way that `a` has to go to leave `b`. It is tried first, as it needs no turning round.
    way = shapeB.form->PushOut(poseB, shapeA.form->AsConvex(poseA));
  } else if (shapeB.form->IsConvex()) {
    way = shapeA.form->PushOut(poseA, shapeB.form->AsConvex(poseB));
    // Here `b` was the one pushed out, so `a` has to go the opposite way. Two shapes that are both
    // not convex give no answer.
    if (way) way = -*way;
  }
  // A way of almost no length has no direction to normalize, so mere touching counts as no
  // penetration. A way of (0, 0.2, 0) gives the direction up and a distance of 0.2.
  if (!way || way->fuzzyZero()) return {};
  return Penetration{ToVec3(way->normalized()), way->length()};
}

}  // namespace Physics
}  // namespace vp
