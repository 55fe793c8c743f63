/*
 * Moves the renderers of a list of roots between three states: shown, dissolving in a material
 * group per root, and dissolved out. RefreshRoots reads the renderers at start, and DissolveOut
 * and DissolveIn each launch DissolveRoutine, stopping one that runs the other way. The routine
 * takes the set out of its resting state, animates the per-root groups, returns them to the pool
 * and sets the new resting state. An amount of 0 is fully shown and 1 fully dissolved.
 */
#include "game/enemies/effects/vp_dissolve_controller.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/materials/vp_material_manager.h"

namespace vp {
namespace {

const PropertyId kResetAmountId = "_LocalResetAmt";
const PropertyId kResetOnId = "_LocalReset";

VPShaderFeatures GetShaderFeature(VPDissolveController::DissolveTypes type) {
  return type == VPDissolveController::DissolveTypes::Reset ? VPShaderFeatures::Reset
                                                            : VPShaderFeatures::None;
}

PropertyId GetDissolveParamID(VPDissolveController::DissolveTypes type) {
  return type == VPDissolveController::DissolveTypes::Reset ? kResetAmountId : PropertyId();
}

// Roots may lie inside one another, so the same renderer can turn up under several of them. The
// search is linear and keeps the order found.
void AppendOnce(std::vector<Ref<Renderer>>& renderers, Ref<Renderer> renderer) {
  if (std::ranges::find(renderers, renderer) == renderers.end()) renderers.push_back(renderer);
}

}  // namespace

VP_DESCRIBE(VPDissolveController, Component) {
  VP_FIELDS(DissolveRoots, DissolveDuration, DelayPerRoot, DType, DisableRootsOnDissolved,
            StartDissolved);
  VP_OPERATIONS(DissolveOut, DissolveIn);
  VP_READOUT("dissolvedOut", self.dissolvedOut);
  VP_READOUT("dissolving", self.dissolving);
}

std::shared_ptr<MaterialGroup> VPDissolveController::GetFullyDissolvedGroup(DissolveTypes type) {
  // Looks up with find, since indexing the map would add an empty entry just by asking.
  const auto found = fullyDissolvedGroups.find(type);
  return found == fullyDissolvedGroups.end() ? nullptr : found->second;
}

void VPDissolveController::WhenStarted() {
  // Has to come before SetFullyDissolved, which works on the renderers gathered here.
  RefreshRoots();
  if (StartDissolved) SetFullyDissolved(true);
}

void VPDissolveController::WhenDestroyed() {
  while (!perRootMatGroups.empty()) {
    if (perRootMatGroups.front()) perRootMatGroups.front()->ReturnToPool();
    perRootMatGroups.erase(perRootMatGroups.begin());
  }
  // The shared group outlives this controller, so its renderers have to be taken out, or the group
  // would go on holding them.
  if (!dissolvedOut) return;
  if (const std::shared_ptr<MaterialGroup> shared = GetFullyDissolvedGroup(DType)) {
    for (const Ref<Renderer>& renderer : allRenderers) shared->RemoveRenderer(renderer);
  }
}

void VPDissolveController::RefreshRoots() {
  rootRenderers.clear();
  allRenderers.clear();
  for (const Ref<SceneObject>& root : DissolveRoots) {
    // Null and inactive roots get an empty list too, which keeps the index equal to that in
    // DissolveRoots. The reference is good only until the next emplace_back.
    std::vector<Ref<Renderer>>& found = rootRenderers.emplace_back();
    // Inactive objects are left out, and the lists are not read again later: a root that is
    // inactive at start stays without renderers in the dissolve.
    if (root && root->IsActiveInHierarchy()) found = root->FindAllInChildren<Renderer>();
    for (const Ref<Renderer>& renderer : found) AppendOnce(allRenderers, renderer);
  }
}

void VPDissolveController::SetFullyDissolved(bool fully) {
  dissolvedOut = fully;
  // In this mode the roots are switched off and on instead, and the shared group is neither made
  // nor touched.
  if (DisableRootsOnDissolved) {
    for (const Ref<SceneObject>& root : DissolveRoots) {
      if (root) root->SetActive(!fully);
    }
    return;
  }
  // A reference into the map, so that a newly made group is stored for the other controllers of
  // this type.
  std::shared_ptr<MaterialGroup>& shared = fullyDissolvedGroups[DType];
  if (!shared || !shared->IsValid()) {
    shared = VPMaterialManager::GetNewMaterialGroup(
        fmt::format("Fully Dissolved {}", DescribedEnum(DType).NameOf(int64_t(DType))), true);
    shared->SetShaderFeatures(GetShaderFeature(DType), true);
    shared->SetFloat(GetDissolveParamID(DType), 1.0f);
  }
  for (const Ref<Renderer>& renderer : allRenderers) {
    if (fully) {
      shared->AddRenderer(renderer);
    } else {
      shared->RemoveRenderer(renderer);
    }
  }
}

void VPDissolveController::ReturnPerRootGroups() {
  for (const std::shared_ptr<MaterialGroup>& group : perRootMatGroups) {
    if (group) group->ReturnToPool();
  }
  perRootMatGroups.clear();
}

void VPDissolveController::SetPerRootMatGroupsEnabled(bool enabled, float initializeValue) {
  if (!enabled) {
    ReturnPerRootGroups();
    return;
  }
  // One group per root is already there, as when a running dissolve is reversed. They are kept as
  // they are and initializeValue is not used.
  if (perRootMatGroups.size() == DissolveRoots.size()) return;
  ReturnPerRootGroups();
  const std::string& ownName = GetSceneObject()->GetName();
  for (size_t i = 0; i < DissolveRoots.size(); ++i) {
    const std::string rootName = DissolveRoots[i] ? DissolveRoots[i]->GetName() : "";
    // For an owner named Boss and a first root named Arm this gives
    // Boss_DissolveRoot0_Arm_ActiveDissolve0.
    std::shared_ptr<MaterialGroup> group = VPMaterialManager::GetNewMaterialGroup(
        fmt::format("{0}_DissolveRoot{1}_{2}_ActiveDissolve{1}", ownName, i, rootName), true);
    perRootMatGroups.push_back(group);
    group->SetShaderFeatures(GetShaderFeature(DType), true);
    group->SetFloat(GetDissolveParamID(DType), initializeValue);
    if (DType == DissolveTypes::Reset) group->SetFloat(kResetOnId, 1.0f);
    // The renderer lists date from the start, so a root added since then gets a group with nothing
    // in it.
    if (i < rootRenderers.size()) {
      for (const Ref<Renderer>& renderer : rootRenderers[i]) group->AddRenderer(renderer);
    }
  }
}

void VPDissolveController::DissolveOut() {
  Log::Info("{}: DissolveOut on {}", GetClassName(), GetSceneObject()->GetPath());
  // While a dissolve runs its direction decides, and at rest dissolvedOut does. A call in the
  // direction already taken must not restart the routine.
  if (dissolving) {
    if (dissolvingOut) return;
    if (dissolveRoutine.IsActive()) dissolveRoutine.Stop();
  } else if (dissolvedOut) {
    return;
  }
  dissolveRoutine = GlobalCoroutineContainer::AddThread(DissolveRoutine(true), this);
}

void VPDissolveController::DissolveIn() {
  if (dissolving) {
    if (!dissolvingOut) return;
    if (dissolveRoutine.IsActive()) dissolveRoutine.Stop();
  } else if (!dissolvedOut) {
    return;
  }
  dissolveRoutine = GlobalCoroutineContainer::AddThread(DissolveRoutine(false), this);
}

Routine VPDissolveController::DissolveRoutine(bool dissolveOut) {
  if (dissolveOut) {
    Log::Info("{}: DissolveRoutine on {} started", GetClassName(), GetSceneObject()->GetPath());
  }
  dissolving = true;
  dissolvingOut = dissolveOut;
  // The set must leave its resting state first: deactivated roots have to be active to be seen
  // dissolving, and otherwise the renderers leave the shared group before joining their own. This
  // also makes dissolvedOut false while the routine runs.
  SetFullyDissolved(false);
  SetPerRootMatGroupsEnabled(true, dissolveOut ? 0.0f : 1.0f);
  const PropertyId amountId = GetDissolveParamID(DType);
  const int rootCount = static_cast<int>(DissolveRoots.size());
  // The loop adds the frame time before it is used, so starting one frame below zero makes the
  // first pass show the amounts at time 0.
  float timer = -Time::Delta();
  // Allows one delay per root, one more than the last root needs. With 1 s, a delay of 0.5 s and 3
  // roots the total is 2.5 s, while the last root runs from 1 s to 2 s.
  const float total = DissolveDuration + DelayPerRoot * static_cast<float>(rootCount);
  while (timer < total) {
    timer += Time::Delta();
    for (int i = 0; i < rootCount && i < static_cast<int>(perRootMatGroups.size()); ++i) {
      // Going in, the order is turned round: of 3 roots, root 2 has order 0 and starts at once.
      // With 1 s and a delay of 0.5 s, at 0.75 s its t is 0.75 and its amount 0.25, while root 1
      // stands at 0.75 and root 0 still at 1.
      const int order = dissolveOut ? i : rootCount - 1 - i;
      const float sinceStart = timer - DelayPerRoot * static_cast<float>(order);
      // A duration of nothing takes each root straight to its end once its turn has come.
      const float t = DissolveDuration > 0.0f
                          ? std::clamp(sinceStart / DissolveDuration, 0.0f, 1.0f)
                          : (sinceStart >= 0.0f ? 1.0f : 0.0f);
      perRootMatGroups[i]->SetFloat(amountId, dissolveOut ? t : 1.0f - t);
    }
    co_yield Wait::NextFrame();
  }
  dissolving = false;
  // The per-root groups go back before the resting state is set, so that no renderer is held by
  // its own group and the shared one together.
  SetPerRootMatGroupsEnabled(false);
  SetFullyDissolved(dissolveOut);
  if (dissolveOut) {
    Log::Info("{}: DissolveRoutine on {} finished", GetClassName(), GetSceneObject()->GetPath());
  }
}

std::vector<Ref<Renderer>> VPDissolveController::GetRenderers(int /*group*/) {
  std::vector<Ref<Renderer>> renderers;
  for (const Ref<SceneObject>& root : DissolveRoots) {
    if (!root) continue;
    // Searches the roots afresh instead of using allRenderers, which is empty before the start and
    // lacks inactive objects. A renderer under two nested roots is listed twice.
    for (const Ref<Renderer>& renderer : root->FindAllInChildren<Renderer>(Search::IncludeInactive))
      renderers.push_back(renderer);
  }
  return renderers;
}

std::vector<VPFeatureCombination> VPDissolveController::GetFeatureCombinations(int /*group*/) {
  // The one feature a dissolve switches on, requested whatever the group.
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Reset)};
}

}  // namespace vp
