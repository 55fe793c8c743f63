#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class EnvironmentProperties;
class ParticleFXInstance;

/// Zozivo's small drips on its object, while it is enabled.
class ZozivoDrips final : public Component {
 public:
  VPSpaces spawnSpace = VPSpaces::MechInterior;

 private:
  VP_DESCRIBED(ZozivoDrips);

  void WhenEnabled() override;
  void WhenDisabled() override;

  std::shared_ptr<ParticleFXInstance> particles;
};

/// Turns a set of environment properties grey for Zozivo's memories; timeline signals and scene
/// events drive it.
class ZozivoMemoryBlackAndWhiter final : public Component {
 public:
  /// 0 is full colour, 1 black and white.
  void SetPropsBW(float BW);

 private:
  VP_DESCRIBED(ZozivoMemoryBlackAndWhiter);

  Ref<EnvironmentProperties> props;
};

}  // namespace vp
