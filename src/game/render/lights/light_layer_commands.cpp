/*
 * Builds one culling mask from the preset, assigns it to the given lights and reports those that
 * held another.
 */
#include "game/render/lights/light_layer_commands.h"

#include <utility>

#include "engine/render/light.h"

namespace vp {

std::vector<Ref<Light>> LightLayerCommands::ConfigureLights(std::span<const Ref<Light>> lights,
                                                            LightMaskPreset preset) {
  LayerMask mask;
  // BothSpaces passes both tests and so gets the union of the two groups.
  if (preset != LightMaskPreset::Outside) mask = mask | insideLayers;
  if (preset != LightMaskPreset::Inside) mask = mask | outsideLayers;

  std::vector<Ref<Light>> changed;
  for (Ref<Light> light : lights) {
    if (std::exchange(light->cullingMask, mask) != mask) changed.push_back(light);
  }
  return changed;
}

}  // namespace vp
