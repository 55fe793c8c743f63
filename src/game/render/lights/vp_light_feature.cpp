/*
 * Hooks a pass into the moment before opaque drawing while enabled, and uploads one inside or
 * outside flag for each additional light.
 */
#include "game/render/lights/vp_light_feature.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(VPLightFeature, Component) {}

void VPLightFeature::WhenEnabled() {
  VisibleLights::OnBeforeOpaques().Add(
      *this, [this](const VisibleLights& lights) { pass.Execute(lights); });
}

void VPLightFeature::WhenDisabled() { VisibleLights::OnBeforeOpaques().RemoveAll(*this); }

void VPLightFeature::VPLightPass::Execute(const VisibleLights& visible) {
  size_t written = 0;
  for (int i = 0; i < std::ssize(visible.lights) && written < lightProps.size(); ++i) {
    // Skipped without using up an entry: with the main light at 1, lights 0 and 2 fill entries 0
    // and 1.
    if (i == visible.mainIndex) continue;
    const bool isInside = visible.lights[i]->GetSceneObject()->GetLayer() == INSIDE_LAYER;
    lightProps[written++] = isInside ? 0.0f : 1.0f;
  }
  ShaderGlobals::Get().SetFloatArray(propertyId, lightProps);
}

}  // namespace vp
