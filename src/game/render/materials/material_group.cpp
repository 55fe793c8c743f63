/*
 * Shows renderers with per-group copies of their materials and keeps those copies up to date with
 * the group's overrides. Adding or removing a renderer asks the registry which group now controls
 * it, takes it out of the old one, which restores the base materials, and hands it to the new one,
 * which puts in its copies. A setter both stores its value and writes it to the copies listed in
 * `childMats`; copies that join later get the stored values through `ApplyToMaterial`. Copies
 * outlive a use of the group, so returning to the pool has to bring them back to their base state.
 */
#include "game/render/materials/material_group.h"

#include <algorithm>
#include <iterator>

#include "engine/base/immortal.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/render/materials/material_registry.h"
#include "game/render/materials/vp_material_manager.h"

namespace vp {
namespace {

const PropertyId srcBlendKey("_SrcBlend");
const PropertyId dstBlendKey("_DstBlend");
const PropertyId zWriteKey("_ZWrite");
const PropertyId zTestKey("_ZTest");
const PropertyId premultiplyKey("_Premultiply");
constexpr std::string_view kRenderTypeTag = "RenderType";

// An empty `renderType` marks the opaque state, and `SetBlendMode` relies on that.
struct BlendState {
  int source;
  int destination;
  int depthWrite;
  int depthTest;
  float premultiply;
  std::string_view renderType;
};

BlendState GetBlendState(BlendModes mode) {
  using namespace BlendFactor;
  using namespace DepthTest;
  switch (mode) {
    case BlendModes::AlphaTest:
      return {kOne, kZero, 1, kLessOrEqual, 0.0f, "TransparentCutout"};
    case BlendModes::AlphaBlend:
      return {kSourceAlpha, kOneMinusSourceAlpha, 0, kLessOrEqual, 0.0f, "Transparent"};
    case BlendModes::AlphaDepthBlend:
      return {kSourceAlpha, kOneMinusSourceAlpha, 1, kLessOrEqual, 0.0f, "Transparent"};
    case BlendModes::Glass:
      return {kOne, kOneMinusSourceAlpha, 0, kLessOrEqual, 1.0f, "Transparent"};
    case BlendModes::Additive:
      return {kOne, kOne, 0, kLessOrEqual, 1.0f, "Transparent"};
    case BlendModes::Overlay:
      return {kOne, kZero, 0, kAlways, 0.0f, "Transparent"};
    // Takes in `Opaque` as well as values outside the enumeration.
    default:
      return {kOne, kZero, 1, kLessOrEqual, 0.0f, ""};
  }
}

template <class T>
bool Holds(const std::vector<T>& list, const T& item) {
  return std::ranges::find(list, item) != list.end();
}

/// A texture keeps the scale and the offset that the material has for it.
void WriteOverride(Material& material, PropertyId id, const ShaderValue& value) {
  if (const auto* binding = std::get_if<TextureBinding>(&value)) {
    material.SetTexture(id, binding->texture);
  } else {
    material.SetValue(id, value);
  }
}

void WriteAdditiveColor(Material& copy, PropertyId id, Color added) {
  // Starts from the base colour and not from the copy's, so repeated calls do not add up: a base
  // channel of 0.2 with 0.3 added gives 0.5 every time.
  const Ref<Material> base = VPMaterialManager::GetBaseMaterial(copy);
  copy.SetColor(id, base ? added + base->GetColor(id) : added);
}

}  // namespace

bool MaterialGroupBase::IsValid() const {
  const MaterialRegistry& registry = Immortal<MaterialRegistry>();
  // A group stamped by an earlier initialisation fails here although its object still exists.
  return registry.initialized && GroupKey.ManagerTimestamp == registry.timeInitialized;
}

void MaterialGroupBase::DoAddGroupRenderer(Ref<Renderer> renderer) {
  groupRenderers.push_back(renderer);
  if (!renderer) return;
  for (int slot = 0; slot < std::ssize(renderer->GetMaterials()); ++slot) {
    // The slot has to show its base material by now, which is why `AddRenderer` first takes the
    // renderer out of its previous group. Otherwise that group's copy would become a key in this
    // group's map and be copied in turn. Empty slots stay empty.
    if (const Ref<Material> base = renderer->GetMaterial(slot)) {
      renderer->SetMaterial(GetOrMakeCopy(base), slot);
    }
  }
}

void MaterialGroupBase::DoRemoveGroupRenderer(Ref<Renderer> renderer) {
  // Done before the check below, so that a destroyed renderer leaves the list too.
  std::erase(groupRenderers, renderer);
  if (!renderer) return;
  for (int slot = 0; slot < std::ssize(renderer->GetMaterials()); ++slot) {
    const Ref<Material> shown = renderer->GetMaterial(slot);
    if (!shown) continue;
    const Ref<Material> base = VPMaterialManager::GetBaseMaterial(shown);
    // Equality means that the slot holds no known copy. The material is reported and then stays
    // where it is, since setting `base` puts the same one back.
    if (base == shown) {
      Log::Warning(
          "Couldn't find corresponding static material for {}. This may be due to a script "
          "manually assigning a new shared material directly to renderer {}.",
          shown->GetName(), renderer->GetName());
    }
    renderer->SetMaterial(base, slot);
  }
}

Ref<Material> MaterialGroupBase::GetOrMakeCopy(Ref<Material> base) {
  // The lookup inserts an empty entry for a new base, and the reference lets the code below fill
  // it in place. An entry whose copy has been destroyed also counts as empty and gets a new copy.
  Ref<Material>& copy = globalToGroupMats[base];
  if (!copy) {
    MaterialRegistry& registry = MaterialRegistry::Get();
    copy = registry.MakeCopy(base);
    NameCopy(*copy, *base);
    // Records which group the copy belongs to, for lookups that start from a material.
    registry.matsToGroups[copy] = shared_from_this();
    groupMats.push_back(copy);
  }
  return copy;
}

void MaterialGroupBase::NameCopy(Material& copy, const Material& base) const {
  MaterialRegistry& registry = MaterialRegistry::Get();
  std::string name = registry.TakeSpareName();
  // A base named "Steel" in a group named "Glow" gives "Steel (Glow)". The text is built in a
  // string borrowed from the registry, which goes back if the copy already has that name and
  // otherwise moves into the copy.
  fmt::format_to(std::back_inserter(name), "{} ({})", base.GetName(), GetGroupName());
  if (name == copy.GetName()) {
    registry.LeaveSpareName(std::move(name));
  } else {
    copy.SetName(std::move(name));
  }
}

void MaterialGroupBase::RenameCopies() {
  for (const auto& [base, copy] : globalToGroupMats) {
    if (base && copy) NameCopy(*copy, *base);
  }
}

void MaterialGroupBase::ResetCopies() {
  for (const auto& [base, copy] : globalToGroupMats) {
    if (base && copy) copy->CopyPropertiesFrom(*base);
  }
}

void MaterialGroupBase::ForgetDestroyedCopies() {
  std::erase(groupMats, nullptr);
  // Goes by the copy alone: an entry whose base is gone stays while its copy lives, which is why
  // the loops above check both.
  std::erase_if(globalToGroupMats, [](const auto& entry) { return !entry.second; });
}

void MaterialGroup::ForgetDestroyedCopies() {
  MaterialGroupBase::ForgetDestroyedCopies();
  // This list also holds copies owned by combined groups, which the base class does not see.
  std::erase(childMats, nullptr);
}

MaterialGroup::MaterialGroup() {
  constexpr size_t kUsualRoom = 8;
  // For the name that each use of a pooled group gives it, such as an object's name and a kind.
  constexpr size_t kNameRoom = 64;
  name.reserve(kNameRoom);
  for (auto* renderers : {&childRenderers, &groupRenderers}) renderers->reserve(kGroupListRoom);
  for (auto* materials : {&childMats, &groupMats}) materials->reserve(kGroupListRoom);
  controlledProps.reserve(kUsualRoom);
  for (ShaderValues* values : {&overrideProps, &colorAdditiveProps})
    values->ReserveValues(kUsualRoom);
}

void MaterialGroup::Initialize(std::string_view groupName, const std::type_info* ownerType) {
  name = groupName;
  OwnerType = ownerType;
  // A pooled group brings its old copies along, named after its previous use.
  RenameCopies();
}

bool MaterialGroup::ContainsRenderer(Ref<Renderer> renderer) const {
  return Holds(childRenderers, renderer);
}

void MaterialGroup::AddRenderer(Ref<Renderer> renderer) {
  if (!renderer || ContainsRenderer(renderer)) return;
  const auto self = std::static_pointer_cast<MaterialGroup>(shared_from_this());
  // Read before the registry hears of the change, since afterwards the same question can give a
  // different group. The shared pointer also keeps the old group alive until the renderer has left
  // it.
  const auto previous = VPMaterialManager::GetControllingMaterialGroupForRenderer(renderer);
  if (!MaterialRegistry::Get().OnRendererAddedToGroup(renderer, self)) return;
  childRenderers.push_back(renderer);
  // Removal restores the base materials, from which the new controlling group then makes its
  // copies. That group may be this one or a combined one.
  if (previous) RemoveGroupRenderer(*previous, renderer);
  AddGroupRenderer(*VPMaterialManager::GetControllingMaterialGroupForRenderer(renderer), renderer);
}

void MaterialGroup::RemoveRenderer(Ref<Renderer> renderer) {
  if (std::erase(childRenderers, renderer) == 0) return;
  const auto self = std::static_pointer_cast<MaterialGroup>(shared_from_this());
  if (const auto previous = VPMaterialManager::GetControllingMaterialGroupForRenderer(renderer)) {
    // Has to happen while the registry still names the old controlling group; the next lookup may
    // give another.
    RemoveGroupRenderer(*previous, renderer);
  }
  MaterialRegistry::Get().OnRendererRemovedFromGroup(renderer, self);
  // A renderer in groups A and B that leaves A is still controlled through B, so it goes straight
  // on to that group's copies. With no group left, it keeps the base materials.
  if (const auto next = VPMaterialManager::GetControllingMaterialGroupForRenderer(renderer)) {
    AddGroupRenderer(*next, renderer);
  }
}

void MaterialGroup::ForgetDestroyedRenderers() {
  // Loops over a copy of the list, because `RemoveRenderer` erases from the original.
  for (Ref<Renderer> renderer : std::vector(childRenderers)) {
    if (!renderer) RemoveRenderer(renderer);
  }
}

void MaterialGroup::ReturnToPool() {
  // Keeps the group alive while the registry's lists let go of it.
  const auto self = std::static_pointer_cast<MaterialGroup>(shared_from_this());
  while (!childRenderers.empty()) RemoveRenderer(childRenderers.front());

  overrideProps.ClearValues();
  colorAdditiveProps.ClearValues();
  childMats.clear();
  controlledProps.clear();
  customQueueOffset = 0;
  // The list of copies is already empty, so this only drops the flag and the stored blend values;
  // `ResetCopies` below restores the materials themselves.
  ClearBlendMode();
  enabledFeatures = disabledFeatures = modifiedFeatures = VPShaderFeatures::None;
  // Only now, so that the queues owe nothing to the features and the blend mode of this use.
  ResetCopies();
  for (Ref<Material> copy : groupMats) VPMaterialManager::UpdateMaterialRenderQueue(copy, 0);

  // A group that is not out on loan joins no pool, or two holders would come to share it.
  MaterialRegistry& registry = MaterialRegistry::Get();
  if (std::erase(registry.allActiveMatGroups, self) == 0) return;
  // Otherwise a later request could still find this group here while it lies in the pool or serves
  // another holder.
  std::erase_if(registry.globalFeatureGroupsByRequest,
                [&](const auto& entry) { return entry.second == self; });
  if (IsEntityGroup) {
    registry.entityPool.push_back(self);
  } else {
    registry.groupPool.push_front(self);
  }
}

void MaterialGroup::DoAddGroupRenderer(Ref<Renderer> renderer) {
  MaterialGroupBase::DoAddGroupRenderer(renderer);
  OnChildMaterialsAdded(groupMats);
}

void MaterialGroup::OnChildMaterialsAdded(std::span<const Ref<Material>> materials) {
  for (Ref<Material> material : materials) {
    // Callers pass their full list each time, so only new copies are set up. A second renderer
    // with the same materials causes no further writes.
    if (!material || Holds(childMats, material)) continue;
    childMats.push_back(material);
    ApplyToMaterial(*material);
  }
}

void MaterialGroup::OnChildMaterialsRemoved(std::span<const Ref<Material>> materials) {
  for (Ref<Material> material : materials) std::erase(childMats, material);
}

// Brings a copy that joins late up to the group's present state. Additive colours come after the
// overrides and so win where both name one property. The order of the two keyword calls does not
// matter, because `SetShaderFeatures` keeps a feature out of one mask when it is in the other.
void MaterialGroup::ApplyToMaterial(Material& material) const {
  for (const auto& [id, value] : overrideProps.GetValues()) WriteOverride(material, id, value);
  for (const auto& entry : colorAdditiveProps.GetValues()) {
    WriteAdditiveColor(material, entry.id, colorAdditiveProps.GetColor(entry.id));
  }
  SetFeatureKeywords(material, enabledFeatures, true);
  SetFeatureKeywords(material, disabledFeatures, false);
  if (modifiedFeatures != VPShaderFeatures::None && hasBlendModeSet) {
    VPMaterialManager::UpdateMaterialRenderQueue(material, customQueueOffset);
  }
}

bool MaterialGroup::ControlsProperty(PropertyId propID) const {
  return Holds(controlledProps, propID);
}

void MaterialGroup::TakeControl(PropertyId id) {
  if (!ControlsProperty(id)) controlledProps.push_back(id);
}

void MaterialGroup::SetOverride(PropertyId id, const ShaderValue& value) {
  TakeControl(id);
  // Stored for copies that join later, and written below to those already there. Without the
  // first, a renderer added after the call would miss the value.
  overrideProps.SetValue(id, value);
  for (Ref<Material> copy : childMats) {
    if (copy) WriteOverride(*copy, id, value);
  }
}

void MaterialGroup::SetFloat(PropertyId id, float value) { SetOverride(id, value); }
void MaterialGroup::SetInt(PropertyId id, int value) { SetOverride(id, value); }
void MaterialGroup::SetVector(PropertyId id, Vec4 value) { SetOverride(id, value); }
void MaterialGroup::SetColor(PropertyId id, Color value) { SetOverride(id, value.ToVec4()); }
void MaterialGroup::SetMatrix(PropertyId id, const Mat4& value) { SetOverride(id, value); }

void MaterialGroup::SetTexture(PropertyId id, Ref<Texture> value) {
  // Only the texture is filled in; `WriteOverride` passes nothing else of the binding to the
  // material.
  TextureBinding binding;
  binding.texture = value;
  SetOverride(id, binding);
}

void MaterialGroup::SetColorAdditive(PropertyId id, Color value) {
  colorAdditiveProps.SetColor(id, value);
  for (Ref<Material> copy : childMats) {
    if (copy) WriteAdditiveColor(*copy, id, value);
  }
}

void MaterialGroup::SetShaderFeatures(VPShaderFeatures features, bool enable) {
  // A feature moves from one mask to the other and stays marked as modified. Enabling bits 011 and
  // then disabling 001 leaves 010 enabled, 001 disabled and 011 modified.
  modifiedFeatures |= features;
  (enable ? enabledFeatures : disabledFeatures) |= features;
  (enable ? disabledFeatures : enabledFeatures) &= ~features;
  for (Ref<Material> copy : childMats) {
    if (!copy) continue;
    SetFeatureKeywords(*copy, features, enable);
    // The zero offset replaces any custom one that the copies had.
    VPMaterialManager::UpdateMaterialRenderQueue(copy, 0);
  }
}

bool MaterialGroup::ControlsTransparency(bool& transparent) const {
  // Without a blend mode this gives false, so callers have to look at the return value to tell
  // "opaque" from "no say".
  transparent = hasBlendModeSet && activeBlendMode != BlendModes::Opaque;
  return hasBlendModeSet;
}

void MaterialGroup::SetBlendMode(BlendModes mode) {
  const BlendState state = GetBlendState(mode);
  hasBlendModeSet = true;
  // A value that is no mode got the opaque state above and is recorded as `Opaque`, so that
  // `ControlsTransparency` does not take it for transparent.
  activeBlendMode = state.renderType.empty() ? BlendModes::Opaque : mode;
  // These go through the ordinary setters, so they come under the group's control and also reach
  // copies that join later.
  SetInt(srcBlendKey, state.source);
  SetInt(dstBlendKey, state.destination);
  SetInt(zWriteKey, state.depthWrite);
  SetInt(zTestKey, state.depthTest);
  SetFloat(premultiplyKey, state.premultiply);
  for (Ref<Material> copy : childMats) {
    if (!copy) continue;
    copy->SetOverrideTag(kRenderTypeTag, state.renderType);
    VPMaterialManager::UpdateMaterialRenderQueue(copy, 0);
  }
}

void MaterialGroup::ClearBlendMode() {
  hasBlendModeSet = false;
  const PropertyId keys[] = {srcBlendKey, dstBlendKey, zWriteKey, zTestKey, premultiplyKey};
  // Copies that join from now on no longer get the blend values; those already there are restored
  // below.
  for (PropertyId key : keys) overrideProps.RemoveValue(key);
  for (Ref<Material> copy : childMats) {
    const Ref<Material> base = VPMaterialManager::GetBaseMaterial(copy);
    // Without a distinct base there is nothing to restore from.
    if (!base || base == copy) continue;
    for (PropertyId key : keys) {
      if (const ShaderValue* value = base->FindValue(key)) {
        copy->SetValue(key, *value);
      } else {
        // The base does not set this value, so the copy must not keep the one from the blend mode
        // either.
        copy->RemoveValue(key);
      }
    }
    copy->SetOverrideTag(kRenderTypeTag, base->GetTag(kRenderTypeTag));
    copy->SetRenderQueue(base->GetRenderQueue());
  }
}

void MaterialGroup::SetRenderQueueOffset(int offset) {
  // Kept because `ApplyToMaterial` uses it for later copies when the group has both modified
  // features and a blend mode.
  customQueueOffset = offset;
  for (Ref<Material> copy : childMats) VPMaterialManager::UpdateMaterialRenderQueue(copy, offset);
}

}  // namespace vp
