#pragma once

#include <optional>
#include <span>

#include "engine/physics/internal/bullet_math.h"

// Distance, sweep and penetration between convex volumes. Bullet's own are in single precision and
// round off edges by a margin; walking needs hit points on the true surface.

namespace vp::physics {

/// Everything within `radius` of the hull of some points: one for a sphere, two for a capsule.
struct Convex {
  btTransform pose;
  std::span<const btVector3> points;
  float radius = 0.0f;

  Box GetBox() const;
};

struct Gap {
  float distance = 0.0f;  ///< Negative in an overlap, but then only a bound on its depth.
  btVector3 point;        ///< On the second volume.
  btVector3 normal;       ///< From the second towards the first; zero when their cores meet.
};

/// What a sweep makes of a volume that it starts in.
enum class StartInside {
  Skip,
  Report,  ///< A hit at distance 0 and point zero.
  Block,   ///< A hit at distance 0 if the sweep leads further in.
};

struct Sweep {
  btVector3 direction;  ///< Unit length.
  float length;
  StartInside start;
};

struct SweepHit {
  float distance;
  btVector3 point;
  btVector3 normal;
};

Gap MeasureGap(const Convex& a, const Convex& b);
std::optional<SweepHit> SweepConvex(const Convex& moving, const Sweep& sweep, const Convex& target);
/// The shortest move that takes `a` out of `b`.
std::optional<btVector3> FindWayOut(const Convex& a, const Convex& b);

}  // namespace vp::physics
