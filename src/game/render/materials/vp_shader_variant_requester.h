#pragma once

#include <vector>

#include "engine/scene/object.h"
#include "game/core/collections/combinations.h"
#include "game/render/materials/vp_shader_features.h"

namespace vp {

class Renderer;

/// Feature switches that a renderer can show at the same time.
using VPFeatureCombination = std::vector<VPFeatureRequest>;

/// An effect that declares the shader variants it needs, for whoever prepares the variant lookup.
class IVPShaderVariantRequesterBase {
 public:
  virtual ~IVPShaderVariantRequesterBase() = default;

  virtual std::vector<Ref<Renderer>> GetRenderers(int group) = 0;
  virtual std::vector<VPFeatureCombination> GetFeatureCombinations(int group) = 0;
};

class IVPShaderVariantRequesterFull : public IVPShaderVariantRequesterBase {
 public:
  /// Its features are switched for every renderer at once.
  virtual bool IsGlobalEnable() const = 0;
  virtual bool FeaturesAreConfigurable() const = 0;
  virtual int GetNRendererGroups() const = 0;
};

namespace VPShaderVariantRequestHelper {

inline VPFeatureCombination BasicVariantRequest(VPShaderFeatures feature, bool enable = true) {
  return {{feature, enable}};
}

/// Every non-empty choice of the features, switched on.
inline std::vector<VPFeatureCombination> GetBasicVariantCombinations(
    const std::vector<VPShaderFeatures>& features) {
  VPFeatureCombination requests;
  for (VPShaderFeatures feature : features) requests.emplace_back(feature, true);
  return ZoExtensions::GetAllCombinations(requests);
}

}  // namespace VPShaderVariantRequestHelper
}  // namespace vp
