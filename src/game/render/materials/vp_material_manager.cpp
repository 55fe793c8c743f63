/*
 * Hands out material groups and private instances, and writes shared values to materials and their
 * copies, with its books in one MaterialRegistry. Initialize replaces those books and fills the
 * pools that GetNewMaterialGroup draws on. Slot changes go through SetBaseMaterial, which takes
 * the renderer out of its groups and back in, so that they work from the new material. When unused
 * assets are freed, ForgetDestroyedRenderers clears what dead renderers left behind and refills
 * the spares.
 */
#include "game/render/materials/vp_material_manager.h"

#include <chrono>

#include "engine/base/immortal.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/render/materials/material_registry.h"

namespace vp {
namespace {

/// Before any component that takes a group as it wakes.
constexpr int kWakeOrder = -5000;
/// Entity groups made as the manager starts, for the objects, enemies and effects that change their
/// looks in a scene; past that the pool grows by a batch at once, which takes a frame's hitch.
constexpr int kEntityGroupsReserved = 256;

// Counts steps of 100 nanoseconds. Initialize uses the result to tell one set of groups from the
// next.
int64_t GetWallClockTicks() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool HasSlot(Ref<Renderer> renderer, int slot) {
  return renderer && slot >= 0 && slot < std::ssize(renderer->GetMaterials());
}

/// Writes to the material and its copies, skipping those whose group controls `guarded`.
void WriteShared(Ref<Material> material, std::optional<PropertyId> guarded,
                 FunctionRef<void(Material&)> write) {
  if (!material) return;
  write(*material);
  const MaterialRegistry& registry = MaterialRegistry::Get();
  const auto copies = registry.staticToDynMats.find(material);
  if (copies == registry.staticToDynMats.end()) return;
  // Only direct copies are listed here, so a copy of a copy keeps its value. Entries can be null
  // once their material is destroyed.
  for (Ref<Material> copy : copies->second) {
    const MaterialGroupBase* group = registry.FindGroupOf(copy);
    // A copy that belongs to no group, such as a renderer's instance, is written whatever is
    // guarded.
    if (copy && !(guarded && group && group->ControlsProperty(*guarded))) write(*copy);
  }
}

}  // namespace

VP_DESCRIBE(VPMaterialManager, Component) { VP_ORDER(kWakeOrder); }

void VPMaterialManager::WhenEnabled() { Initialize(); }

void VPMaterialManager::Initialize() {
  // Fetched directly, because MaterialRegistry::Get would call back into this method while the
  // registry is not initialised.
  MaterialRegistry& registry = Immortal<MaterialRegistry>();
  // The listeners last forever, so they are added on the first run only; a later run still finds
  // the flag set here.
  if (!registry.initialized) {
    Scenes::OnFreeUnusedAssets().Add(ListenerOwner::Forever(), &ForgetDestroyedRenderers);
    Scenes::OnLoaded().Add(ListenerOwner::Forever(),
                           [](Scene&) { Immortal<MaterialRegistry>().TopUpSpares(); });
  }
  // The stamp grows even if the clock stands still or is set back: after 500, a clock at 480 gives
  // 501. Keys from an earlier start therefore never equal new ones.
  const int64_t now = Math::Max(GetWallClockTicks(), registry.timeInitialized + 1);
  // Must come before the reset, which empties the list that this walks.
  registry.DestroySpareCopies();
  registry = {};
  registry.timeInitialized = now;
  registry.TopUpSpares();
  // Room for 64 shared, 64 combined and 256 entity groups, 384 in all.
  registry.allActiveMatGroups.reserve(2 * nonEntityGroupLimit + kEntityGroupsReserved);
  registry.activeCombinedMatGroups.reserve(nonEntityGroupLimit);
  for (int k = 0; k < nonEntityGroupLimit; ++k) {
    registry.groupPool.push_back(std::make_shared<MaterialGroup>());
    // The ID picks the group's bit in a combined key, so no two shared groups may have the same
    // one: groups 3 and 5 combine to 8 + 32 = 40. The -1 stands for no entity.
    registry.groupPool.back()->GroupKey = {static_cast<uint64_t>(k), -1, now};
    registry.combinedMatGroupPool.push_back(std::make_shared<CombinedMaterialGroup>());
  }
  for (int k = 0; k < kEntityGroupsReserved; ++k) {
    // These get their keys when they are handed out.
    registry.entityPool.push_back(std::make_shared<MaterialGroup>());
  }
  // Set before the first group is requested, since GetNewMaterialGroup goes through
  // MaterialRegistry::Get and would otherwise start the initialisation again without end.
  registry.initialized = true;

  // Takes the shared group with ID 0 for good, which leaves 63 for everyone else.
  registry.globalNoVac = GetNewMaterialGroup("GlobalNoVac", false);
  registry.globalNoVac->SetFloat("_OverrideHeadsetVac", 1.0f);
  registry.globalNoVac->SetFloat("_OverrideGlobalVac", 1.0f);
  registry.globalNoVac->SetFloat("_VacuumPower", 0.0f);
  registry.globalNoVac->SetFloat("_VacuumRange", 0.0f);
}

// Shared groups outlive the scenes whose renderers joined them.
void VPMaterialManager::ForgetDestroyedRenderers() {
  MaterialRegistry& registry = MaterialRegistry::Get();
  // Walks a copy, which also keeps the groups alive, so that the registry's list may change during
  // the calls.
  for (const auto& active : std::vector(registry.allActiveMatGroups)) {
    if (auto* group = dynamic_cast<MaterialGroup*>(active.get())) group->ForgetDestroyedRenderers();
  }
  // Dropping the entry does not destroy the instance. FreeUnusedCopies does that next, once the
  // owner is gone and no renderer shows it.
  std::erase_if(registry.uniqueMatInsts, [](const auto& entry) { return !entry.first; });
  registry.FreeUnusedCopies();
  // Comes last, so that room is reserved on top of the entries that remain.
  registry.TopUpSpares();
}

std::shared_ptr<MaterialGroup> VPMaterialManager::GetNewMaterialGroup(std::string_view name,
                                                                      bool isEntityGroup) {
  MaterialRegistry& registry = MaterialRegistry::Get();
  std::shared_ptr<MaterialGroup> group;
  if (isEntityGroup) {
    group = TakeFromGrowingPool(registry.entityPool);
    group->GroupKey = {0, nextEntityID, registry.timeInitialized};
    group->IsEntityGroup = true;
    // Wraps to 0 instead of overflowing, which also keeps IDs clear of the -1 that marks a key
    // without an entity.
    nextEntityID = nextEntityID == Math::kMaxInt ? 0 : nextEntityID + 1;
  } else if (registry.groupPool.empty()) {
    // This pool cannot grow as the entity pool does: a key has 64 bits, and a group with ID 64
    // would share the bit of group 0.
    Log::Error(
        "Too many simultaneous non-entity Material Groups requested! Check Material Group Monitor "
        "and see if any can be converted to entity groups!");
    return nullptr;
  } else {
    group = std::move(registry.groupPool.front());
    registry.groupPool.pop_front();
  }
  registry.allActiveMatGroups.push_back(group);
  group->Initialize(name, nullptr);
  return group;
}

std::shared_ptr<MaterialGroup> VPMaterialManager::GetNewMaterialGroup(const Object& namesake,
                                                                      bool isEntityGroup) {
  return GetNewMaterialGroup(namesake.GetName(), isEntityGroup);
}

std::shared_ptr<MaterialGroup> VPMaterialManager::GetGlobalNoVac() {
  return MaterialRegistry::Get().globalNoVac;
}

std::shared_ptr<MaterialGroupBase> VPMaterialManager::GetControllingMaterialGroupForRenderer(
    Ref<Renderer> renderer) {
  // Read without MaterialRegistry::Get, so that asking does not start the manager; before the
  // first start the map is empty and the answer is null.
  const auto& controlling = Immortal<MaterialRegistry>().controllingMatGroupByRenderer;
  const auto found = controlling.find(renderer);
  return found == controlling.end() ? nullptr : found->second;
}

Ref<Material> VPMaterialManager::GetBaseMaterial(Ref<Material> material) {
  if (!material) return nullptr;
  const auto& bases = MaterialRegistry::Get().dynToStaticMat;
  const auto found = bases.find(material);
  // Goes back one step only: if B was copied from A and C from B, then C gives B.
  return found == bases.end() ? material : found->second;
}

Ref<Material> VPMaterialManager::AssignMaterialInstance(Ref<Renderer> renderer, int slot) {
  if (!HasSlot(renderer, slot)) return nullptr;
  // Copies the base and not the group's copy that may be showing, so that the group's changes do
  // not become part of the instance.
  const Ref<Material> base = GetBaseMaterial(renderer->GetMaterial(slot));
  if (!base) return nullptr;

  MaterialRegistry& registry = MaterialRegistry::Get();
  const auto existing = registry.uniqueMatInsts.find(renderer);
  if (existing != registry.uniqueMatInsts.end()) return existing->second;
  const Ref<Material> instance = registry.MakeCopy(base);
  registry.instanceOwners[instance] = renderer;
  SetBaseMaterial(renderer, instance, slot);
  // Recorded after SetBaseMaterial, which erases the renderer's entry; the other way round, the
  // next call would make a second instance.
  return registry.uniqueMatInsts[renderer] = instance;
}

Ref<Material> VPMaterialManager::RevertToBaseMaterial(Ref<Renderer> renderer) {
  if (!renderer) return nullptr;
  SetBaseMaterial(renderer, GetBaseMaterial(renderer->GetMaterial(0)), 0);
  // Read again, because the groups that the renderer rejoined may show a copy in place of the
  // base.
  return renderer->GetMaterial(0);
}

void VPMaterialManager::SetBaseMaterial(Ref<Renderer> renderer, Ref<Material> material, int slot) {
  if (!material || !HasSlot(renderer, slot)) return;
  MaterialRegistry& registry = MaterialRegistry::Get();
  // Static, so that its room is kept between calls. Nothing that the loops below call may enter
  // this method again, as that would overwrite the list.
  static MaterialRegistry::GroupSet setBaseMatGroupScratch;
  const auto groups = registry.matGroupsByRenderer.find(renderer);
  // A copy is needed because the registry's own list shrinks as the renderer leaves its groups.
  if (groups != registry.matGroupsByRenderer.end()) setBaseMatGroupScratch = groups->second;

  // The groups must let go before the slot changes and join again after it, in the same order, so
  // that they start from the new material.
  for (const auto& group : setBaseMatGroupScratch) group->RemoveRenderer(renderer);
  renderer->SetMaterial(material, slot);
  for (const auto& group : setBaseMatGroupScratch) group->AddRenderer(renderer);
  setBaseMatGroupScratch.clear();
  // The instance's owner stays on record, so FreeUnusedCopies spares the instance for as long as
  // the renderer exists.
  registry.uniqueMatInsts.erase(renderer);
}

void VPMaterialManager::SetBaseMaterialFloat(Ref<Material> material, PropertyId id, float value) {
  // The ID is both what is written and what is guarded. The lambda may hold references to the
  // arguments, since WriteShared runs it before returning.
  WriteShared(material, id, [&](Material& target) { target.SetFloat(id, value); });
}

void VPMaterialManager::SetBaseMaterialInt(Ref<Material> material, PropertyId id, int value) {
  WriteShared(material, id, [&](Material& target) { target.SetInt(id, value); });
}

void VPMaterialManager::SetBaseMaterialVector(Ref<Material> material, PropertyId id, Vec4 value) {
  WriteShared(material, id, [&](Material& target) { target.SetVector(id, value); });
}

void VPMaterialManager::SetBaseMaterialColor(Ref<Material> material, PropertyId id, Color value) {
  WriteShared(material, id, [&](Material& target) { target.SetColor(id, value); });
}

void VPMaterialManager::SetBaseMaterialTexture(Ref<Material> material, PropertyId id,
                                               Ref<Texture> value) {
  WriteShared(material, id, [&](Material& target) { target.SetTexture(id, value); });
}

void VPMaterialManager::SetBaseMaterialMatrix(Ref<Material> material, PropertyId id,
                                              const Mat4& value) {
  WriteShared(material, id, [&](Material& target) { target.SetMatrix(id, value); });
}

void VPMaterialManager::SetBaseMaterialBuffer(Ref<Material> material, PropertyId id,
                                              Ref<GpuBuffer> value) {
  WriteShared(material, id, [&](Material& target) { target.SetBuffer(id, value); });
}

void VPMaterialManager::SetBaseMaterialVectorArray(Ref<Material> material, PropertyId id,
                                                   std::span<const Vec4> value) {
  // The same span goes to the material and to each copy in turn, so its data must stay valid and
  // unchanged until the call returns.
  WriteShared(material, id, [&](Material& target) { target.SetVectorArray(id, value); });
}

void VPMaterialManager::SetBaseMaterialFloatArray(Ref<Material> material, PropertyId id,
                                                  std::span<const float> value) {
  WriteShared(material, id, [&](Material& target) { target.SetFloatArray(id, value); });
}

void VPMaterialManager::SetBaseMaterialTextureOffset(Ref<Material> material, PropertyId id,
                                                     Vec2 value) {
  // With no guarded property, no group is asked whether it controls the texture.
  WriteShared(material, std::nullopt,
              [&](Material& target) { target.SetTextureOffset(id, value); });
}

}  // namespace vp
