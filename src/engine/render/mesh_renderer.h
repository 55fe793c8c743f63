#pragma once

#include "engine/render/renderer.h"

namespace vp {

/// Draws a mesh as it is.
class MeshRenderer : public Renderer {
 public:
  Ref<Mesh> GetMesh() const { return mesh; }
  Ref<Mesh> GetSourceMesh() const override { return mesh; }
  void SetMesh(Ref<Mesh> newMesh);

 protected:
  void RebuildMesh(const View& view) override;

 private:
  VP_DESCRIBED(MeshRenderer);

  Ref<Mesh> mesh;
};

/// Draws a mesh bent by blend shapes and then by bones.
class SkinnedMeshRenderer final : public Renderer {
 public:
  /// The weight at which a blend shape is fully applied.
  static constexpr float kFullWeight = 100.0f;

  SkinnedMeshRenderer() { rebuildsForEveryView = true; }

  Ref<Mesh> GetMesh() const { return mesh; }
  Ref<Mesh> GetSourceMesh() const override { return mesh; }
  void SetMesh(Ref<Mesh> newMesh);
  /// One for each bind pose of the mesh. A vertex of a missing bone stays where it is.
  void SetBones(std::vector<Ref<Transform>> newBones);

  /// 0 for a shape that was never set.
  float GetBlendShapeWeight(int index) const;
  /// Throws for a negative index.
  void SetBlendShapeWeight(int index, float weight);

  void WhenLoaded() override;
  void WhenFieldsChanged() override;

 private:
  VP_DESCRIBED(SkinnedMeshRenderer);

  void RebuildMesh(const View& view) override;
  /// Differs whenever the mesh, this object or a bone has changed.
  uint64_t GetPoseStamp() const;
  void Deform(const MeshData& rest, MeshData& posed);

  Ref<Mesh> mesh;
  std::vector<Ref<Transform>> bones;
  std::vector<float> blendShapeWeights;

  uint64_t builtPoseStamp = 0;
  std::vector<Mat4> boneMatrices;
};

}  // namespace vp
