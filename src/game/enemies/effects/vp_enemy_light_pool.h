#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class VPEnemyLight;

/// The few point lights that enemies flash, made once and reused. A light is free while its object
/// is inactive. Reached as `VPGlobals::enemyLightPool`.
class VPEnemyLightPool final : public Component {
 public:
  /// The first free light; null when all are busy.
  Ref<VPEnemyLight> GetNextAvailableLight() const;
  /// Null, with a warning on the console, when every light is busy.
  Ref<VPEnemyLight> PlayLight(Ref<Transform> followTarget, float intensity, float startRange,
                              float endRange, float duration);
  Ref<VPEnemyLight> PlayLight(Vec3 position, float intensity, float startRange, float endRange,
                              float duration);

 private:
  VP_DESCRIBED(VPEnemyLightPool);

  void EveryFrame() override;
  Ref<VPEnemyLight> TakeLight() const;

  std::vector<Ref<VPEnemyLight>> lightPool;
};

}  // namespace vp
