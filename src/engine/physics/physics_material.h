#pragma once

#include "engine/base/enum.h"
#include "engine/scene/asset.h"

namespace vp {

/// How the values of two touching surfaces become one. The later mode of the two wins.
enum class SurfaceMix { Average, Minimum, Multiply, Maximum };
VP_ENUM(SurfaceMix, Average, Minimum, Multiply, Maximum);

/// How a surface grips and bounces. A collider without one behaves as these defaults do.
class PhysicsMaterial final : public Asset {
 public:
  static constexpr float kDefaultFriction = 0.6f;

  float friction = kDefaultFriction;
  float bounce = 0.0f;  ///< 0..1: the share of the impact speed that is given back.
  SurfaceMix frictionMix = SurfaceMix::Average;
  SurfaceMix bounceMix = SurfaceMix::Average;

 private:
  VP_DESCRIBED(PhysicsMaterial);
};

}  // namespace vp
