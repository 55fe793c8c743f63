// An object's looks: the shared lighting and highlight groups, and its own effects group.

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/collections/combinations.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

const PropertyId kBlockLerp("_BlockLerp");
const PropertyId kBlockScale("_BlockScale");
const PropertyId kOverrideGlobalVac("_OverrideGlobalVac");
const PropertyId kVacuumPosition("_VacuumPosition");
const PropertyId kVacuumPower("_VacuumPower");
const PropertyId kVacuumRange("_VacuumRange");

// Scales the burn amount, so 0.5 sets a weight of 0.4 and 1 sets 0.8.
constexpr float kFullBurnWeight = 0.8f;
constexpr size_t kMaxBites = 2;
// World position given for a bite that has not been taken, so that both outputs are filled
// whatever the number of bites.
constexpr Vec3 kNoBite = Vec3::Splat(1000.0f);

// Shared by all objects, and null until `SetupStaticMatGroups` has run.
std::shared_ptr<MaterialGroup> insideMatGroup;
std::shared_ptr<MaterialGroup> outsideMatGroup;
std::shared_ptr<MaterialGroup> highlightLMatGroup;
std::shared_ptr<MaterialGroup> highlightRMatGroup;
std::shared_ptr<MaterialGroup> highlightDMatGroup;

std::shared_ptr<MaterialGroup> NewSharedGroup(std::string_view name) {
  std::shared_ptr<MaterialGroup> group = VPMaterialManager::GetNewMaterialGroup(name, false);
  // Callers use the result without a check of their own, so a lack of groups is reported here by
  // name.
  if (!group) Fail("there is no material group left for {}", name);
  return group;
}

std::shared_ptr<MaterialGroup> NewHighlightGroup(std::string_view name, Color glow) {
  std::shared_ptr<MaterialGroup> group = NewSharedGroup(name);
  group->SetColorAdditive("_Emissive", glow);
  return group;
}

}  // namespace

// Must run before the shared groups are used. Each call makes new groups and moves no renderers
// over from the old ones.
void VPObject::SetupStaticMatGroups() {
  insideMatGroup = NewSharedGroup("InsideObjs");
  insideMatGroup->SetShaderFeatures(VPShaderFeatures::Outside, false);
  outsideMatGroup = NewSharedGroup("OutsideObjs");
  outsideMatGroup->SetFloat(kOverrideGlobalVac, 0.0f);
  outsideMatGroup->SetShaderFeatures(VPShaderFeatures::Outside, true);
  highlightRMatGroup = NewHighlightGroup("HighlightedObjsRight", {0.2f, 0.0f, 0.35f});
  highlightLMatGroup = NewHighlightGroup("HighlightedObjsLeft", {0.35f, 0.0f, 0.2f});
  highlightDMatGroup = NewHighlightGroup("HighlightedObjsDual", {0.45f, 0.0f, 0.45f});
}

std::shared_ptr<MaterialGroup> VPObject::GetInsideMaterialsGroup() { return insideMatGroup; }
std::shared_ptr<MaterialGroup> VPObject::GetOutsideMaterialsGroup() { return outsideMatGroup; }

const std::shared_ptr<MaterialGroup>& VPObject::GetEntityMatGroup() {
  // Kept once made, even when no effect needs it, so values can be set before any renderer joins.
  if (!_entityMatGroup) _entityMatGroup = VPMaterialManager::GetNewMaterialGroup(*this, true);
  return _entityMatGroup;
}

bool VPObject::NeedsEntityFX() const {
  return _needsBlockFX || _needsLocalResetFX || _needsVacuumFX || _needsBurnFX ||
         !behaviorsNeedingEntityFX.empty();
}

void VPObject::UpdateEntityMatGroup() {
  // One queued update serves every change up to the end of the frame, since the routine reads the
  // needs only then.
  if (entityMatGroupUpdateQueued) return;
  // Hosted there so that it runs even while this object is inactive.
  RoutineHandle::Start(EntityMatGroupUpdate(), *VPGlobals::I, this);
}

Routine VPObject::EntityMatGroupUpdate() {
  entityMatGroupUpdateQueued = true;
  co_yield Wait::EndOfFrame();
  // Lowered before the update, so that a need that changes from here on can queue another.
  entityMatGroupUpdateQueued = false;
  // Renderers move only between some need and none. If burning starts while the vacuum effect is
  // on, they are in the group already and stay there.
  if (NeedsEntityFX() != usingEntityFX) DoEntityGroupUpdate();
}

