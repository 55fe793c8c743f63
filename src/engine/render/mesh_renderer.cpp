/*
 * Gives the base renderer the mesh to draw. One renderer passes its mesh on untouched; the skinned
 * one writes a bent copy into the mesh from EditOwnMesh and leaves the shared geometry alone. That
 * copy is made anew only if the pose stamp differs from builtPoseStamp, so changes that the stamp
 * does not count, such as a blend weight or another list of bones, must set builtPoseStamp to 0.
 */
#include "engine/render/mesh_renderer.h"

#include <utility>

#include "engine/render/mesh.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

void AddWeighted(std::vector<Vec3>& values, const std::vector<Vec3>& offsets, float weight) {
  // A blend shape may come without normals, and a mesh too. Lists of unequal length are left as
  // they are, which also keeps the loop within both.
  if (offsets.size() != values.size()) return;
  for (size_t i = 0; i < values.size(); ++i) values[i] += offsets[i] * weight;
}

/// The identity for a vertex without weights.
Mat4 BlendBones(const BoneWeights& influence, const std::vector<Mat4>& boneMatrices) {
  Mat4 blend = Mat4::Zero();
  float total = 0.0f;
  for (size_t i = 0; i < influence.bones.size(); ++i) {
    const float weight = influence.weights[i];
    if (weight == 0.0f) continue;
    // Throws for a bone index that has no bind pose.
    const Mat4& bone = boneMatrices.at(influence.bones[i]);
    for (int column = 0; column < 4; ++column)
      blend.columns[column] += bone.columns[column] * weight;
    total += weight;
  }
  // The total only tells whether there was a weight. The sum is not divided by it, so the weights
  // of a vertex have to add up to 1.
  return total > 0.0f ? blend : Mat4();
}

}  // namespace

VP_DESCRIBE(MeshRenderer, Renderer) {
  VP_FIELDS(mesh);
  VP_OPERATIONS(SetMesh);
}

VP_DESCRIBE(SkinnedMeshRenderer, Renderer) {
  VP_FIELDS(mesh, bones, blendShapeWeights);
  VP_FIELD_AS("rootBone", boundsAnchor);
  VP_OPERATIONS(SetMesh, SetBlendShapeWeight);
}

void MeshRenderer::SetMesh(Ref<Mesh> newMesh) {
  mesh = newMesh;
  RequestRebuild();
}

void MeshRenderer::RebuildMesh(const View&) { SetDrawnMesh(mesh); }

void SkinnedMeshRenderer::SetMesh(Ref<Mesh> newMesh) {
  mesh = newMesh;
  WhenLoaded();
}

void SkinnedMeshRenderer::SetBones(std::vector<Ref<Transform>> newBones) {
  bones = std::move(newBones);
  WhenFieldsChanged();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && index < std::ssize(blendShapeWeights) ? blendShapeWeights[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  // A negative index passes this check and makes at() throw below. Index 3 on an empty list makes
  // four weights, the first three 0.
  if (index >= std::ssize(blendShapeWeights)) blendShapeWeights.resize(index + 1);
  if (std::exchange(blendShapeWeights.at(index), weight) != weight) builtPoseStamp = 0;
}

// An animation can only write a weight that exists.
void SkinnedMeshRenderer::WhenLoaded() {
  const size_t shapeCount = mesh ? mesh->GetData().blendShapes.size() : 0;
  // Grows only: weights beyond the shapes of a smaller mesh stay, and Deform does not read them.
  if (blendShapeWeights.size() < shapeCount) blendShapeWeights.resize(shapeCount);
  builtPoseStamp = 0;
}

void SkinnedMeshRenderer::WhenFieldsChanged() {
  Renderer::WhenFieldsChanged();
  builtPoseStamp = 0;
}

void SkinnedMeshRenderer::RebuildMesh(const View&) {
  const bool hasBones = mesh && !bones.empty() && !mesh->GetData().boneWeights.empty();
  if (!mesh || (!hasBones && mesh->GetData().blendShapes.empty())) {
    // The own mesh is no longer the one drawn, so the next pose has to be built even if its stamp
    // is the old one.
    builtPoseStamp = 0;
    SetDrawnMesh(mesh);
    return;
  }
  // Blend shapes act in the mesh's own space, so without bones no transform matters.
  const uint64_t stamp = hasBones ? GetPoseStamp() : mesh->GetVersion();
  if (std::exchange(builtPoseStamp, stamp) != stamp) Deform(mesh->GetData(), EditOwnMesh());
}

uint64_t SkinnedMeshRenderer::GetPoseStamp() const {
  uint64_t stamp = uint64_t{mesh->GetVersion()} + GetTransform()->GetVersion();
  for (const Ref<Transform>& bone : bones) stamp += bone ? bone->GetVersion() : 0;
  return stamp;
}

void SkinnedMeshRenderer::Deform(const MeshData& rest, MeshData& posed) {
  // Starting from the rest pose each time keeps the deformations from adding up.
  posed.positions = rest.positions;
  posed.normals = rest.normals;
  posed.uvs = rest.uvs;
  posed.extras = rest.extras;
  posed.colors = rest.colors;
  posed.submeshes = rest.submeshes;

  for (int i = 0; i < std::ssize(rest.blendShapes); ++i) {
    const float weight = GetBlendShapeWeight(i) / kFullWeight;
    if (weight == 0.0f) continue;
    AddWeighted(posed.positions, rest.blendShapes[i].positions, weight);
    AddWeighted(posed.normals, rest.blendShapes[i].normals, weight);
  }
  // Bones need one set of weights for each vertex; otherwise the blend shapes alone apply.
  if (bones.empty() || rest.boneWeights.size() != rest.positions.size()) return;

  const Mat4 worldToLocal = GetTransform()->GetWorldToLocal();
  boneMatrices.assign(rest.bindPoses.size(), Mat4());
  for (size_t i = 0; i < Math::Min(bones.size(), boneMatrices.size()); ++i) {
    // Read from right to left: mesh to bone at rest, bone to world as it is now, world to this
    // object. A missing bone keeps the identity.
    if (bones[i]) boneMatrices[i] = worldToLocal * bones[i]->GetLocalToWorld() * rest.bindPoses[i];
  }
  const bool hasNormals = posed.normals.size() == posed.positions.size();
  for (size_t i = 0; i < posed.positions.size(); ++i) {
    const Mat4 skin = BlendBones(rest.boneWeights[i], boneMatrices);
    posed.positions[i] = skin.TransformPoint(posed.positions[i]);
    // A blend of several rotations shortens a normal.
    if (hasNormals) posed.normals[i] = skin.TransformVector(posed.normals[i]).Normalized();
  }
}

}  // namespace vp
