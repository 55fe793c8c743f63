/*
 * Serves renderers that belong to several groups at once. The group's copies are entered with each
 * parent, so the parents write their overrides straight into them, while questions about features,
 * properties and blend mode are passed on to the parents. `Initialize` has to come before the
 * first renderer, because a copy gets the parents' values when it is added. With the last renderer
 * gone, the group leaves its parents, resets its copies and moves from the registry's active lists
 * to the pool.
 */
#include "game/render/materials/combined_material_group.h"

#include <algorithm>

#include "game/render/materials/material_registry.h"

namespace vp {

CombinedMaterialGroup::CombinedMaterialGroup() {
  constexpr size_t kUsualParents = 4;
  constexpr size_t kNameRoom = 128;
  parentGroups.reserve(kUsualParents);
  name.reserve(kNameRoom);
  groupRenderers.reserve(kGroupListRoom);
  groupMats.reserve(kGroupListRoom);
}

void CombinedMaterialGroup::Initialize(const GroupSet& groups) {
  parentGroups = groups;
  name.clear();
  for (const auto& parent : parentGroups) {
    if (parent != parentGroups.front()) name += '_';
    name += parent->GetGroupName();
  }
  // Copies from an earlier use stay with the group and still carry the old joined name.
  RenameCopies();
}

bool CombinedMaterialGroup::Combines(const GroupSet& groups) const {
  return std::ranges::is_permutation(parentGroups, groups);
}

bool CombinedMaterialGroup::ControlsProperty(PropertyId propID) const {
  return std::ranges::any_of(parentGroups,
                             [&](const auto& parent) { return parent->ControlsProperty(propID); });
}

VPShaderFeatures CombinedMaterialGroup::UniteParents(VPShaderFeatures (MaterialGroup::*getMask)()
                                                         const) const {
  VPShaderFeatures united = VPShaderFeatures::None;
  for (const auto& parent : parentGroups) united |= (*parent.*getMask)();
  return united;
}

VPShaderFeatures CombinedMaterialGroup::GetModifiedFeatures() const {
  return UniteParents(&MaterialGroup::GetModifiedFeatures);
}

VPShaderFeatures CombinedMaterialGroup::GetEnabledFeatures() const {
  return UniteParents(&MaterialGroup::GetEnabledFeatures);
}

VPShaderFeatures CombinedMaterialGroup::GetDisabledFeatures() const {
  return UniteParents(&MaterialGroup::GetDisabledFeatures);
}

bool CombinedMaterialGroup::ControlsTransparency(bool& transparent) const {
  transparent = false;
  // The search stops at the first parent that returns true, so a later one cannot overwrite
  // `transparent`. Parents without a blend mode set it to false.
  return std::ranges::any_of(
      parentGroups, [&](const auto& parent) { return parent->ControlsTransparency(transparent); });
}

void CombinedMaterialGroup::DoAddGroupRenderer(Ref<Renderer> renderer) {
  MaterialGroupBase::DoAddGroupRenderer(renderer);
  // The whole list goes out each time; a parent skips the copies that it already has.
  for (const auto& parent : parentGroups) parent->OnChildMaterialsAdded(groupMats);
}

void CombinedMaterialGroup::DoRemoveGroupRenderer(Ref<Renderer> renderer) {
  MaterialGroupBase::DoRemoveGroupRenderer(renderer);
  if (groupRenderers.empty()) ReturnToPool();
}

void CombinedMaterialGroup::ReturnToPool() {
  // Has to precede clearing the parents, or they would go on writing to copies that are back in
  // the pool.
  for (const auto& parent : parentGroups) parent->OnChildMaterialsRemoved(groupMats);
  // Without parents, the idle copies follow the shared setters and are current at their next use.
  parentGroups.clear();
  ResetCopies();

  MaterialRegistry& registry = MaterialRegistry::Get();
  const auto self = std::static_pointer_cast<CombinedMaterialGroup>(shared_from_this());
  std::erase(registry.allActiveMatGroups, self);
  std::erase(registry.activeCombinedMatGroups, self);
  registry.combinedMatGroupPool.push_back(self);
}

}  // namespace vp
