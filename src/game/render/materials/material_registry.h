#pragma once

#include <deque>
#include <map>

#include "engine/base/spare_nodes.h"
#include "game/render/materials/combined_material_group.h"

namespace vp {

/// Groups waiting to be handed out. Their blocks come from the pool, so that a pool whose groups
/// go round and round keeps taking back the room it gave up.
template <class Group>
using GroupPool = std::deque<std::shared_ptr<Group>, BlockPoolAllocator<std::shared_ptr<Group>>>;

/// The books of the material manager, which each initialisation replaces whole. Only the manager
/// and its groups include this.
struct MaterialRegistry {
  using GroupSet = CombinedMaterialGroup::GroupSet;

  /// Initialises the manager on first use.
  static MaterialRegistry& Get();

  /// Makes spare materials up to their number, each with room for a large material's values and
  /// keywords: copies are made into them first, and so take nothing from the heap. Tops up the
  /// spare entries of renderers that join groups too, and gives the books of copies and of their
  /// base materials room for the entries that the spares bring, with room for each base's keywords.
  void TopUpSpares();
  void DestroySpareCopies();
  /// Copies `base` into a spare, or clones it once they are used up, and records the relation.
  Ref<Material> MakeCopy(Ref<Material> base);
  /// An empty string with room for a copy's name, or a plain one once they are used up. A copy
  /// takes one whenever it is named, so that naming takes nothing from the heap.
  std::string TakeSpareName();
  /// For a name that was not used after all.
  void LeaveSpareName(std::string name);
  /// Destroys the copies that no renderer shows. A group makes its own again when it needs them;
  /// an instance is spared for as long as the renderer that it was made for exists.
  void FreeUnusedCopies();
  /// Null for a material that is no group's copy.
  MaterialGroupBase* FindGroupOf(Ref<Material> material) const;
  /// The keywords of a base material as first seen, and as shared feature switches changed them.
  KeywordSet& GetDefaultKeywords(Ref<Material> base);

  /// Both choose the renderer's controlling group anew. Adding refuses a second entity group.
  bool OnRendererAddedToGroup(Ref<Renderer> renderer, const std::shared_ptr<MaterialGroup>& group);
  void OnRendererRemovedFromGroup(Ref<Renderer> renderer,
                                  const std::shared_ptr<MaterialGroup>& group);

  MaterialMap<Ref<Material>> dynToStaticMat;
  MaterialMap<PooledVector<Ref<Material>>> staticToDynMats;
  MaterialMap<std::shared_ptr<MaterialGroupBase>> matsToGroups;
  /// Filled as each base material is first used.
  MaterialMap<KeywordSet> staticMatDefKeywords;
  MaterialMap<bool> baseMatTransparencies;
  /// Taken from the back.
  std::vector<Ref<Material>> spareCopies;
  std::vector<std::string> spareNames;
  /// Taken from the back, for the keywords of each base as it is first seen: a base is often a copy
  /// itself, which a second group copies again.
  std::vector<std::vector<std::string>> spareKeywordLists;

  std::vector<std::shared_ptr<MaterialGroupBase>> allActiveMatGroups;
  std::map<VPFeatureRequest, std::shared_ptr<MaterialGroup>> globalFeatureGroupsByRequest;
  std::vector<std::shared_ptr<CombinedMaterialGroup>> activeCombinedMatGroups;
  GroupPool<MaterialGroup> groupPool;
  GroupPool<MaterialGroup> entityPool;
  GroupPool<CombinedMaterialGroup> combinedMatGroupPool;
  std::shared_ptr<MaterialGroup> globalNoVac;

  std::unordered_map<Ref<Renderer>, GroupSet> matGroupsByRenderer;
  std::unordered_map<Ref<Renderer>, std::shared_ptr<MaterialGroupBase>>
      controllingMatGroupByRenderer;
  // Entity groups take and drop renderers all the time: the entries they leave are kept.
  SpareNodes<decltype(matGroupsByRenderer)> spareGroupSets;
  SpareNodes<decltype(controllingMatGroupByRenderer)> spareControllers;
  std::unordered_map<Ref<Renderer>, Ref<Material>> uniqueMatInsts;
  /// Also of the instances that their renderer has since replaced.
  std::unordered_map<Ref<Material>, Ref<Renderer>> instanceOwners;

  bool initialized = false;
  int64_t timeInitialized = 0;

 private:
  /// Buckets for as many copies more, and for their bases.
  void ReserveEntries(size_t copies);
  /// The keywords in a spare list, or in a plain one once they are used up.
  std::vector<std::string> TakeKeywordRoom(const std::vector<std::string>& keywords);
  std::shared_ptr<MaterialGroupBase> GetGroupShowing(const GroupSet& groups);
  MatGroupKey GetCombinedGroupKey(const GroupSet& groups) const;
  std::shared_ptr<CombinedMaterialGroup> GetNewCombinedGroup(MatGroupKey key,
                                                             const GroupSet& groups);
};

/// How many groups an empty pool gains.
inline constexpr int kMaterialPoolGrowth = 64;

/// Takes the first group of a pool that may grow.
template <class Group>
std::shared_ptr<Group> TakeFromGrowingPool(GroupPool<Group>& pool) {
  if (pool.empty()) {
    for (int i = 0; i < kMaterialPoolGrowth; ++i) pool.push_back(std::make_shared<Group>());
  }
  std::shared_ptr<Group> group = std::move(pool.front());
  pool.pop_front();
  return group;
}

void SetFeatureKeywords(Material& material, VPShaderFeatures features, bool enabled);

}  // namespace vp
