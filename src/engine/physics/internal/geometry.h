#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace vp::physics {

/// What a collider is, at its world scale, in metres from its transform along that one's axes.
struct Geometry {
  enum class Kind { None, Box, Round, Hull, Triangles };

  /// A capsule along an axis, or a sphere when it is no higher than wide.
  static Geometry Capsule(Vec3 center, float radius, float height, int axis, Vec3 scale) {
    const Vec3 size = Abs(scale);
    Geometry capsule{.kind = Kind::Round, .center = Scale(center, scale), .axis = axis};
    capsule.radius = Math::Abs(radius) * Math::Max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
    capsule.halfSize[axis] = Math::Max(Math::Abs(height) * size[axis] / 2 - capsule.radius, 0.0f);
    return capsule;
  }

  Kind kind = Kind::None;
  Vec3 center;
  Vec3 halfSize;  ///< Of a box, or of a round shape's core.
  float radius = 0.0f;
  int axis = 1;
  std::vector<Vec3> vertices;
  std::vector<int> indices;  ///< Three to a triangle, clockwise from the front.
};

}  // namespace vp::physics