void VPObject::DoEntityGroupUpdate() {
  usingEntityFX = NeedsEntityFX();
  // The copy is made anew only when flagged. The flag starts raised, so the first update always
  // fills the list.
  if (std::exchange(entityGroupRsNeedRefresh, false)) {
    entityGroupRenderers = renderers;
    for (Ref<Renderer> excluded : entityGroupExcludedRenderers) {
      std::erase(entityGroupRenderers, excluded);
    }
  }
  for (Ref<Renderer> renderer : entityGroupRenderers) {
    // A listed renderer may have been destroyed since the list was made.
    if (!renderer) continue;
    if (usingEntityFX) {
      GetEntityMatGroup()->AddRenderer(renderer);
    } else {
      GetEntityMatGroup()->RemoveRenderer(renderer);
    }
  }
}

void VPObject::ReserveInfestationLists() {
  infestedEnemies.reserve(kInfestersReserved);
  // The most bites that are kept, and the one that pushes the oldest out.
  localBitePositions.reserve(kMaxBites + 1);
  // Lets the copy in `DoEntityGroupUpdate` fit without new memory, provided `renderers` is filled
  // before this runs and does not grow later.
  entityGroupRenderers.reserve(renderers.size());
}

void VPObject::ExcludeRendererFromEntityGroup(Ref<Renderer> renderer) {
  ExtensionMethods::SafeAdd(entityGroupExcludedRenderers, renderer);
  entityGroupRsNeedRefresh = true;
  // It has to leave now: the rebuilt list will not name it, so no later update would take it out.
  if (usingEntityFX) GetEntityMatGroup()->RemoveRenderer(renderer);
}

void VPObject::SetBehaviorEntityFX(VPObjectBehavior& behaviour, bool needs) {
  // Erasing first keeps one entry for each behaviour, so a need that is stated twice is still
  // withdrawn by a single false.
  std::erase(behaviorsNeedingEntityFX, &behaviour);
  if (needs) behaviorsNeedingEntityFX.push_back(behaviour);
  UpdateEntityMatGroup();
}

void VPObject::SetNeedsBlockFX(bool needs) {
  _needsBlockFX = needs;
  UpdateEntityMatGroup();
}

void VPObject::SetNeedsVacuumFX(bool needs) {
  _needsVacuumFX = needs;
  UpdateEntityMatGroup();
}

void VPObject::SetNeedsBurnFX(bool needs) {
  _needsBurnFX = needs;
  UpdateEntityMatGroup();
}

void VPObject::SetNeedsLocalResetFX(bool needs) {
  // Each bite asks for this again; returning here keeps a second bite from setting `_LocalReset`
  // back to 1.
  if (needs == _needsLocalResetFX) return;
  GetEntityMatGroup()->SetShaderFeatures(VPShaderFeatures::Reset, needs);
  GetEntityMatGroup()->SetFloat("_LocalReset", 1.0f);
  UpdateEntityMatGroup();
  // May follow the request above, because the routine compares the needs only at the end of the
  // frame.
  _needsLocalResetFX = needs;
}

void VPObject::UpdateBlockLerpScale(float blockLerp, float blockScale) {
  GetEntityMatGroup()->SetFloat(kBlockLerp, blockLerp);
  GetEntityMatGroup()->SetFloat(kBlockScale, blockScale);
  // A lerp of 0 ends the need, though both values are still written to the group.
  SetNeedsBlockFX(blockLerp > 0.0f);
}

void VPObject::AddVacuumRequester(Ref<Component> requester) {
  ExtensionMethods::SafeAdd(vacRequesters, requester);
  SetNeedsVacuumFX(true);
}

void VPObject::RemoveVacuumRequester(Ref<Component> requester) {
  std::erase(vacRequesters, requester);
  // With two requesters listed, the effect outlasts the first to leave and ends with the second.
  if (vacRequesters.empty()) SetNeedsVacuumFX(false);
}

// Only writes the values. They show while the renderers are in the group, which
// `AddVacuumRequester` asks for.
void VPObject::UpdateVacValues(Vec3 vacPosition, float shaderPower, float shaderRange,
                               float vacOverrideLerp) {
  MaterialGroup& group = *GetEntityMatGroup();
  group.SetVector(kVacuumPosition, vacPosition);
  group.SetFloat(kVacuumPower, shaderPower);
  group.SetFloat(kVacuumRange, shaderRange);
  group.SetFloat(kOverrideGlobalVac, vacOverrideLerp);
}

