/*
 * Turns a mesh into canvas geometry by finding where each vertex lies within the mesh's bounds and
 * placing it at the same share of the rectangle. MapToRect does this for the drawing and for
 * TransformVertex, and InverseTransformVertex runs the same steps backwards. Depth is dropped on
 * the way.
 */
#include "game/rooms/visuals/canvas_mesh.h"

#include "engine/render/mesh.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

/// Where the point lies in the area, 0..1 on each axis; 0 on an axis without extent.
Vec2 Normalize(Vec2 point, Vec2 min, Vec2 size) {
  return {size.x != 0.0f ? (point.x - min.x) / size.x : 0.0f,
          size.y != 0.0f ? (point.y - min.y) / size.y : 0.0f};
}

}  // namespace

VP_DESCRIBE(CanvasMesh, Graphic) {
  VP_FIELDS(Mesh, _useVertexColor, _cahcedMesh, _fixedScale, _useFixedScale);
}

void CanvasMesh::FillMesh(MeshData& vertices) {
  if (!Mesh) return;
  const MeshData& source = Mesh->GetData();
  const bool hasUvs = source.uvs.size() >= source.positions.size();
  for (size_t i = 0; i < source.positions.size(); ++i) {
    const bool isTinted = _useVertexColor && i < source.colors.size();
    vertices.positions.push_back(MapToRect(source.positions[i]));
    vertices.colors.push_back(isTinted ? GetColor() * source.colors[i] : GetColor());
    vertices.uvs.push_back(hasUvs ? source.uvs[i] : Vec2::Zero());
  }
  // The triangles keep the source's own indices, so they fit only if the positions were empty on
  // entry.
  vertices.submeshes = {{Mesh->GetTriangles()}};
}

Vec3 CanvasMesh::MapToRect(Vec3 vertex) const {
  const Bounds& bounds = Mesh->GetBounds();
  const Vec2 share = Normalize(vertex.XY(), bounds.GetMin().XY(), bounds.GetSize().XY());
  return Vec3(GetRect().GetMin() + Scale(share, GetRect().GetSize()));
}

Vec3 CanvasMesh::TransformVertex(Vec3 vertex) const {
  return GetTransform()->TransformPoint(MapToRect(vertex));
}

// The mesh's depth cannot be recovered, so z comes back as 0. Mesh must be set.
Vec3 CanvasMesh::InverseTransformVertex(Vec3 worldPosition) const {
  const Vec2 local = GetTransform()->InverseTransformPoint(worldPosition).XY();
  const Vec2 share = Normalize(local, GetRect().GetMin(), GetRect().GetSize());
  const Bounds& bounds = Mesh->GetBounds();
  return Vec3(bounds.GetMin().XY() + Scale(share, bounds.GetSize().XY()));
}

}  // namespace vp
