#pragma once

#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/mat4.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class EnvironmentProperties;
class Light;
class LodGroup;
class MaterialGroup;
class Mesh;
class MeshRenderer;
class Renderer;
class VPCameraAccess;

/// Owns one space. What is in it stands still in the scene, at its *static coordinates*, and is
/// drawn through the motion root, on which the camera rig hangs while the player is inside. A
/// static point p is seen at `GetSpaceTransform(space)->TransformPoint(p)`.
class VPStaticInterior final : public Component {
 public:
  static constexpr LayerMask interiorLayers = LayerMask::Of({8, 19, 20, 21, 22, 23});
  static constexpr VPSpaces AllSpaces[] = {VPSpaces::World, VPSpaces::MechInterior};

  /// Those on the layer of fixed interior things travel with the motion root.
  std::vector<Ref<Light>> spaceLights;
  /// Props too: an object that starts inside does not join the space by itself.
  std::vector<Ref<Renderer>> spaceRenderers;
  std::vector<Ref<LodGroup>> spaceLODGroups;
  /// All that is below these at the set-up counts as listed above.
  std::vector<Ref<SceneObject>> contentRoots;
  bool Initialized = false;
  VPSpaces Space = VPSpaces::World;
  /// Renderers keep their own bounds, and the space counts as unscaled.
  bool InDebugMode = false;
  /// Carries the space through the world. Its object is active while this component is.
  Ref<Transform> MotionRoot;
  Ref<Transform> StaticRoot;

  /// Both are empty for a space that nothing owns, as the world usually is.
  static Ref<VPStaticInterior> GetSpaceInstance(VPSpaces space);
  static Ref<Transform> GetSpaceTransform(VPSpaces space);
  static float GetSpaceScale(VPSpaces space);
  /// By its layer.
  static VPSpaces GetSpaceFromTransform(Ref<Transform> t);

  /// The space that the player is in.
  static VPSpaces GetActiveSpace() { return activeSpace; }
  static Ref<VPStaticInterior> GetActiveSpaceInstance() { return activeSpaceInst; }
  /// Changes where the player's renderers and camera are seen; the body keeps its coordinates. With
  /// `keepCameraOffsets`, leaving a space moves the player root so that the view does not jump.
  static void SetPlayerSpace(VPSpaces space, bool keepCameraOffsets = true);

  static VPSpaces GetRendererSpace(Ref<Renderer> r);
  /// The world for a renderer whose bounds were never changed.
  static VPSpaces GetMeshFilterSpace(Ref<MeshRenderer> mf);
  static void SetRendererSpace(Ref<Renderer> r, VPSpaces space);
  /// Moves an object to another space, keeping where it is seen. Without a `rendererCache`, the
  /// renderers are all those below it.
  static void SwapTransformSpace(Transform& t, Ref<Transform> newParentT, VPSpaces fromSpace,
                                 VPSpaces toSpace, bool swapRenderers = true,
                                 std::span<const Ref<Renderer>> rendererCache = {});

  /// Giant bounds keep a renderer from ever being culled by the view. Answers whether it changed.
  static bool SetRendererBounds(Ref<Renderer> r, bool setToGiant, bool force = false);
  /// Sees through a giant copy.
  static Bounds GetOriginalMeshBounds(const Mesh& mesh);
  void ForceUpdateMeshFilterBounds(Ref<MeshRenderer> mf, bool setToGiant);

  /// False for any kind but mesh and skinned mesh renderers.
  bool AddRenderer(Ref<Renderer> r, bool setBounds = true);
  /// All below the root, inactive ones too.
  void AddRenderers(const Transform& root, bool setBounds = true);
  void AddRenderers(const SceneObject& root, bool setBounds = true);
  void AddRenderers(std::span<const Ref<Renderer>> renderers, bool setBounds = true);
  /// False for one that is not in this space.
  bool RemoveRenderer(Ref<Renderer> r, bool resetBounds = true);
  void RemoveRenderers(const Transform& root, bool resetBounds = true);
  void RemoveRenderers(const SceneObject& root, bool resetBounds = true);
  void RemoveRenderers(std::span<const Ref<Renderer>> renderers, bool resetBounds = true);

  /// Runs at the wake, unless the instance above did it first.
  void Initialize(Ref<VPStaticInterior> staticParent = nullptr);
  /// Nests this space in another, which must have a transform; the world undoes that.
  void SetParentSpace(VPSpaces space);
  /// Whether it, or anything above it, is tagged "EditorOnly".
  bool IsEditorOnly(const Component& component);

 private:
  VP_DESCRIBED(VPStaticInterior);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenStarted() override;
  void AfterFrame() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  static void ForgetDestroyedRenderers();
  static void ForgetDestroyedBounds();
  void SetUpLights();
  void PlaceSurrogate();
  void SetRenderingOffset(const Mat4& spaceToWorld);
  void OnMainCamChanged(VPCameraAccess& camAccess);
  void EnvPostProcess(EnvironmentProperties& insideProps) const;

  static inline VPSpaces activeSpace = VPSpaces::World;
  static inline Ref<VPStaticInterior> activeSpaceInst;

  VPSpaces parentSpace = VPSpaces::World;
  Ref<Transform> parentedSurrogateT;  // stands for a nested space, under its parent's transform
  std::unordered_set<Ref<Renderer>> addedRenderers;
  std::shared_ptr<MaterialGroup> matGroup;
  float dynamicScale = 1.0f;
  std::unordered_map<Ref<Transform>, bool> editorOnlyCache;
};

namespace StaticInteriorExtensions {

/// Swaps the mesh and keeps the giant bounds of a renderer that is in a space.
void SetBaseMesh(MeshRenderer& meshFilter, Ref<Mesh> mesh);
void SetFrustumCullingEnabled(Ref<Renderer> renderer, bool enabled);

}  // namespace StaticInteriorExtensions
}  // namespace vp
