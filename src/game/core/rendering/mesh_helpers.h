#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace vp {
class LodGroup;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace vp

namespace vp::ZoExtensions {

/// A new child that draws `mesh`. The materials are shared, not copied.
Ref<SceneObject> CreateEmptyMeshObject(Transform& parent, Ref<Mesh> mesh,
                                       std::vector<Ref<Material>> materials, Ref<MeshRenderer>& mr,
                                       std::string name);
Ref<SceneObject> CreateEmptyMeshObject(Transform& parent, Ref<Mesh> mesh, Ref<Material> material,
                                       Ref<MeshRenderer>& mr, std::string name);

/// In the forms below, `materials` is one material or a vector of them.
template <class Materials>
Ref<SceneObject> CreateEmptyMeshObject(Transform& parent, Ref<Mesh> mesh, Materials materials,
                                       std::string name) {
  Ref<MeshRenderer> mr;
  return CreateEmptyMeshObject(parent, mesh, std::move(materials), mr, std::move(name));
}

template <class Materials>
Ref<SceneObject> CreateEmptyMeshObject(SceneObject& parent, Ref<Mesh> mesh, Materials materials,
                                       Ref<MeshRenderer>& mr, std::string name) {
  return CreateEmptyMeshObject(*parent.GetTransform(), mesh, std::move(materials), mr,
                               std::move(name));
}

template <class Materials>
Ref<SceneObject> CreateEmtpyMeshObject(SceneObject& parent, Ref<Mesh> mesh, Materials materials,
                                       std::string name) {
  return CreateEmptyMeshObject(*parent.GetTransform(), mesh, std::move(materials), std::move(name));
}

/// Centres the group on the vertices of its meshes. Its size becomes the SQUARE of their box's
/// diagonal, against which the levels' thresholds are tuned. Without vertices it stays as it is.
void QMRecalculateBounds(LodGroup& group);

}  // namespace vp::ZoExtensions
