/*
 * Names the fields of plain data holders for the engine's description system and contains no logic
 * that uses their values.
 */
#include "game/render/materials/authoring_data.h"

#include "engine/content/describe.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace vp {

// Described on its own and without a base, as it is a plain struct held by value in the LODConfigs
// list.
VP_DESCRIBE(LeafGenerationSettings::LODConfig) {
  VP_FIELDS(LeafDensity, MinLODViewPercentage, ForceLowDetail);
}

VP_DESCRIBE(LeafGenerationSettings, Asset) {
  VP_FIELDS(HighDetailMeshes, LowDetailMeshes, LeafMat, LODConfigs, NormalFlattenAmt,
            NormalRandomizeAmt, MinLeafScale, MaxLeafScale, HighDetailMinScale, MinLeafCushion,
            MaxLeafCushion, DeleteStaticBackfaces, DynamicLeafAddedDensity, MinDynamicLeafCushion,
            MinDynamicLeafScale, MaxDynamicLeafScale);
}

VP_DESCRIBE(VPModelContainer, Asset) {}

VP_DESCRIBE(ShaderAssetStorage, Component) { VP_FIELDS(DynamicMaterialContainer); }

}  // namespace vp
