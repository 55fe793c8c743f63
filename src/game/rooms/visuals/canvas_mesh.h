#pragma once

#include "engine/ui/graphic.h"

namespace vp {

/// Draws any mesh flat, stretched so that its bounds fill the rectangle.
class CanvasMesh final : public Graphic {
 public:
  /// The fields by whose names the editing tools find their settings.
  static constexpr std::string_view FIXED_SCALE_PROP = "_fixedScale";
  static constexpr std::string_view USE_FIXED_SCALE_PROP = "_useFixedScale";

  /// Call `MarkDirty` after changing it.
  Ref<vp::Mesh> Mesh;

  /// From the mesh's coordinates to the world, and back.
  Vec3 TransformVertex(Vec3 vertex) const;
  Vec3 InverseTransformVertex(Vec3 worldPosition) const;

 private:
  VP_DESCRIBED(CanvasMesh);

  void FillMesh(MeshData& vertices) override;
  Vec3 MapToRect(Vec3 vertex) const;

  bool _useVertexColor = true;
  Ref<vp::Mesh> _cahcedMesh;
  float _fixedScale = 500.0f;
  bool _useFixedScale = true;
};

}  // namespace vp
