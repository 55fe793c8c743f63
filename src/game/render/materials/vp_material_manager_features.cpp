// The material manager's shader features and render queues.

#include <algorithm>

#include "engine/render/material.h"
#include "game/render/materials/material_registry.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/materials/vp_shader_variant_lookup.h"

namespace vp {
namespace {

// What one mask stands for, with keywords in the order of the enum. Glitch and Melt together give
// the keywords GLITCH and MELT and the display name "GLITCH/MELT".
struct FeatureNames {
  std::vector<std::string> keywords;
  std::string displayName;
};

// Builds the names on the first request for a mask and answers from the map afterwards. Elements
// of an unordered_map stay in place when it grows, so references handed out earlier remain valid.
const FeatureNames& GetFeatureNames(VPShaderFeatures mask) {
  static std::unordered_map<VPShaderFeatures, FeatureNames> namesByMask;
  const auto [entry, isNew] = namesByMask.try_emplace(mask);
  FeatureNames& names = entry->second;
  if (!isNew) return names;
  for (VPShaderFeatures flag : EnumValues<VPShaderFeatures>()) {
    if (!HasAny(mask, flag)) continue;
    // Tested before the keyword is added, so the first one gets no slash in front.
    if (!names.keywords.empty()) names.displayName += '/';
    names.displayName += names.keywords.emplace_back(GetStringForFeature(flag));
  }
  return names;
}

void SwitchKeywords(KeywordSet& keywords, VPShaderFeatures features, bool enabled) {
  for (const std::string& keyword : GetFeatureNames(features).keywords) {
    keywords.Set(keyword, enabled);
  }
}

}  // namespace

const std::vector<std::string>& VPMaterialManager::GetKeywordsForFeature(VPShaderFeatures mask) {
  return GetFeatureNames(mask).keywords;
}

const std::string& VPMaterialManager::GetDisplayNameForFeature(VPShaderFeatures mask) {
  return GetFeatureNames(mask).displayName;
}

// On and off requests for the same features are separate keys and get separate groups: Glitch on
// is named "GLITCH", Glitch off "GLITCH_OFF".
std::shared_ptr<MaterialGroup> VPMaterialManager::GetGlobalMatGroupForFeatureRequest(
    VPFeatureRequest request) {
  auto& groups = MaterialRegistry::Get().globalFeatureGroupsByRequest;
  if (const auto found = groups.find(request); found != groups.end()) return found->second;

  const auto [features, enable] = request;
  const auto group =
      GetNewMaterialGroup(GetDisplayNameForFeature(features) + (enable ? "" : "_OFF"), false);
  // A failed creation is not stored, so the next request tries again.
  if (!group) return nullptr;
  group->SetShaderFeatures(features, enable);
  return groups[request] = group;
}

void VPMaterialManager::SetBaseMaterialFeatures(Ref<Material> material, VPShaderFeatures features,
                                                bool enabled) {
  if (!material) return;
  MaterialRegistry& registry = MaterialRegistry::Get();
  // The default keywords have to change before the queue update below, which hashes these defaults
  // and not the keywords set on the material.
  SwitchKeywords(registry.GetDefaultKeywords(material), features, enabled);
  SetFeatureKeywords(*material, features, enabled);
  UpdateMaterialRenderQueue(material, 0);

  for (Ref<Material> copy : registry.staticToDynMats[material]) {
    if (!copy) continue;
    const MaterialGroupBase* group = registry.FindGroupOf(copy);
    // A group's own choice wins over the shared one. If Glitch and Melt are switched (2 + 128 =
    // 130) and the copy's group modifies Melt, the mask leaves 2, and only Glitch changes on this
    // copy.
    SetFeatureKeywords(*copy, group ? features & ~group->GetModifiedFeatures() : features, enabled);
    UpdateMaterialRenderQueue(copy, 0);
  }
}

// A group that controls transparency decides first; otherwise the answer comes from the base
// material, so copies of one base agree.
bool VPMaterialManager::IsMaterialTransparent(Ref<Material> material) {
  MaterialRegistry& registry = MaterialRegistry::Get();
  bool transparent = false;
  const MaterialGroupBase* group = registry.FindGroupOf(material);
  if (group && group->ControlsTransparency(transparent)) return transparent;

  const Ref<Material> base = GetBaseMaterial(material);
  if (!base) return false;
  // Worked out once for each base material, so a later change of its tag is not noticed.
  const auto [entry, isNew] = registry.baseMatTransparencies.try_emplace(base);
  if (isNew) {
    const std::string& renderType = base->GetTag("RenderType");
    // Cutout materials count as transparent too, which sends them to the transparent order table.
    entry->second = renderType == "TransparentCutout" || renderType == "Transparent";
  }
  return entry->second;
}

void VPMaterialManager::UpdateMaterialRenderQueue(Ref<Material> material, int offset) {
  const Ref<Material> base = GetBaseMaterial(material);
  if (!base || VPShaderVariantLookup::HasCustomRenderOrder(base)) return;

  MaterialRegistry& registry = MaterialRegistry::Get();
  // Overwritten in full on each call. Working on a copy keeps the group's switches below out of
  // the registry's defaults.
  static KeywordSet keywordCache;
  keywordCache = registry.GetDefaultKeywords(base);
  if (const MaterialGroupBase* group = registry.FindGroupOf(material)) {
    SwitchKeywords(keywordCache, group->GetEnabledFeatures(), true);
    // Applied after the enabled features, so a feature found in both masks ends up off.
    SwitchKeywords(keywordCache, group->GetDisabledFeatures(), false);
  }
  material->SetRenderQueue(VPShaderVariantLookup::GetMaterialOrder(
      material->GetShader(), HashKeywords(keywordCache.GetAll()), IsMaterialTransparent(material)));
  // Added to what the material reports, not to the looked-up order, because that can be -1, which
  // stands for the shader's own queue.
  if (offset != 0) material->SetRenderQueue(material->GetRenderQueue() + offset);
}

}  // namespace vp
