#pragma once

#include <vector>

#include "engine/math/mat4.h"
#include "engine/scene/component.h"

namespace vp {

class Mesh;
class MeshRenderer;

/// Gives a renderer a ring of inward-facing panels about the z axis when it starts.
class MeshTunnel final : public Component {
 public:
  /// A new mesh, which the caller must destroy. `center` and `forward` have no effect.
  static Ref<Mesh> CreateTunnelSection(Vec3 center, Vec3 forward, float radius, int faces);
  /// A new mesh of corridors on a grid, where 1 is solid and rows run along z. Floors and ceilings
  /// are submesh 0, walls submesh 1.
  static Ref<Mesh> FromData(const std::vector<std::vector<int>>& data);
  /// Appends a unit square that faces the matrix's +z.
  static void AddQuad(const Mat4& matrix, std::vector<Vec3>& vertices, std::vector<Vec2>& uvs,
                      std::vector<int>& triangles);

 private:
  VP_DESCRIBED(MeshTunnel);

  void WhenStarted() override;
  void WhenDestroyed() override;

  float _radius = 1.0f;
  int _faces = 12;
  Ref<MeshRenderer> _filter;

  Ref<Mesh> ring;
};

}  // namespace vp
