#pragma once

#include "engine/physics/collider.h"

namespace vp {

class Mesh;

/// The triangles of a mesh, or their convex hull. Triangles are a surface: rays hit only their
/// front, and two concave meshes never touch. Make it convex on a dynamic body and as a trigger.
class MeshCollider final : public Collider {
 public:
  Ref<Mesh> GetMesh() const { return mesh; }
  /// Set it again after changing the mesh's vertices.
  void SetMesh(Ref<Mesh> newMesh);
  bool IsConvex() const { return convex; }
  void SetConvex(bool value);

 private:
  VP_DESCRIBED(MeshCollider);
  void Describe(Vec3 scale, physics::Geometry& geometry) const override;

  Ref<Mesh> mesh;
  bool convex = false;
};

}  // namespace vp
