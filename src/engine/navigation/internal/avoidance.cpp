/*
 * Steers agents round obstacles and keeps their moves out of them, working on flat footprints and
 * not on the navigation mesh. Both entry points visit the footprints of the registered obstacles
 * whose height range overlaps the agent's. SteerRoundObstacles bends a wanted velocity, and
 * StopAtObstacles trims an actual move. Neither keeps state between calls.
 */
#include "engine/navigation/internal/avoidance.h"

#include "engine/navigation/internal/registry.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/scene/transform.h"

namespace vp::navigation {
namespace {

/// An agent starts to turn this far from an obstacle, in metres.
constexpr float kNoticeDistance = 1.0f;

/// An obstacle seen from above: a rectangle, grown by a radius that includes the agent's.
struct Footprint {
  Vec3 center;
  Quat heading;
  Vec3 halfSize;
  float radius;

  /// From the rectangle to the point; from the centre if the point is inside.
  Vec3 GetOutward(Vec3 point) const {
    const Vec3 beyond = GetBeyond(point);
    return (beyond == Vec3::Zero() ? (point - center).WithY(0.0f) : beyond).Normalized();
  }
  // Negative once the agent overlaps; anywhere within the rectangle it is -radius, however deep
  // the point lies.
  float GetGap(Vec3 point) const { return GetBeyond(point).Length() - radius; }
  /// How far it reaches from its centre in a direction.
  float GetReach(Vec3 direction) const {
    return Dot(Abs(heading.Inverse() * direction), halfSize.WithY(0.0f)) + radius;
  }

 private:
  // Takes the point into the rectangle's frame and subtracts its clamped self, which leaves zero
  // inside. With halfSize (2, 1, 1), a local (3, 0, 0.5) gives (1, 0, 0).
  Vec3 GetBeyond(Vec3 point) const {
    const Vec3 local = heading.Inverse() * (point - center).WithY(0.0f);
    return heading * (local - Min(Max(local, -halfSize), halfSize));
  }
};

void VisitFootprints(const NavAgent& agent, Vec3 feet, FunctionRef<void(const Footprint&)> visit) {
  for (Ref<NavObstacle> obstacle : Registry::Get().obstacles) {
    const Transform& transform = *obstacle->GetTransform();
    // An obstacle that the agent carries would otherwise stay in its way.
    if (transform.IsChildOf(agent.GetTransform())) continue;
    const Vec3 scale = Abs(transform.GetLossyScale());
    Footprint footprint{transform.TransformPoint(obstacle->center),
                        Quat::LookRotation(transform.GetForward().WithY(0.0f)),
                        Abs(Scale(obstacle->size, scale)) / 2, agent.radius};
    if (obstacle->shape == NavObstacleShape::Cylinder) {
      // A cylinder becomes a rectangle without width and with a larger radius, so the same
      // distance maths yields a circle.
      footprint.halfSize = Vec3::Up() * Math::Abs(obstacle->height * scale.y / 2);
      footprint.radius += obstacle->radius * Math::Max(scale.x, scale.z);
    }
    const float rise = Math::Abs(footprint.center.y - (feet.y + agent.height / 2));
    if (rise < footprint.halfSize.y + agent.height / 2) visit(footprint);
  }
}

}  // namespace

Vec3 SteerRoundObstacles(const NavAgent& agent, Vec3 feet, Vec3 target, Vec3 wanted,
                         FunctionRef<bool(Vec3)> canStandAt) {
  const Vec3 ahead = wanted.Normalized();
  const Vec3 right = Cross(Vec3::Up(), ahead);
  const float way = (target - feet).WithY(0.0f).Length();
  // Obstacles beyond the target do not count. The limit shrinks with each hit, so the nearest one
  // decides.
  float nearestGap = Math::Min(kNoticeDistance, way);
  Vec3 steered = wanted;
  VisitFootprints(agent, feet, [&](const Footprint& footprint) {
    const float gap = footprint.GetGap(feet);
    const Vec3 outward = footprint.GetOutward(feet);
    const float aside = Dot(feet - footprint.center, right);
    const float reach = footprint.GetReach(right);
    const bool isInTheWay = Dot(ahead, outward) < 0.0f && Math::Abs(aside) < reach;
    if (gap >= nearestGap || !isInTheWay || footprint.GetGap(target) < 0.0f) return;

    float side = Math::Sign(aside);
    const Vec3 middle = footprint.center.WithY(feet.y);
    // It changes sides only if the nearer side has no room and the other has.
    if (!canStandAt(middle + right * (side * reach)) &&
        canStandAt(middle - right * (side * reach))) {
      side = -side;
    }
    const Vec3 along = Cross(outward, Vec3::Up()) * side;
    // At a gap of 0 it goes purely along the edge; at 0.25 m the mix is three quarters along and
    // one quarter ahead.
    steered = Lerp(along, ahead, gap / kNoticeDistance).Normalized() * wanted.Length();
    nearestGap = gap;
  });
  return steered;
}

Vec3 StopAtObstacles(const NavAgent& agent, Vec3 feet, Vec3 move) {
  VisitFootprints(agent, feet, [&](const Footprint& footprint) {
    const Vec3 outward = footprint.GetOutward(feet);
    // With 0.3 towards the obstacle and a gap of 0.1, 0.2 is pushed back. Sideways motion stays,
    // so the agent slides along.
    const float excess = -Dot(move, outward) - Math::Max(footprint.GetGap(feet), 0.0f);
    if (excess > 0.0f) move += outward * excess;
  });
  return move;
}

}  // namespace vp::navigation
