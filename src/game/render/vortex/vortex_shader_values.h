#pragma once

#include "engine/math/vector.h"

namespace vp {

/// Two unit vectors across an axis and across each other.
struct VortexCrossAxes {
  Vec3 crossAxis0;
  Vec3 crossAxis1;

  /// They are slightly random, so that any axis has them.
  static VortexCrossAxes Around(Vec3 axis);
};

/// The global values of the shader feature `Whirlwind`. There is one set of them: of several
/// vortices, the last to upload in a frame wins.
struct VortexShaderValues {
  float height;
  float bandLength;
  Vec3 center;
  float spread;
  Vec3 axis;
  VortexCrossAxes across;
  float offset;
  float noiseSpeed;
  float vortexSpeed;
  float innerRadius;
  float outerRadius;
  float radiusSizeBoost;
  float speedVariability;
  float cameraNudge;

  void Upload() const;
};

}  // namespace vp
