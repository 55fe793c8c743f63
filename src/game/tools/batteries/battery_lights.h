#pragma once

#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"

/// The lamps of the batteries and of the grid's display.
namespace vp::BatteryLights {

inline constexpr Color kOff(0.0f, 0.0f, 0.0f);
inline constexpr Color kRed(1.0f, 0.0f, 0.0f);
inline constexpr Color kGreen(0.0f, 1.0f, 0.0f);

inline void Set(Ref<Material> lamp, Color emissive) {
  VPMaterialManagerExtensions::SetSharedColor(lamp, VPGlobalConstants::emissivePropId, emissive);
}

/// Gives the renderer a material of its own, dark and of the colour `glass`.
inline Ref<Material> Prepare(Ref<Renderer> renderer, Color glass) {
  const Ref<Material> lamp = VPMaterialManagerExtensions::AssignMaterialInstance(renderer);
  VPMaterialManagerExtensions::SetSharedFloat(lamp, "_OverrideVertexColorWeight", 1.0f);
  VPMaterialManagerExtensions::SetSharedColor(lamp, "_OverrideVertexColor", glass);
  Set(lamp, kOff);
  return lamp;
}

}  // namespace vp::BatteryLights
