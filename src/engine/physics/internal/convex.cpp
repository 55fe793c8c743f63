/*
 * Measures gaps, sweeps and overlaps between convex volumes, each a set of points with a radius
 * around it. The distance work runs on cores, the volumes without their radius, and the radii are
 * taken off afterwards. MeasureGap and SweepConvex both rest on MeasureCores, which refines a
 * simplex with the points that Farthest supplies until it comes no nearer to zero. FindWayOut uses
 * the gap while only the radii overlap, and Bullet's penetration solver once the cores meet.
 */
#include "engine/physics/internal/convex.h"

#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace vp::physics {
namespace {

constexpr int kMaxIterations = 48;
/// Cores nearer than this meet.
constexpr double kTouching = 1e-7;
/// A sweep ends within this of its goal.
constexpr double kSweepTolerance = 1e-5;
/// Two sharp volumes stop this far apart, so that there still is a normal between them.
constexpr double kLeastReach = 2e-5;
/// A sweep that closes a gap more slowly than this for each metre runs alongside.
constexpr double kLeastClosing = 1e-5;

// Doubles are needed because the tolerances here are finer than a float can resolve at coordinates
// of a few metres.
struct Precise {
  double x = 0.0, y = 0.0, z = 0.0;

  static Precise Of(const float* v) { return {v[0], v[1], v[2]}; }
  btVector3 Rounded() const { return {float(x), float(y), float(z)}; }
  Precise operator+(const Precise& v) const { return {x + v.x, y + v.y, z + v.z}; }
  Precise operator-(const Precise& v) const { return {x - v.x, y - v.y, z - v.z}; }
  Precise operator*(double s) const { return {x * s, y * s, z * s}; }
  double Dot(const Precise& v) const { return x * v.x + y * v.y + z * v.z; }
  Precise Cross(const Precise& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
};

/// A convex volume without its radius.
class Core {
 public:
  explicit Core(const Convex& convex)
      : origin(Precise::Of(convex.pose.getOrigin())), points(convex.points) {
    for (int i = 0; i < 3; ++i) rows[i] = Precise::Of(convex.pose.getBasis()[i]);
  }

  Precise Farthest(const Precise& towards) const {
    // Summing the rows this way applies the inverse rotation, so one direction goes into local
    // space instead of every point into world space.
    const Precise local = rows[0] * towards.x + rows[1] * towards.y + rows[2] * towards.z;
    // There must be at least one point.
    const float* best = points[0];
    double bestReach = -HUGE_VAL;
    for (const btVector3& point : points) {
      const float* p = point.m_floats;
      const double reach = p[0] * local.x + p[1] * local.y + p[2] * local.z;
      if (reach > bestReach) {
        bestReach = reach;
        best = p;
      }
    }
    const Precise p = Precise::Of(best);
    return origin + Precise{rows[0].Dot(p), rows[1].Dot(p), rows[2].Dot(p)};
  }

  Precise origin;

 private:
  Precise rows[3];
  std::span<const btVector3> points;
};

/// Up to four points of the set of all differences between two cores.
struct Simplex {
  Precise difference[4];
  Precise onB[4];
  double weight[4] = {1.0};
  int count = 0;

  Precise Blend(const Precise (&points)[4]) const {
    Precise sum;
    for (int i = 0; i < count; ++i) sum = sum + points[i] * weight[i];
    return sum;
  }

  /// Weighs the points to give the one nearest to zero in their span. False if that lies outside.
  bool Weigh() {
    // The weights are barycentric coordinates of the point nearest to zero. For two points at x =
    // -1 and x = 3 the second weighs 4 / 16 = 0.25, and the blend is 0.
    const Precise& p = difference[0];
    const Precise e1 = difference[1] - p, e2 = difference[2] - p, e3 = difference[3] - p;
    if (count == 2) {
      weight[1] = -p.Dot(e1) / e1.Dot(e1);
    } else if (count == 3) {
      const Precise n = e1.Cross(e2);
      weight[1] = -p.Cross(e2).Dot(n) / n.Dot(n);
      weight[2] = -e1.Cross(p).Dot(n) / n.Dot(n);
    } else if (count == 4) {
      const double volume = e1.Cross(e2).Dot(e3);
      weight[1] = -p.Cross(e2).Dot(e3) / volume;
      weight[2] = -e1.Cross(p).Dot(e3) / volume;
      weight[3] = -e1.Cross(e2).Dot(p) / volume;
    }
    weight[0] = 1.0;
    for (int i = 1; i < count; ++i) {
      if (!(weight[i] >= 0.0)) return false;  // NaN too, from a degenerate simplex
      weight[0] -= weight[i];
    }
    // A negative weight means that a smaller face holds the nearest point; With tries those as
    // well.
    return weight[0] >= 0.0;
  }

