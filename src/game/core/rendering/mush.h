#pragma once

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace vp {

/// A mesh of a fixed size that code fills in.
struct Mush {
  Ref<Mesh> mesh = Create<Mesh>();
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  /// `trisCount` counts indices.
  Mush(int vertexCount, int trisCount) : vertices(vertexCount), triangles(trisCount) {}

  void AssignTo(MeshRenderer& meshFilter) const { meshFilter.SetMesh(mesh); }

  /// The bounds follow the vertices, whatever the flag.
  void Upload(bool /*recalculateBounds*/ = true) const {
    mesh->Edit().positions = vertices;
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
  }
};

}  // namespace vp
