#pragma once

#include "game/vehicles/autowalk/base_autowalk_segment.h"

namespace vp {

namespace Curvanta {
class BezierSpline;
}

/// A segment whose path follows a spline that can be shaken up between its two ends.
class LandscapeAutowalkSegment final : public BaseAutowalkSegment {
 public:
  /// The spline runs from the origin point to the connection point, its inner points shifted at
  /// random, and smoothly through them.
  void RandomizeSpline();

 private:
  VP_DESCRIBED(LandscapeAutowalkSegment);

  Ref<Curvanta::BezierSpline> _pathSpline;
  Vec3 _splinePointOffset{2.0f, 0.0f, 2.0f};  // metres along each axis
};

}  // namespace vp