  /// Of the faces that the new point makes with these, the one nearest to zero.
  Simplex With(const Precise& newDifference, const Precise& newOnB) const {
    Simplex best;
    double bestSquared = HUGE_VAL;
    // Each bit keeps one old point, so three old points give eight candidates, from the new point
    // alone to the full tetrahedron. The descent ends at four points, so at most three come in and
    // the arrays cannot overflow.
    for (int kept = 0; kept < 1 << count; ++kept) {
      Simplex face{{newDifference}, {newOnB}, {1.0}, 1};
      for (int i = 0; i < count; ++i) {
        if (!(kept >> i & 1)) continue;
        face.difference[face.count] = difference[i];
        face.onB[face.count++] = onB[i];
      }
      if (!face.Weigh()) continue;
      const Precise nearest = face.Blend(face.difference);
      if (nearest.Dot(nearest) < bestSquared) {
        bestSquared = nearest.Dot(nearest);
        best = face;
      }
    }
    return best;
  }
};

struct CoreGap {
  double distance;
  Precise onB;
  Precise normal;
};

/// The Gilbert-Johnson-Keerthi descent.
CoreGap MeasureCores(const Core& a, const Core& b) {
  Simplex simplex;
  Precise nearest = a.origin - b.origin;
  double squared = HUGE_VAL;
  for (int i = 0; i < kMaxIterations; ++i) {
    const Precise onB = b.Farthest(nearest);
    const Precise difference = a.Farthest(nearest * -1.0) - onB;
    // No difference reaches further towards zero than this one, so the product bounds how much
    // nearer the descent can get. The first round has no simplex to stop with.
    if (i > 0 && squared - nearest.Dot(difference) <= squared * 1e-10) break;
    const Simplex next = simplex.With(difference, onB);
    const Precise nextNearest = next.Blend(next.difference);
    // Rounding can keep a step from coming nearer; the last good simplex then stands. The negated
    // test stops on NaN too.
    if (!(nextNearest.Dot(nextNearest) < squared)) break;
    simplex = next;
    nearest = nextNearest;
    squared = nearest.Dot(nearest);
    // Four points with no negative weight enclose zero, so the cores overlap. The zero normal
    // tells callers that there is no direction between them.
    if (simplex.count == 4 || squared < kTouching * kTouching) {
      return {0.0, simplex.Blend(simplex.onB), {}};
    }
  }
  const double distance = std::sqrt(squared);
  return {distance, simplex.Blend(simplex.onB), nearest * (1.0 / distance)};
}

btConvexPointCloudShape ToPointCloud(const Convex& convex) {
  // The cloud refers to the convex's own points instead of copying them, so it must not outlive
  // them.
  btConvexPointCloudShape cloud(const_cast<btVector3*>(convex.points.data()),
                                int(convex.points.size()), btVector3(1, 1, 1), false);
  cloud.setMargin(convex.radius);
  return cloud;
}

}  // namespace

Box Convex::GetBox() const {
  Box box{pose * points[0], pose * points[0]};
  for (const btVector3& point : points.subspan(1)) {
    const btVector3 placed = pose * point;
    box.min.setMin(placed);
    box.max.setMax(placed);
  }
  return box.Grown(radius);
}

Gap MeasureGap(const Convex& a, const Convex& b) {
  const CoreGap gap = MeasureCores(Core(a), Core(b));
  // Cores 5 apart with radii 2 and 1 leave a gap of 2; a negative result is an overlap. The point
  // lies on the surface of b, and the normal leads from b to a.
  return {float(gap.distance - a.radius - b.radius), (gap.onB + gap.normal * b.radius).Rounded(),
          gap.normal.Rounded()};
}

std::optional<SweepHit> SweepConvex(const Convex& moving, const Sweep& sweep,
                                    const Convex& target) {
  Core a(moving);
  const Core b(target);
  const Precise start = a.origin;
  const Precise direction = Precise::Of(sweep.direction);
  const double radii = double{moving.radius} + target.radius;

  CoreGap gap = MeasureCores(a, b);
  // The test for zero is needed for two sharp volumes, whose radii add up to nothing.
  if (gap.distance == 0.0 || gap.distance < radii) {
    if (sweep.start == StartInside::Skip) return {};
    // Any other start mode carries on: moving further in hits at length zero, while moving out
    // misses, as does a start with meeting cores, which has no normal.
    if (sweep.start == StartInside::Report) return SweepHit{0.0f, {0, 0, 0}, -sweep.direction};
  }

  // Nothing can be hit before the plane between the two is reached, so each step goes that far.
  double travelled = 0.0;
  for (int i = 0;; ++i) {
    const double closing = -direction.Dot(gap.normal);
    // This also ends sweeps that move away, and keeps the division below from blowing up.
    if (closing < kLeastClosing) return {};
    const double left = gap.distance - std::max(radii, kLeastReach);
    if (left < kSweepTolerance || i == kMaxIterations) break;
    // A gap of 3 that closes at 0.5 for each metre allows a step of 6.
    travelled += left / closing;
    if (travelled > sweep.length) return {};
    // Placed from the start each time, so that rounding does not build up in the origin.
    a.origin = start + direction * travelled;
    gap = MeasureCores(a, b);
  }
  return SweepHit{float(travelled), (gap.onB + gap.normal * target.radius).Rounded(),
                  gap.normal.Rounded()};
}

std::optional<btVector3> FindWayOut(const Convex& a, const Convex& b) {
  const Gap gap = MeasureGap(a, b);
  if (gap.distance > 0.0f) return {};
  // Only the radii overlap here, so the depth along the normal is enough: a distance of -0.2 moves
  // a by 0.2 away from b.
  if (!gap.normal.isZero()) return gap.normal * -gap.distance;

  const btConvexPointCloudShape cloudA = ToPointCloud(a);
  const btConvexPointCloudShape cloudB = ToPointCloud(b);
  btGjkEpaSolver2::sResults result;
  if (btGjkEpaSolver2::Penetration(&cloudA, a.pose, &cloudB, b.pose, btVector3(0, 1, 0), result)) {
    return result.witnesses[1] - result.witnesses[0];
  }
  // If the solver finds no answer, a is sent straight up by both radii.
  return btVector3(0, a.radius + b.radius, 0);
}

}  // namespace vp::physics
