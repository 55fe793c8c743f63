/*
 * Sucking and blowing both end in one random nudge of position and rotation, scaled by the tool's
 * blow force and skipped at shakeDist or beyond.
 */
#include "game/objects/behaviors/vp_object_shake_vac.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(VPObjectShakeVac, VPObjectBehavior) { VP_FIELDS(_shakeForce, shakeDist); }

void VPObjectShakeVac::OnVacuumSuck(ShopVacTool& tool, float distToTool) {
  OnVacuumBlow(tool, distToTool);
}

void VPObjectShakeVac::OnVacuumBlow(ShopVacTool& tool, float distToTool) {
  Shake(distToTool, tool._blowForce);
}

void VPObjectShakeVac::Shake(float dist, float strength) {
  if (dist >= shakeDist) return;
  Transform& transform = *GetTransform();
  transform.Translate(Random::InUnitSphere() * (_shakeForce * strength));

  // Noise on the raw components breaks the unit length that a rotation needs, so the result is
  // normalised before it is set.
  Quat rotation = transform.GetRotation();
  for (float* component : {&rotation.x, &rotation.y, &rotation.z, &rotation.w}) {
    *component += Random::Range(-_shakeForce, _shakeForce) * strength;
  }
  transform.SetRotation(rotation.Normalized());
}

}  // namespace vp
