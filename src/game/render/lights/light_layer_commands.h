#pragma once

#include <span>
#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"

namespace vp {

class Light;

/// Gives lights the culling mask of their space.
class LightLayerCommands {
 public:
  enum class LightMaskPreset { Inside, Outside, BothSpaces };

  static constexpr LayerMask insideLayers = LayerMask::Of({8, 13, 19, 20, 21, 22, 23});
  static constexpr LayerMask outsideLayers = LayerMask::Of({9, 10, 11, 12, 14, 15, 17, 18});
  /// No preset has any of these.
  static constexpr LayerMask alwaysIgnoredLayers =
      LayerMask::Of({0, 1, 2, 4, 5, 16, 24, 25, 30, 31});

  /// Answers the lights whose mask changed.
  static std::vector<Ref<Light>> ConfigureLights(std::span<const Ref<Light>> lights,
                                                 LightMaskPreset preset);
};
VP_ENUM(LightLayerCommands::LightMaskPreset, Inside, Outside, BothSpaces);

}  // namespace vp
