#pragma once

#include "game/render/materials/material_group.h"

namespace vp {

/// Holds the copies that all renderers with one set of groups share. The manager takes one when the
/// set first occurs, and it goes back to its pool with its last renderer.
class CombinedMaterialGroup final : public MaterialGroupBase {
 public:
  using GroupSet = std::vector<std::shared_ptr<MaterialGroup>>;

  /// Made with room for the usual set of parents, their joined names and what one object brings,
  /// so that a group taken from the pool for the first time grows no list as it is used.
  CombinedMaterialGroup();

  void Initialize(const GroupSet& groups);
  /// In any order.
  bool Combines(const GroupSet& groups) const;

  const std::string& GetGroupName() const override { return name; }
  bool ControlsProperty(PropertyId propID) const override;
  VPShaderFeatures GetModifiedFeatures() const override;
  VPShaderFeatures GetEnabledFeatures() const override;
  VPShaderFeatures GetDisabledFeatures() const override;
  /// The first parent with a blend mode decides.
  bool ControlsTransparency(bool& transparent) const override;

 private:
  void DoAddGroupRenderer(Ref<Renderer> renderer) override;
  void DoRemoveGroupRenderer(Ref<Renderer> renderer) override;
  void ReturnToPool();
  VPShaderFeatures UniteParents(VPShaderFeatures (MaterialGroup::*getMask)() const) const;

  std::string name;
  GroupSet parentGroups;
};

}  // namespace vp
