#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class RigidBody;
class VPObject;

/// A lamp that falls at the first bolt of the headset's laser.
class DestructableHangingLight final : public Component {
 public:
  /// `dir` is the bolt's velocity relative to the lamp.
  void ImmediatlyBreakOff(Vec3 dir);

 private:
  VP_DESCRIBED(DestructableHangingLight);

  void WhenCollisionEntered(const Collision& collision) override;

  Ref<RigidBody> cable;
  Ref<VPObject> lightToFall;
  int timesCollided = 0;
};

}  // namespace vp
