#pragma once

#include <array>

#include "engine/render/light.h"
#include "engine/render/shader_values.h"

namespace vp {

/// Tells the shaders, before each camera's picture, which additional lights belong to the mech's
/// interior: their entries of "_AdditionalLightsProps" are 0, and the others' are 1.
class VPLightFeature final : public Component {
 public:
  class VPLightPass {
   public:
    /// Entries past the last light keep the values of earlier pictures.
    void Execute(const VisibleLights& visible);

   private:
    PropertyId propertyId = "_AdditionalLightsProps";
    std::array<float, VisibleLights::kMaxAdditional> lightProps{};
    int INSIDE_LAYER = Layers::FromName("InteriorDynamic");
  };

 private:
  VP_DESCRIBED(VPLightFeature);

  void WhenEnabled() override;
  void WhenDisabled() override;

  VPLightPass pass;
};

}  // namespace vp