void VPObject::SetBurnedAmount(BurnStates burnState, float burnAmount) {
  // Comes first because the weight below reads `_needsBurnFX`. Burning at 0.5 gives 0.4; Normal
  // gives 0 whatever the amount.
  SetNeedsBurnFX(burnState == BurnStates::Burning);
  MaterialGroup& group = *GetEntityMatGroup();
  group.SetFloat("_OverrideVertexColorWeight", _needsBurnFX ? burnAmount * kFullBurnWeight : 0.0f);
  group.SetColor("_OverrideVertexColor", Color::Black());
}

void VPObject::OnHighlightEnter(IGrabber& grabber) {
  ExtensionMethods::SafeAdd(highlighters, grabber);
  UpdateHighlightMatGroup();
}

void VPObject::OnHighlightExit(IGrabber& grabber) {
  std::erase(highlighters, Ref<IGrabber>(grabber));
  UpdateHighlightMatGroup();
}

void VPObject::UpdateHighlightMatGroup() {
  const auto isPointedAtBy = [this](VPInput::Hand side) {
    return std::ranges::any_of(highlighters, [side](Ref<IGrabber> grabber) {
      // A grabber that is gone may still be listed, but counts for neither hand.
      return grabber && grabber->GetHandSide() == side;
    });
  };
  std::shared_ptr<MaterialGroup> group;
  if (isPointedAtBy(VPInput::Hand::left)) group = highlightLMatGroup;
  // Relies on the left hand having been tested first: a group already chosen means that both hands
  // point, so the dual one replaces it. When the left hand then leaves, the right group takes
  // over.
  if (isPointedAtBy(VPInput::Hand::right)) group = group ? highlightDMatGroup : highlightRMatGroup;
  // A second pointer on the same side changes nothing, so the renderers are left alone.
  if (group == currHighlightGroup) return;

  for (Ref<Renderer> renderer : highlightRenderers) {
    // Each renderer leaves the old group before it joins the new one. With no hand left, `group`
    // is null and it only leaves.
    if (renderer && currHighlightGroup) currHighlightGroup->RemoveRenderer(renderer);
    if (renderer && group) group->AddRenderer(renderer);
  }
  currHighlightGroup = group;
}

void VPObject::TakeBite(Vec3 localPosition) {
  SetNeedsLocalResetFX(true);
  // Kept in local space, so that the bite moves with the object.
  localBitePositions.push_back(localPosition);
  // The oldest goes first: after bites A, B and C, the list holds B and C.
  if (localBitePositions.size() > kMaxBites) localBitePositions.erase(localBitePositions.begin());
}

void VPObject::DetermineBitePositions(Vec4& bitePos1, Vec4& bitePos2, float deleteAmount) const {
  // Falls as the amount grows: with a diameter of 2, an amount of 0.5 gives 0.5 and an amount of 1
  // gives 0.25. It rises without bound as the amount nears 0.
  const float falloff = 1.0f / (outsideObjectDiam * deleteAmount * 2.0f);
  const auto bite = [&](size_t index) {
    if (index >= localBitePositions.size()) return Vec4(kNoBite, falloff);
    return Vec4(GetTransform()->TransformPoint(localBitePositions[index]), falloff);
  };
  bitePos1 = bite(0);
  bitePos2 = bite(1);
}

std::vector<Ref<Renderer>> VPObject::GetRenderers(int /*group*/) {
  const Ref<Transform> root = objectRenderRoot ? objectRenderRoot : GetTransform();
  // Searches the hierarchy instead of using `renderers`, so it does not depend on `DoCache` and
  // takes in inactive children too.
  return root->FindAllInChildren<Renderer>(Search::IncludeInactive);
}

std::vector<VPFeatureCombination> VPObject::GetFeatureCombinations(int /*group*/) {
  using enum VPShaderFeatures;
  auto all = ZoExtensions::GetAllCombinations<VPFeatureRequest>({{Outside, true}, {Reset, true}});
  // Asks only for combinations that hold the first entry, Outside switched off; those of Reset
  // without it belong to the set above.
  const auto inside = ZoExtensions::GetAllCombinations<VPFeatureRequest>(
      {{Outside, false}, {Reset, true}}, /*containingIndex=*/0);
  all.insert(all.end(), inside.begin(), inside.end());
  return all;
}

// Logs one line for each combination, with its features as bracketed pairs set apart by spaces.
void VPObject::TestShaderVarFeatureCombinations() {
  for (const VPFeatureCombination& combination : GetFeatureCombinations(0)) {
    std::string line;
    for (const auto& [feature, isOn] : combination) {
      line += fmt::format("({}, {}) ", feature, isOn ? "True" : "False");
    }
    line.pop_back();
    Log::Info("{}", line);
  }
}

}  // namespace vp
