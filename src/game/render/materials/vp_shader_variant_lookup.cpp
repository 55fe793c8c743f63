/*
 * Answers two questions from one prepared asset: which shader variants to warm for a scene, and
 * which render queue a shader's keyword set gets. The static functions load the asset on first use
 * and pass the call on to it. Warming and queue lookups first run Initialize, which indexes the
 * lists by name or shader, while the tables inside the entries fill when they are first needed.
 * The active level of detail is shared by all containers and decides which collection each one
 * hands out.
 */
#include "game/render/materials/vp_shader_variant_lookup.h"

#include <set>

#include "engine/content/content.h"
#include "engine/render/material.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/render/materials/vp_material_manager.h"

namespace vp {

using Lookup = VPShaderVariantLookup;

VP_DESCRIBE(VPShaderVariantLookup::CollectionContainer::Entry) {
  VP_FIELDS(Platforms, LOD, Collection);
}

VP_DESCRIBE(VPShaderVariantLookup::CollectionContainer) { VP_FIELDS(name, entries); }

VP_DESCRIBE(VPShaderVariantLookup::SceneCollectionLookup) { VP_FIELDS(name, validCollectionNames); }

VP_DESCRIBE(VPShaderVariantLookup::ShaderMatOrderLookup::MatOrderLookupEntry) {
  VP_FIELDS(verboseMatKey, matKeyOrder);
}

VP_DESCRIBE(VPShaderVariantLookup::ShaderMatOrderLookup) {
  VP_FIELDS(shader, opaqueEntries, transparentEntries);
}

VP_DESCRIBE(VPShaderVariantLookup, Asset) {
  VP_FIELDS(NoBatchOpaqueOrder, NoBatchTransparentOrder, SceneCollectionLookups,
            ShaderMatOrderLookups, CollectionContainers, SharedCollectionContainers,
            CustomRenderQueueMats);
}

Ref<ShaderVariantSet> Lookup::CollectionContainer::GetActiveCollection() {
  // Filled on first use from the entries that list the headset platform. If two of them have the
  // same level of detail, the later one wins.
  if (collectionByLOD.empty()) {
    for (const Entry& entry : entries) {
      if (std::ranges::count(entry.Platforms, VPTargetPlatform::StandaloneHeadset) > 0) {
        collectionByLOD[entry.LOD] = entry.Collection;
      }
    }
  }
  // This is a reference into the map, and a missing level gets an empty slot. The placeholder made
  // below is therefore stored: with only a Standard entry and HD active, the first call warns and
  // fills the HD slot, and later calls find it there.
  Ref<ShaderVariantSet>& collection = collectionByLOD[activeLOD];
  if (!collection) {
    collection = Create<ShaderVariantSet>();
    Log::Warning("Warning: couldn't find collection for shader LOD {0}", activeLOD);
  }
  return collection;
}

int Lookup::ShaderMatOrderLookup::GetRenderQueue(uint64_t keywordHash, bool transparent) {
  auto& orders = transparent ? transparentOrders : opaqueOrders;
  // The keyword lists are hashed once per table, opaque and transparent separately, with the same
  // function that callers use for their keys.
  if (orders.empty()) {
    for (const MatOrderLookupEntry& entry : transparent ? transparentEntries : opaqueEntries) {
      orders[HashKeywords(entry.verboseMatKey)] = entry.matKeyOrder;
    }
  }
  if (const auto found = orders.find(keywordHash); found != orders.end()) return found->second;
  return transparent ? GetInstance()->NoBatchTransparentOrder : GetInstance()->NoBatchOpaqueOrder;
}

// Checks the asset for duplicates that the index maps would hide, since a later entry replaces an
// earlier one under the same key. Each order table must have its shader set, as its path is read
// here.
void Lookup::WhenLoaded() {
  std::set<std::string> scenes;
  for (const SceneCollectionLookup& scene : SceneCollectionLookups) {
    if (!scenes.insert(scene.name).second) Fail("scene \"{}\" is listed twice", scene.name);
  }
  std::set<Ref<Shader>> shaders;
  for (const ShaderMatOrderLookup& table : ShaderMatOrderLookups) {
    const std::string& path = table.shader->GetPath();
    if (!shaders.insert(table.shader).second) Fail("shader \"{}\" has two order tables", path);
    for (const auto* entries : {&table.opaqueEntries, &table.transparentEntries}) {
      std::set<uint64_t> hashes;
      // Compares hashes because lookups go by hash. GLITCH, MELT and MELT, GLITCH are the same
      // set, so two such entries leave one hash for two entries and are reported. The same set may
      // appear once in each of the two lists.
      for (const auto& entry : *entries) hashes.insert(HashKeywords(entry.verboseMatKey));
      if (hashes.size() < entries->size()) Fail("shader \"{}\" lists a keyword set twice", path);
    }
  }
}

Ref<Lookup> Lookup::GetInstance() {
  if (!instance) instance = Content::Load<Lookup>("Generated/VPShaderVariantLookup");
  return instance;
}

// Only clears the marks, which referred to the previous level; nothing is warmed until a scene or
// shared collection is asked for again. Collections already looked up for other levels stay in
// their containers.
void Lookup::SetActiveShaderLOD(VPShaderLODs lod) {
  activeLOD = lod;
  for (auto& scene : GetInstance()->SceneCollectionLookups) scene.warmedShaders = false;
}

void Lookup::WarmShaders(std::string_view sceneName) {
  GetInstance()->WarmShadersForScene(sceneName);
}

void Lookup::WarmShaders(const Scene& scene) { WarmShaders(scene.GetName()); }

void Lookup::WarmSharedCollection(int index) {
  GetInstance()->WarmShadersForSharedCollection(index);
}

int Lookup::GetNSharedCollections() {
  return static_cast<int>(GetInstance()->SharedCollectionContainers.size());
}

// Without a value for `transparent`, the material manager decides.
int Lookup::GetMaterialOrder(Ref<Material> material, std::optional<bool> transparent) {
  return GetInstance()->LookupMaterialOrder(material, transparent);
}

int Lookup::GetMaterialOrder(Ref<Shader> shader, uint64_t keywordHash, bool transparent) {
  return GetInstance()->LookupMaterialOrder(shader, keywordHash, transparent);
}

bool Lookup::HasCustomRenderOrder(Ref<Material> material) {
  // GetInstance also sets `instance`, which the next line reads directly.
  GetInstance()->Initialize();
  return instance->customRenderQueueHash.contains(material);
}

void Lookup::Initialize() {
  // Sets the flag and returns its old value, so the maps are built by the first call only.
  if (std::exchange(isInitialized, true)) return;
  for (size_t i = 0; i < SceneCollectionLookups.size(); ++i) {
    // Positions are stored, not copies, so that changes such as `warmedShaders` land in the list
    // itself. They hold only while the lists keep their size and order.
    sceneLookupDict[SceneCollectionLookups[i].name] = i;
  }
  for (size_t i = 0; i < ShaderMatOrderLookups.size(); ++i) {
    orderLookupDict[ShaderMatOrderLookups[i].shader] = i;
  }
  for (size_t i = 0; i < CollectionContainers.size(); ++i) {
    collectionLookupDict[CollectionContainers[i].name] = i;
  }
  customRenderQueueHash.insert(CustomRenderQueueMats.begin(), CustomRenderQueueMats.end());
}

void Lookup::WarmShadersForScene(std::string_view sceneName) {
  Initialize();
  const auto sceneIndex = sceneLookupDict.find(sceneName);
  // A scene without an entry is skipped silently.
  if (sceneIndex == sceneLookupDict.end()) return;
  SceneCollectionLookup& scene = SceneCollectionLookups.at(sceneIndex->second);

  Ref<ShaderVariantSet> firstFound;
  for (const std::string& candidate : scene.validCollectionNames) {
    const auto index = collectionLookupDict.find(candidate);
    // A candidate name with no container is passed over, and the search goes on.
    if (index == collectionLookupDict.end()) continue;
    const auto collection = CollectionContainers.at(index->second).GetActiveCollection();
    // Set as soon as a candidate has a container, whether it turns out to be warm already or is
    // warmed at the end.
    scene.warmedShaders = true;
    if (collection->IsWarm()) return;
    // Remembers the preferred candidate but keeps looking, because a later one may be warm. With A
    // cold and B warm, the loop returns at B and A is never compiled.
    if (!firstFound) firstFound = collection;
  }
  if (firstFound) firstFound->Warm();
}

void Lookup::WarmShadersForSharedCollection(int index) {
  Initialize();
  if (index < 0 || index >= std::ssize(SharedCollectionContainers)) {
    Log::Error("Invalid shared collection {0} requested!", index);
    return;
  }
  SharedCollectionContainers[index].GetActiveCollection()->Warm();
}

int Lookup::LookupMaterialOrder(Ref<Shader> shader, uint64_t keywordHash, bool transparent) {
  Initialize();
  const auto index = orderLookupDict.find(shader);
  // A shader without a table is different from a keyword set without an entry: the former keeps
  // the shader's own queue, the latter gets one of the asset's unbatched orders.
  if (index == orderLookupDict.end()) return RenderQueue::kOfShader;
  return ShaderMatOrderLookups.at(index->second).GetRenderQueue(keywordHash, transparent);
}

// Hashes the keywords set on the material itself, whereas the material manager's queue update
// builds its set from the base defaults and the group's features.
int Lookup::LookupMaterialOrder(Ref<Material> material, std::optional<bool> transparent) {
  return LookupMaterialOrder(
      material->GetShader(), HashKeywords(material->GetKeywords()),
      transparent ? *transparent : VPMaterialManager::IsMaterialTransparent(material));
}

}  // namespace vp
