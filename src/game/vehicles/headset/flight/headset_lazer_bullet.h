#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

/// A pooled laser bolt of the pilotable headset. What it hits recognises it by this component.
// TODO(vehicles/headset): fly, and damage what it hits.
class HeadsetLazerBullet final : public Component {
 public:
  Vec3 forceDir;
  float forceMag = 0.0f;  ///< Its speed.
  bool isActive = false;

 private:
  VP_DESCRIBED(HeadsetLazerBullet);
};

}  // namespace vp
