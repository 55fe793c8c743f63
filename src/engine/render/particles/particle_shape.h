#pragma once

#include "engine/base/enum.h"
#include "engine/math/geometry.h"
#include "engine/scene/object.h"

namespace vp {

class RandomStream;

/// Where particles are born and which way they leave, in the emitter's local space.
struct ParticleShape {
  enum class Kind {
    Point,       ///< From the origin, along +z.
    Cone,        ///< From a disc in the xy plane, spreading about +z.
    Sphere,      ///< From within it, outward.
    Hemisphere,  ///< The +z half of a sphere.
    Circle,      ///< From the rim of a circle in the xy plane, outward.
    Box,         ///< From within it, along +z.
  };

  Kind kind = Kind::Cone;
  float radius = 0.1f;
  float angle = 25.0f;      ///< Of a cone, in degrees from its axis.
  Vec3 size = Vec3::One();  ///< Of a box.

  Ray Sample(RandomStream& random) const;

  VP_DESCRIBED(ParticleShape);
};
VP_ENUM(ParticleShape::Kind, Point, Cone, Sphere, Hemisphere, Circle, Box);

}  // namespace vp
