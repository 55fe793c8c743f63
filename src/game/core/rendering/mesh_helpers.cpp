/*
 * Builds child objects that draw a mesh, and fits a level-of-detail group to the meshes of its
 * levels. The overload for one material wraps it in a vector and hands over to the other.
 */
#include "game/core/rendering/mesh_helpers.h"

#include "engine/render/lod_group.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/scene/hierarchy_helpers.h"

namespace vp::ZoExtensions {

Ref<SceneObject> CreateEmptyMeshObject(Transform& parent, Ref<Mesh> mesh,
                                       std::vector<Ref<Material>> materials, Ref<MeshRenderer>& mr,
                                       std::string name) {
  // `mr` is an output, and whatever it referred to before is replaced.
  mr = CreateEmptyScriptObject<MeshRenderer>(parent, std::move(name));
  mr->SetMesh(mesh);
  mr->SetMaterials(std::move(materials));
  return mr->GetSceneObject();
}

Ref<SceneObject> CreateEmptyMeshObject(Transform& parent, Ref<Mesh> mesh, Ref<Material> material,
                                       Ref<MeshRenderer>& mr, std::string name) {
  return CreateEmptyMeshObject(parent, mesh, std::vector{material}, mr, std::move(name));
}

void QMRecalculateBounds(LodGroup& group) {
  const Mat4 worldToGroup = group.GetTransform()->GetWorldToLocal();
  // The box starts inside out, so that the first vertex sets both corners.
  Vec3 low = Vec3::Splat(Math::kMaxFloat);
  Vec3 high = -low;
  for (const LodLevel& level : group.GetLevels()) {
    for (const Ref<Renderer> renderer : level.renderers) {
      const Ref<MeshRenderer> meshRenderer = renderer.As<MeshRenderer>();
      if (!meshRenderer || !meshRenderer->GetMesh()) continue;
      // Goes from the mesh's space through the world into the group's, since the centre is stored
      // in the group's local space.
      const Mat4 meshToGroup = worldToGroup * renderer->GetTransform()->GetLocalToWorld();
      for (const Vec3 vertex : meshRenderer->GetMesh()->GetPositions()) {
        const Vec3 point = meshToGroup.TransformPoint(vertex);
        low = Min(low, point);
        high = Max(high, point);
      }
    }
  }
  // Still inside out means that no vertex was seen.
  if (low.x > high.x) return;
  group.center = (low + high) / 2.0f;
  // A box of 3 by 4 by 0 gives 25, not 5.
  group.size = (high - low).LengthSquared();
}

}  // namespace vp::ZoExtensions
