#pragma once

#include "engine/scene/component.h"
#include "game/render/materials/material_group.h"

namespace vp {

class CombinedMaterialGroup;

/// The one way to change how a renderer looks. Authored materials stay as they are: renderers show
/// copies that belong to material groups, or one instance each of their own. A copy's *base
/// material* is the one it was made from.
///
/// All state is static and starts on first use. Enabling the component starts it afresh, which
/// makes every group that is still held invalid.
class VPMaterialManager final : public Component {
 public:
  using BlendModes = vp::BlendModes;
  using CombinedMaterialGroup = vp::CombinedMaterialGroup;
  using MaterialGroup = vp::MaterialGroup;
  using MaterialGroupBase = vp::MaterialGroupBase;
  using MatGroupKey = vp::MatGroupKey;

  /// Their numbers are the bits of a combined group's key.
  static constexpr int nonEntityGroupLimit = 64;

  static void Initialize();

  /// An entity group is for the renderers of one owner, and there are as many as wanted. The others
  /// are for shared effects: when none is left, this logs an error and answers null.
  static std::shared_ptr<MaterialGroup> GetNewMaterialGroup(std::string_view name,
                                                            bool isEntityGroup);
  static std::shared_ptr<MaterialGroup> GetNewMaterialGroup(const Object& namesake,
                                                            bool isEntityGroup);
  /// For renderers that the shop-vac's pull must not deform.
  static std::shared_ptr<MaterialGroup> GetGlobalNoVac();
  /// The group that everyone shares to switch these features. Null when no group is left.
  static std::shared_ptr<MaterialGroup> GetGlobalMatGroupForFeatureRequest(
      VPFeatureRequest request);
  /// The group whose copies the renderer shows; null for none.
  static std::shared_ptr<MaterialGroupBase> GetControllingMaterialGroupForRenderer(
      Ref<Renderer> renderer);

  /// The renderer's one private copy, whichever slot it was made for. Empty for an empty slot.
  static Ref<Material> AssignMaterialInstance(Ref<Renderer> renderer, int slot = 0);
  /// Takes slot 0 one step back, and answers what it shows then.
  static Ref<Material> RevertToBaseMaterial(Ref<Renderer> renderer);
  /// The material itself when it is no copy.
  static Ref<Material> GetBaseMaterial(Ref<Material> material);
  /// Replaces what a slot shows, keeping the renderer's groups and forgetting its instance.
  static void SetBaseMaterial(Ref<Renderer> renderer, Ref<Material> material, int slot = 0);

  /// The shared setters write to the material and to the copies made directly from it, except those
  /// whose group controls the property. An absent material is ignored.
  static void SetBaseMaterialFloat(Ref<Material> material, PropertyId id, float value);
  static void SetBaseMaterialInt(Ref<Material> material, PropertyId id, int value);
  static void SetBaseMaterialVector(Ref<Material> material, PropertyId id, Vec4 value);
  static void SetBaseMaterialColor(Ref<Material> material, PropertyId id, Color value);
  static void SetBaseMaterialTexture(Ref<Material> material, PropertyId id, Ref<Texture> value);
  static void SetBaseMaterialMatrix(Ref<Material> material, PropertyId id, const Mat4& value);
  static void SetBaseMaterialBuffer(Ref<Material> material, PropertyId id, Ref<GpuBuffer> value);
  static void SetBaseMaterialVectorArray(Ref<Material> material, PropertyId id,
                                         std::span<const Vec4> value);
  static void SetBaseMaterialFloatArray(Ref<Material> material, PropertyId id,
                                        std::span<const float> value);
  /// Reaches every copy, whatever its group controls.
  static void SetBaseMaterialTextureOffset(Ref<Material> material, PropertyId id, Vec2 value);
  /// A group that has switched a feature either way keeps its choice.
  static void SetBaseMaterialFeatures(Ref<Material> material, VPShaderFeatures features,
                                      bool enabled);

  /// In ascending order of flag. Bits that are no flag are ignored.
  static const std::vector<std::string>& GetKeywordsForFeature(VPShaderFeatures mask);
  /// The keywords joined by "/".
  static const std::string& GetDisplayNameForFeature(VPShaderFeatures mask);
  template <class... Others>
  static constexpr VPShaderFeatures GetCombinedFeature(VPShaderFeatures a, VPShaderFeatures b,
                                                       Others... others) {
    return ((a | b) | ... | others);
  }

  /// Cut-outs count as transparent.
  static bool IsMaterialTransparent(Ref<Material> material);
  /// Gives the material the queue of its shader and keyword set plus `offset`, so that like
  /// materials draw together. Materials that the lookup lists with a queue of their own keep it.
  static void UpdateMaterialRenderQueue(Ref<Material> material, int offset = 0);

 private:
  VP_DESCRIBED(VPMaterialManager);

  void WhenEnabled() override;
  static void ForgetDestroyedRenderers();

  static inline int nextEntityID = 0;
};

}  // namespace vp
