#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

/// Quadratic Bezier curves. Content may attach it as a component, which does nothing.
class BezierUtil final : public Component {
 public:
  /// `t` is clamped to 0..1.
  static Vec3 GetPoint(Vec3 p0, Vec3 p1, Vec3 p2, float t);
  /// `t` is not clamped.
  static Vec3 GetVelocity(Vec3 p0, Vec3 p1, Vec3 p2, float t);

 private:
  VP_DESCRIBED(BezierUtil);
};

}  // namespace vp
