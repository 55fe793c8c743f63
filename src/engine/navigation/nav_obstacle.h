#pragma once

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

enum class NavObstacleShape { Cylinder, Box };
VP_ENUM(NavObstacleShape, Cylinder, Box);

/// Something upright that agents steer round and do not enter while it is enabled. It leaves the
/// mesh alone, so paths still lead through it and may start inside it. An agent disregards the
/// obstacles at and below its own object. Measures are in local space.
class NavObstacle final : public Component {
 public:
  NavObstacleShape shape = NavObstacleShape::Cylinder;
  Vec3 center;
  float radius = 0.5f;      ///< Of a cylinder.
  float height = 2.0f;      ///< Of a cylinder.
  Vec3 size = Vec3::One();  ///< Of a box.

 private:
  VP_DESCRIBED(NavObstacle);

  void WhenEnabled() override;
  void WhenDisabled() override;
};

}  // namespace vp
