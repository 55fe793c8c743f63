#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

/// Makes a fixed object jitter in the shop-vac's air stream. The jitter adds up.
class VPObjectShakeVac final : public VPObjectBehavior {
 public:
  void OnVacuumSuck(ShopVacTool& tool, float distToTool) override;
  void OnVacuumBlow(ShopVacTool& tool, float distToTool) override;
  void Shake(float dist, float strength);

 private:
  VP_DESCRIBED(VPObjectShakeVac);

  float _shakeForce = 0.1f;
  float shakeDist = 5.0f;  // the tool must be nearer than this
};

}  // namespace vp
