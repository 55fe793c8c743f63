#pragma once

#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/render/shader_values.h"
#include "game/render/materials/vp_shader_features.h"

namespace vp {

class Material;
class Renderer;

/// What the material books keep by material. Every object whose looks change brings new entries,
/// so they come from the block pool.
template <class Value>
using MaterialMap =
    std::unordered_map<Ref<Material>, Value, std::hash<Ref<Material>>, std::equal_to<Ref<Material>>,
                       BlockPoolAllocator<std::pair<const Ref<Material>, Value>>>;

/// The room that a group's lists of renderers and materials are made with: what one object
/// brings, such as a hover drone's 13 renderers.
inline constexpr size_t kGroupListRoom = 16;

enum class BlendModes { Opaque, AlphaTest, AlphaBlend, AlphaDepthBlend, Glass, Additive, Overlay };
VP_ENUM(BlendModes, Opaque, AlphaTest, AlphaBlend, AlphaDepthBlend, Glass, Additive, Overlay);

struct MatGroupKey {
  /// A non-entity group's number, or for a combined group one bit for each such number.
  uint64_t GroupID = 0;
  /// -1 where no entity group is involved.
  int EntityID = 0;
  /// Which initialisation of the manager made it. Takes no part in equality.
  int64_t ManagerTimestamp = 0;

  bool operator==(const MatGroupKey& other) const {
    return GroupID == other.GroupID && EntityID == other.EntityID;
  }
  uint32_t GetHashCode() const { return uint32_t(GroupID ^ GroupID >> 32) ^ uint32_t(EntityID); }
};

/// Shows renderers with its own copies of their materials. A copy is made once for each base
/// material and serves every later use of the group, until a change of scenes finds it unused.
class MaterialGroupBase : public std::enable_shared_from_this<MaterialGroupBase> {
 public:
  MatGroupKey GroupKey;

  virtual ~MaterialGroupBase() = default;

  /// False for a group that no pool handed out, and once the manager has started afresh: take a new
  /// one then.
  bool IsValid() const;

  virtual const std::string& GetGroupName() const = 0;
  virtual bool ControlsProperty(PropertyId propID) const = 0;
  virtual VPShaderFeatures GetModifiedFeatures() const = 0;
  virtual VPShaderFeatures GetEnabledFeatures() const = 0;
  virtual VPShaderFeatures GetDisabledFeatures() const = 0;
  /// Whether it imposes a blend mode, and if so whether that is a transparent one.
  virtual bool ControlsTransparency(bool& transparent) const = 0;

  /// For the manager, once it has freed the copies that nothing shows.
  virtual void ForgetDestroyedCopies();

 protected:
  static void AddGroupRenderer(MaterialGroupBase& group, Ref<Renderer> renderer) {
    group.DoAddGroupRenderer(renderer);
  }
  static void RemoveGroupRenderer(MaterialGroupBase& group, Ref<Renderer> renderer) {
    group.DoRemoveGroupRenderer(renderer);
  }

  /// Puts the group's copies into the renderer's slots.
  virtual void DoAddGroupRenderer(Ref<Renderer> renderer);
  /// Puts the base materials back.
  virtual void DoRemoveGroupRenderer(Ref<Renderer> renderer);

  void RenameCopies();
  void ResetCopies();

  std::vector<Ref<Renderer>> groupRenderers;  // those that show its copies
  std::vector<Ref<Material>> groupMats;

 private:
  Ref<Material> GetOrMakeCopy(Ref<Material> base);
  void NameCopy(Material& copy, const Material& base) const;

  MaterialMap<Ref<Material>> globalToGroupMats;
};

/// A named set of renderers with overrides for their materials. Take one from
/// `VPMaterialManager::GetNewMaterialGroup` and give it back with `ReturnToPool`. It is always held
/// by `std::shared_ptr`, also when it is constructed directly.
///
/// A renderer may be in any number of groups, of which one may be an entity group. Where two of
/// them set one property, the last write wins.
class MaterialGroup final : public MaterialGroupBase {
 public:
  const std::type_info* OwnerType = nullptr;
  bool IsEntityGroup = false;

  /// Made with room for what one object brings, so that a group taken from a pool for the first
  /// time grows no list as it is used.
  MaterialGroup();

  /// Ignores an absent renderer, and one that is in the group already.
  void AddRenderer(Ref<Renderer> renderer);
  /// Also takes a renderer that has been destroyed.
  void RemoveRenderer(Ref<Renderer> renderer);
  bool ContainsRenderer(Ref<Renderer> renderer) const;
  int GetChildRendererCount() const { return static_cast<int>(childRenderers.size()); }
  /// Lets go of every renderer and override. The holder must not use the group afterwards.
  void ReturnToPool();

  /// Each puts the property under the group's control, out of reach of the shared setters.
  void SetFloat(PropertyId id, float value);
  void SetInt(PropertyId id, int value);
  void SetVector(PropertyId id, Vec4 value);
  void SetVector(PropertyId id, Vec3 value) { SetVector(id, Vec4(value)); }
  void SetTexture(PropertyId id, Ref<Texture> value);
  void SetColor(PropertyId id, Color value);
  void SetMatrix(PropertyId id, const Mat4& value);
  /// Adds to each base material's own colour.
  void SetColorAdditive(PropertyId id, Color value);

  int GetNControlledProps() const { return static_cast<int>(controlledProps.size()); }
  const std::vector<PropertyId>& GetControlledPropIDs() const { return controlledProps; }

  void SetShaderFeatures(VPShaderFeatures features, bool enable);
  /// A value that is no mode blends as `Opaque`.
  void SetBlendMode(BlendModes mode);
  void ClearBlendMode();
  /// Lasts until a copy's queue is next worked out for another reason.
  void SetRenderQueueOffset(int offset);

  const std::string& GetGroupName() const override { return name; }
  bool ControlsProperty(PropertyId propID) const override;
  VPShaderFeatures GetModifiedFeatures() const override { return modifiedFeatures; }
  VPShaderFeatures GetEnabledFeatures() const override { return enabledFeatures; }
  VPShaderFeatures GetDisabledFeatures() const override { return disabledFeatures; }
  bool ControlsTransparency(bool& transparent) const override;
  void ForgetDestroyedCopies() override;

 private:
  friend class CombinedMaterialGroup;
  friend class VPMaterialManager;

  void Initialize(std::string_view groupName, const std::type_info* ownerType);
  void DoAddGroupRenderer(Ref<Renderer> renderer) override;
  void OnChildMaterialsAdded(std::span<const Ref<Material>> materials);
  void OnChildMaterialsRemoved(std::span<const Ref<Material>> materials);
  void ApplyToMaterial(Material& material) const;
  void SetOverride(PropertyId id, const ShaderValue& value);
  void TakeControl(PropertyId id);
  void ForgetDestroyedRenderers();

  std::string name;
  ShaderValues overrideProps;
  ShaderValues colorAdditiveProps;
  std::vector<PropertyId> controlledProps;
  bool hasBlendModeSet = false;
  BlendModes activeBlendMode = BlendModes::Opaque;
  VPShaderFeatures enabledFeatures = VPShaderFeatures::None;
  VPShaderFeatures disabledFeatures = VPShaderFeatures::None;
  VPShaderFeatures modifiedFeatures = VPShaderFeatures::None;
  std::vector<Ref<Renderer>> childRenderers;
  /// What it writes to: its own copies, and those of the combined groups that it is a parent of.
  std::vector<Ref<Material>> childMats;
  int customQueueOffset = 0;
};

}  // namespace vp
