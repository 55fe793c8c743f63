/*
 * Hands the scaled vertices and triangles of a mesh to the physics geometry, as a surface or as a
 * convex hull; on an early return the geometry's kind is left as it was.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/physics/internal/geometry.h"
#include "engine/render/mesh.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(MeshCollider, Collider) { VP_FIELDS(mesh, convex); }

void MeshCollider::SetMesh(Ref<Mesh> newMesh) {
  mesh = newMesh;
  MarkReshaped();
}

void MeshCollider::SetConvex(bool value) {
  convex = value;
  MarkReshaped();
}

void MeshCollider::Describe(Vec3 scale, physics::Geometry& geometry) const {
  if (!mesh) return;
  if (!mesh->GetData().HasValidIndices()) {
    return Log::Error("{}: a triangle of its mesh names a missing vertex", GetLabel());
  }
  for (Vec3 position : mesh->GetPositions()) geometry.vertices.push_back(Scale(position, scale));

  const std::vector<int> indices = mesh->GetTriangles();
  // An odd number of negative scales turns triangles inside out. Swapping two corners, so that 0,
  // 1, 2 becomes 0, 2, 1, keeps their fronts outward.
  const bool isMirrored = scale.x * scale.y * scale.z < 0.0f;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i];
    const int b = indices[i + (isMirrored ? 2 : 1)];
    const int c = indices[i + (isMirrored ? 1 : 2)];
    const std::vector<Vec3>& at = geometry.vertices;
    // A triangle without area has no normal. Its vertices stay, so the other indices remain right.
    const bool hasArea = Cross(at[b] - at[a], at[c] - at[a]).LengthSquared() > 0.0f;
    if (hasArea) geometry.indices.insert(geometry.indices.end(), {a, b, c});
  }
  if (geometry.indices.empty()) return;
  geometry.kind = convex ? physics::Geometry::Kind::Hull : physics::Geometry::Kind::Triangles;
}

}  // namespace vp
