#pragma once

#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/component.h"

// Content that the running game carries along and does not interpret.

namespace vp {

class Material;
class Mesh;

/// How the leaves of the topiary hedges were generated.
class LeafGenerationSettings final : public Asset {
 public:
  struct LODConfig {
    float LeafDensity = 0.0f;
    float MinLODViewPercentage = 0.0f;
    bool ForceLowDetail = false;

    VP_DESCRIBED(LODConfig);
  };

  std::vector<Ref<Mesh>> HighDetailMeshes;
  std::vector<Ref<Mesh>> LowDetailMeshes;
  Ref<Material> LeafMat;
  std::vector<LODConfig> LODConfigs;
  float NormalFlattenAmt = 0.0f;
  float NormalRandomizeAmt = 0.0f;
  float MinLeafScale = 0.0f;
  float MaxLeafScale = 0.0f;
  float HighDetailMinScale = 0.0f;
  float MinLeafCushion = 0.0f;
  float MaxLeafCushion = 0.0f;
  bool DeleteStaticBackfaces = true;
  float DynamicLeafAddedDensity = 0.0f;
  float MinDynamicLeafCushion = 0.0f;
  float MinDynamicLeafScale = 0.0f;
  float MaxDynamicLeafScale = 0.0f;

 private:
  VP_DESCRIBED(LeafGenerationSettings);
};

/// Stands for a file of generated meshes and materials.
class VPModelContainer final : public Asset {
 private:
  VP_DESCRIBED(VPModelContainer);
};

class ShaderAssetStorage final : public Component {
 public:
  Ref<VPModelContainer> DynamicMaterialContainer;

 private:
  VP_DESCRIBED(ShaderAssetStorage);
};

}  // namespace vp
