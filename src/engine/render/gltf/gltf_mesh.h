#pragma once

#include "engine/render/gltf/gltf_file.h"
#include "engine/render/mesh.h"

namespace vp::gltf {

/// One submesh for each primitive, and no bind poses. Throws when the mesh is inconsistent.
MeshData ReadMesh(const File& file, const tinygltf::Mesh& mesh);

/// Gives the mesh the skin's bind poses. Throws when a vertex names a joint that the skin lacks.
void BindSkin(const File& file, const tinygltf::Skin& skin, MeshData& data);

}  // namespace vp::gltf
