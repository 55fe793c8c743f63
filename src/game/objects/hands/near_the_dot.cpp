/*
 * Widens a pointer's line into a narrow cone by casting further lines around it, and stops at the
 * first that finds a wanted thing.
 */
#include "game/objects/hands/near_the_dot.h"

#include "engine/math/quat.h"
#include "engine/math/scalar.h"

namespace vp {
namespace {

// Rings of lines about the dot's, from the nearest out, and the lines on each.
constexpr int kRings = 3;
constexpr int kLinesARing = 12;

}  // namespace

std::optional<RayHit> FindNearTheDot(const Ray& line,
                                     FunctionRef<std::optional<RayHit>(const Ray&)> firstHit,
                                     FunctionRef<bool(const RayHit&)> isAThing) {
  const std::optional<RayHit> own = firstHit(line);
  // A line without direction has no perpendicular to tilt about.
  if ((own && isAThing(*own)) || line.direction.LengthSquared() == 0.0f) return own;
  const Vec3 side = AnyPerpendicular(line.direction).Normalized();
  for (int ring = 1; ring <= kRings; ++ring) {
    // With 1.5 degrees and three rings the tilts are 0.5, 1 and 1.5.
    const float degrees = kNearTheDotDegrees * static_cast<float>(ring) / kRings;
    const Vec3 off = Quat::AngleAxis(degrees, side) * line.direction;
    for (int i = 0; i < kLinesARing; ++i) {
      const float around = 360.0f * static_cast<float>(i) / kLinesARing;
      const Ray near(line.origin, Quat::AngleAxis(around, line.direction) * off);
      const std::optional<RayHit> hit = firstHit(near);
      // Rings run from the inside out, so the first match is on the nearest ring that has one.
      if (hit && isAThing(*hit)) return hit;
    }
  }
  return own;
}

}  // namespace vp
