#include "game/render/materials/material_registry.h"

#include <algorithm>
#include <set>

#include "engine/base/immortal.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/render/materials/vp_material_manager.h"

namespace vp {
namespace {

/// Copies that groups make before they take from the heap: loading the plaza takes about 250, and
/// objects, enemies and effects that change their looks for the first time one per material.
constexpr size_t kSpareCopies = 512;
/// The bundled materials hold up to 18 values and a keyword, and a copy gains room for 8 more.
constexpr size_t kSpareValueRoom = 32;
constexpr size_t kSpareKeywordRoom = 12;
/// Names for copies before they take from the heap: each copy takes one as it is made and again
/// when its group is renamed, as a pooled combined group is at each new set of parents.
constexpr size_t kSpareNames = 2 * kSpareCopies;
constexpr size_t kSpareNameRoom = 96;
/// Renderers that join groups besides those that a scene loads with, such as pooled effects and
/// objects that change their looks, before their entries take from the heap; and the groups that
/// each entry has room for.
constexpr size_t kSpareRendererEntries = 256;
constexpr size_t kUsualGroupsPerRenderer = 8;

}  // namespace

MaterialRegistry& MaterialRegistry::Get() {
  MaterialRegistry& registry = Immortal<MaterialRegistry>();
  if (!registry.initialized) VPMaterialManager::Initialize();
  return registry;
}

void MaterialRegistry::TopUpSpares() {
  spareGroupSets.Reserve(matGroupsByRenderer, kSpareRendererEntries,
                         [](GroupSet& groups) { groups.reserve(kUsualGroupsPerRenderer); });
  spareControllers.Reserve(controllingMatGroupByRenderer, kSpareRendererEntries,
                           [](std::shared_ptr<MaterialGroupBase>&) {});
  ReserveEntries(kSpareCopies);
  std::erase(spareCopies, nullptr);
  spareCopies.reserve(kSpareCopies);
  while (spareCopies.size() < kSpareCopies) {
    const Ref<Material> spare = Create<Material>();
    spare->ReserveValues(kSpareValueRoom);
    std::vector<std::string> keywordRoom;
    keywordRoom.reserve(kSpareKeywordRoom);
    spare->SetKeywords(std::move(keywordRoom));
    spareCopies.push_back(spare);
  }
  spareKeywordLists.reserve(kSpareCopies);
  while (spareKeywordLists.size() < kSpareCopies) {
    std::vector<std::string> room;
    room.reserve(kSpareKeywordRoom);
    spareKeywordLists.push_back(std::move(room));
  }
  spareNames.reserve(kSpareNames);
  while (spareNames.size() < kSpareNames) {
    std::string room;
    room.reserve(kSpareNameRoom);
    spareNames.push_back(std::move(room));
  }
}

void MaterialRegistry::ReserveEntries(size_t copies) {
  const auto reserve = [copies](auto& map) { map.reserve(map.size() + copies); };
  reserve(dynToStaticMat);
  reserve(matsToGroups);
  reserve(instanceOwners);
  // No more bases than copies come with them.
  reserve(staticToDynMats);
  reserve(staticMatDefKeywords);
  reserve(baseMatTransparencies);
}

void MaterialRegistry::DestroySpareCopies() {
  for (Ref<Material> spare : spareCopies) DestroyImmediately(spare);
  spareCopies.clear();
}

Ref<Material> MaterialRegistry::MakeCopy(Ref<Material> base) {
  Ref<Material> copy;
  if (!spareCopies.empty()) {
    copy = spareCopies.back();
    spareCopies.pop_back();
  }
  if (copy) {
    // As a clone: the same name, shader and state.
    std::string name = TakeSpareName();
    name = base->GetName();
    copy->SetName(std::move(name));
    copy->SetShader(base->GetShader());
    copy->CopyPropertiesFrom(*base);
  } else {
    copy = base->Clone();
  }
  dynToStaticMat[copy] = base;
  staticToDynMats[base].push_back(copy);
  // The base's keywords are kept from its first copy on, so that the copy's first change of
  // features takes nothing from the heap.
  GetDefaultKeywords(base);
  return copy;
}

std::string MaterialRegistry::TakeSpareName() {
  if (spareNames.empty()) return {};
  std::string name = std::move(spareNames.back());
  spareNames.pop_back();
  name.clear();
  return name;
}

std::vector<std::string> MaterialRegistry::TakeKeywordRoom(
    const std::vector<std::string>& keywords) {
  std::vector<std::string> list;
  if (!spareKeywordLists.empty()) {
    list = std::move(spareKeywordLists.back());
    spareKeywordLists.pop_back();
  }
  list.assign(keywords.begin(), keywords.end());
  return list;
}

void MaterialRegistry::LeaveSpareName(std::string name) {
  if (spareNames.size() < spareNames.capacity()) spareNames.push_back(std::move(name));
}

void MaterialRegistry::FreeUnusedCopies() {
  std::set<Ref<Material>> unused;  // in order, so that runs repeat
  for (const auto& [copy, base] : dynToStaticMat) unused.insert(copy);
  const auto spare = [&](Ref<Material> material) {
    while (unused.erase(material) > 0) material = dynToStaticMat.at(material);
  };
  for (Ref<Renderer> renderer : FindAllInScenes<Renderer>(Search::IncludeInactive)) {
    for (Ref<Material> shown : renderer->GetMaterials()) spare(shown);
  }
  for (const auto& [instance, owner] : instanceOwners) {
    if (owner) spare(instance);
  }

  for (Ref<Material> copy : unused) {
    DestroyImmediately(copy);
    dynToStaticMat.erase(copy);
    instanceOwners.erase(copy);
    if (const auto entry = matsToGroups.extract(copy)) entry.mapped()->ForgetDestroyedCopies();
  }
  const auto isOfDestroyed = [](const auto& entry) { return !entry.first; };
  std::erase_if(staticToDynMats, isOfDestroyed);
  std::erase_if(staticMatDefKeywords, isOfDestroyed);
  std::erase_if(baseMatTransparencies, isOfDestroyed);
  for (auto& [base, copies] : staticToDynMats) std::erase(copies, nullptr);
  for (const auto& group : allActiveMatGroups) group->ForgetDestroyedCopies();
}

MaterialGroupBase* MaterialRegistry::FindGroupOf(Ref<Material> material) const {
  const auto found = matsToGroups.find(material);
  return found == matsToGroups.end() ? nullptr : found->second.get();
}

KeywordSet& MaterialRegistry::GetDefaultKeywords(Ref<Material> base) {
  const auto [entry, isNew] = staticMatDefKeywords.try_emplace(base);
  if (isNew && base) entry->second.SetAll(TakeKeywordRoom(base->GetKeywords()));
  return entry->second;
}

bool MaterialRegistry::OnRendererAddedToGroup(Ref<Renderer> renderer,
                                              const std::shared_ptr<MaterialGroup>& group) {
  GroupSet& groups = spareGroupSets.Take(matGroupsByRenderer, renderer);
  // An entry made once the spares ran out gets their room, so that it grows no more when it comes
  // round again as a spare.
  if (groups.capacity() == 0) groups.reserve(kUsualGroupsPerRenderer);
  const auto entityGroup = std::ranges::find_if(groups, &MaterialGroup::IsEntityGroup);
  if (group->IsEntityGroup && entityGroup != groups.end()) {
    Log::Warning(
        "Could not add renderer {} to entity group {} since it is already assigned to entity group "
        "{}!",
        renderer->GetName(), group->GetGroupName(), (*entityGroup)->GetGroupName());
    return false;
  }
  groups.push_back(group);
  spareControllers.Take(controllingMatGroupByRenderer, renderer) = GetGroupShowing(groups);
  return true;
}

void MaterialRegistry::OnRendererRemovedFromGroup(Ref<Renderer> renderer,
                                                  const std::shared_ptr<MaterialGroup>& group) {
  GroupSet& groups = spareGroupSets.Take(matGroupsByRenderer, renderer);
  std::erase(groups, group);
  if (groups.empty()) {
    spareGroupSets.Leave(matGroupsByRenderer, renderer, [](GroupSet&) {});
    spareControllers.Leave(controllingMatGroupByRenderer, renderer,
                           [](std::shared_ptr<MaterialGroupBase>& showing) { showing = nullptr; });
  } else {
    controllingMatGroupByRenderer[renderer] = GetGroupShowing(groups);
  }
}

std::shared_ptr<MaterialGroupBase> MaterialRegistry::GetGroupShowing(const GroupSet& groups) {
  if (groups.size() == 1) return groups.front();
  // The key alone is not enough: all groups that were constructed directly share one.
  const MatGroupKey key = GetCombinedGroupKey(groups);
  for (const auto& combined : activeCombinedMatGroups) {
    if (combined->GroupKey == key && combined->Combines(groups)) return combined;
  }
  return GetNewCombinedGroup(key, groups);
}

MatGroupKey MaterialRegistry::GetCombinedGroupKey(const GroupSet& groups) const {
  MatGroupKey key{0, -1, timeInitialized};
  for (const auto& group : groups) {
    if (group->IsEntityGroup) {
      key.EntityID = group->GroupKey.EntityID;
    } else {
      key.GroupID |= uint64_t{1} << (group->GroupKey.GroupID & 63);
    }
  }
  return key;
}

std::shared_ptr<CombinedMaterialGroup> MaterialRegistry::GetNewCombinedGroup(
    MatGroupKey key, const GroupSet& groups) {
  const auto combined = TakeFromGrowingPool(combinedMatGroupPool);
  combined->GroupKey = key;
  combined->Initialize(groups);
  allActiveMatGroups.push_back(combined);
  activeCombinedMatGroups.push_back(combined);
  return combined;
}

void SetFeatureKeywords(Material& material, VPShaderFeatures features, bool enabled) {
  for (const std::string& keyword : VPMaterialManager::GetKeywordsForFeature(features)) {
    material.SetKeyword(keyword, enabled);
  }
}

}  // namespace vp
