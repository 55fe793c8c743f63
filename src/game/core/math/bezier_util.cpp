/*
 * Evaluates a quadratic Bezier curve and its derivative from three control points, without any
 * state.
 */
#include "game/core/math/bezier_util.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(BezierUtil, Component) {}

Vec3 BezierUtil::GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
  t = Math::Clamp01(t);
  const float rest = 1.0f - t;
  return rest * rest * p0 + 2.0f * rest * t * p1 + t * t * p2;
}

Vec3 BezierUtil::GetVelocity(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
  // This is the change per unit of `t`, not per second.
  return 2.0f * LerpUnclamped(p1 - p0, p2 - p1, t);
}

}  // namespace vp
