#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace vp {

class Collider;

/// A collider as triangles in world space. Those of a round one only approximate it.
struct ColliderSurface {
  explicit ColliderSurface(const Collider& collider);

  std::vector<Vec3> corners;  ///< Three to a triangle, clockwise from outside.
  bool hasInside = false;     ///< False for a concave mesh.
};

}  // namespace vp
