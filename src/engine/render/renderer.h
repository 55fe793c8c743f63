#pragma once

#include <optional>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/render/shader_values.h"
#include "engine/scene/component.h"

namespace vp {

class Material;
class Mesh;
struct MeshData;
struct View;

/// Draws a mesh while it is active and enabled: material slot n draws submesh n, slots past the
/// last submesh draw that one again, and an empty slot draws nothing. A subclass that overrides
/// `WhenEnabled`, `WhenDisabled`, `WhenDestroyed` or `WhenLayerChanged` calls this class's too.
class Renderer : public Component {
 public:
  bool castsShadows = true;
  /// Hides it and leaves `IsEnabled` alone.
  bool isForcedOff = false;
  /// Its shader moves the mesh's vertices, as a rope's bends a tube along its points, so that its
  /// mesh does not tell where the screen shows it: a look at what the screen shows passes it by.
  bool isShapedByShader = false;
  /// It marks where an aim meets a surface, as a tool's laser spot does: under the dot it shows
  /// what it lies on, which it hides from no look at what the screen shows.
  bool marksTheAim = false;
  /// Among transparent draws of one queue, and on the screen, a higher order goes on top.
  int sortingOrder = 0;

  /// The materials are shared with whoever else uses them.
  const std::vector<Ref<Material>>& GetMaterials() const { return materials; }
  void SetMaterials(std::vector<Ref<Material>> slots) { materials = std::move(slots); }
  /// Empty past the last slot.
  Ref<Material> GetMaterial(int slot = 0) const;
  /// Adds empty slots up to that one.
  void SetMaterial(Ref<Material> material, int slot = 0);

  /// Values for this renderer alone, which go before those of its materials.
  ShaderValues& GetOverrides() { return overrides; }
  const ShaderValues& GetOverrides() const { return overrides; }

  /// In the scene's coordinates: before any space transform.
  virtual Bounds GetBounds();
  /// Those that were set, or else the mesh's.
  Bounds GetLocalBounds();
  void SetLocalBounds(const Bounds& bounds);
  void ResetLocalBounds();

  /// Whether it is shown and within the view of an enabled camera. Needs no screen.
  bool IsVisible();
  /// The space that its first material puts it in; 0 for a kind of renderer that joins none.
  int GetSpaceIndex() const;

  /// The mesh as it would be drawn now. May be empty.
  Ref<Mesh> GetDrawnMesh();
  /// The mesh that it draws from, before any bending or building; empty for a kind of renderer that
  /// builds its own.
  virtual Ref<Mesh> GetSourceMesh() const { return nullptr; }

  void WhenFieldsChanged() override;

 protected:
  /// What the mesh's positions are relative to.
  enum class Placement : uint8_t {
    InSpace,  ///< Its transform, and then the space transform of each material.
    Local,    ///< Its transform.
    World,    ///< Nothing.
    /// Its transform, in pixels from the screen's bottom left. Drawn once, after all cameras, by
    /// `sortingOrder` and without depth.
    Screen,
  };

  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;
  void WhenLayerChanged() override;

  /// Fills `EditOwnMesh()` just before drawing, or before its bounds are read: once after each
  /// `RequestRebuild`, and for every view while `rebuildsForEveryView` is set. With local bounds
  /// set, it waits until they are in view.
  virtual void RebuildMesh(const View& /*view*/) {}
  void RequestRebuild() { needsRebuild = true; }
  /// Makes a mesh that dies with this renderer the one to draw, and calls `Mesh::Edit` on it.
  MeshData& EditOwnMesh();
  void SetDrawnMesh(Ref<Mesh> newMesh);

  Placement placement = Placement::InSpace;
  bool rebuildsForEveryView = false;
  /// Draws the slots that are empty, and the first submesh when there is no slot.
  Ref<Material> fallbackMaterial;
  /// What the local bounds that were set are relative to, in place of its own transform.
  Ref<Transform> boundsAnchor;

 private:
  VP_DESCRIBED(Renderer);
  friend class DrawList;
  friend class LodGroup;

  void RebuildFor(const View& view);
  /// Of the mesh as it stands.
  const Bounds& GetCachedBounds();

  bool needsRebuild = true;
  bool isHiddenByLod = false;
  int listIndex = -1;
  uint32_t layerBit = 0;
  uint32_t boundsTransformVersion = 0;
  uint32_t boundsMeshVersion = 0;
  Ref<Mesh> drawnMesh;
  std::vector<Ref<Material>> materials;
  Bounds worldBounds;
  std::optional<Bounds> localBounds;
  Ref<Mesh> ownMesh;
  ShaderValues overrides;
};

}  // namespace vp
