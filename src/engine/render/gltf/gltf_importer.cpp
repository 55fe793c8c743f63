/*
 * Imports .gltf and .glb files as a template object with its meshes, materials, textures and clips
 * as named parts. Import runs a ModelBuilder, which reads the file, makes the meshes, builds the
 * node tree of one scene, adds renderers to it and finally reads the animations. Materials and
 * textures are made when a renderer first needs them and are then shared. The builder keeps what
 * it has made in `made` until Build succeeds, so a failure cleans up and a placeholder takes the
 * model's place.
 */
#include <algorithm>
#include <filesystem>

#include "engine/animation/animation_clip.h"
#include "engine/content/content.h"
#include "engine/render/gltf/gltf_animation.h"
#include "engine/render/gltf/gltf_mesh.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"

namespace vp::gltf {
namespace {

// Bounds the recursion of BuildNode, so that a deep file cannot exhaust the stack.
constexpr int kMaxNodeDepth = 200;

/// A node's optional vector; `otherwise` unless it has exactly `size` numbers.
Vec4 ToVec4(const std::vector<double>& numbers, size_t size, Vec4 otherwise) {
  if (numbers.size() != size) return otherwise;
  // Components past `size` keep the value they have in `otherwise`.
  for (size_t i = 0; i < size; ++i) otherwise[static_cast<int>(i)] = static_cast<float>(numbers[i]);
  return otherwise;
}

void SetPose(Transform& transform, const tinygltf::Node& node) {
  Vec3 position = Mirror(ToVec4(node.translation, 3, {}).XYZ());
  const Vec4 q = MirrorRotation(ToVec4(node.rotation, 4, {0.0f, 0.0f, 0.0f, 1.0f}));
  Quat rotation(q.x, q.y, q.z, q.w);
  Vec3 scale = ToVec4(node.scale, 3, Vec4::One()).XYZ();
  // A matrix replaces the separate translation, rotation and scale. It is mirrored whole and then
  // split into the three.
  if (node.matrix.size() == 16) {
    const Mat4 matrix = MirrorMatrix(std::vector<float>(node.matrix.begin(), node.matrix.end()));
    position = matrix.GetPosition();
    rotation = matrix.GetRotation();
    scale = matrix.GetScale();
  }
  // Checked before the transform is touched, as a matrix can yield bad values even from finite
  // numbers.
  if (!position.IsFinite() || !rotation.IsFinite() || !scale.IsFinite()) {
    Fail("the pose of the node \"{}\" is not finite", node.name);
  }
  transform.SetLocalPose(position, rotation);
  transform.SetLocalScale(scale);
}

// Sets nothing for other modes, so an opaque material keeps the defaults of its shader.
void SetAlphaMode(Material& material, const tinygltf::Material& source) {
  if (source.alphaMode == "MASK") {
    material.SetFloat("_AlphaClip", static_cast<float>(source.alphaCutoff));
    material.SetOverrideTag("RenderType", "TransparentCutout");
    material.SetRenderQueue(RenderQueue::kCutout);
  } else if (source.alphaMode == "BLEND") {
    // With an alpha of 0.25, a quarter of the surface's colour is added to three quarters of what
    // lies behind. Depth is not written, so that the surface does not hide things drawn after it.
    material.SetInt("_SrcBlend", BlendFactor::kSourceAlpha);
    material.SetInt("_DstBlend", BlendFactor::kOneMinusSourceAlpha);
    material.SetInt("_ZWrite", 0);
    material.SetOverrideTag("RenderType", "Transparent");
    material.SetRenderQueue(RenderQueue::kTransparent);
  }
}

/// Turns a file into a template and its parts. What it made dies with it unless `Build` finishes.
class ModelBuilder {
 public:
  explicit ModelBuilder(const std::string& path) : file(path), model(file.model) {}
  // After a successful Build the list is empty and nothing is destroyed.
  ~ModelBuilder() {
    for (Ref<Object> object : made) DestroyImmediately(object);
  }

  Content::Imported Build(std::string name);

 private:
  /// A new asset that "file#<prefix><name>" names; its index stands in for an empty name.
  template <class T, class... Args>
  Ref<T> AddPart(std::string_view prefix, const std::string& name, size_t index, Args&&... args) {
    const Ref<T> part = Create<T>(std::forward<Args>(args)...);
    // Recorded at once, so that the part is destroyed if a later step throws. The arguments are
    // evaluated before the call, so a mesh or image that fails to decode leaves nothing behind.
    made.push_back(part);
    part->SetName(name.empty() ? std::to_string(index) : name);
    result.parts.emplace_back(std::string(prefix) + part->GetName(), part);
    return part;
  }

  Ref<Texture> GetTexture(int index);
  Ref<Material> GetMaterial(int index);
  std::vector<int> GetTopNodes() const;
  void BuildNode(int index, Transform& parent, const std::string& parentPath, int depth);
  void AddRenderer(const tinygltf::Node& node, SceneObject& object);
  void AddSkin(const tinygltf::Skin& skin, SkinnedMeshRenderer& renderer);

  // Must stay declared before `model`, which refers into it: members are initialised in order of
  // declaration.
  const File file;
  const tinygltf::Model& model;
  Content::Imported result;
  std::vector<Ref<Object>> made;
  // By index in the file, so that users of the same texture share one asset; `materials` works
  // alike, with the default material under a negative index.
  std::map<int, Ref<Texture>> textures;
  std::map<int, Ref<Material>> materials;
  std::vector<Ref<Mesh>> meshes;
  // By index in the file, like `nodePaths`. Nodes that the scene does not reach stay null, and
  // their paths empty.
  std::vector<Ref<Transform>> nodes;
  std::vector<std::string> nodePaths;
};

// The order matters: renderers look up finished meshes, a skin's joints may be any nodes of the
// tree, and clips need the nodes' paths. Each mesh of the file becomes a part, even if no node
// shows it.
Content::Imported ModelBuilder::Build(std::string name) {
  for (const tinygltf::Mesh& mesh : model.meshes) {
    meshes.push_back(AddPart<Mesh>("mesh:", mesh.name, meshes.size(), ReadMesh(file, mesh)));
  }

  const Ref<SceneObject> top = CreateTemplateObject(std::move(name), nullptr);
  made.push_back(top);
  nodes.resize(model.nodes.size());
  nodePaths.resize(model.nodes.size());
  for (int node : GetTopNodes()) BuildNode(node, *top->GetTransform(), "", 0);
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i] && model.nodes[i].mesh >= 0)
      AddRenderer(model.nodes[i], *nodes[i]->GetSceneObject());
  }

  for (size_t i = 0; i < model.animations.size(); ++i) {
    const tinygltf::Animation& animation = model.animations[i];
    ReadAnimation(file, animation, nodePaths, *AddPart<AnimationClip>("", animation.name, i));
  }
  // Gives up the claim on the assets. Whatever can throw while reading the file has to come before
  // this.
  made.clear();
  result.main = top;
  // `result` is a member, so without the move it would be copied.
  return std::move(result);
}

Ref<Texture> ModelBuilder::GetTexture(int index) {
  // The reference stays valid when entries are added, as a std::map does not move its elements.
  Ref<Texture>& texture = textures[index];
  // A negative index means that the material has no texture, and yields null.
  if (texture || index < 0) return texture;
  const tinygltf::Texture& source = At(model.textures, index, "texture");
  texture = AddPart<Texture>("texture:", source.name, index,
                             Bitmap::Decode(file.ReadImage(source.source)));
  if (source.sampler < 0) return texture;
  const tinygltf::Sampler& sampler = At(model.samplers, source.sampler, "sampler");
  // `wrapS` decides for the whole texture; `wrapT` and `minFilter` have no effect.
  if (sampler.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) texture->wrap = TextureWrap::Clamp;
  if (sampler.wrapS == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT) texture->wrap = TextureWrap::Mirror;
  if (sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST)
    texture->filter = TextureFilter::Nearest;
  return texture;
}

Ref<Material> ModelBuilder::GetMaterial(int index) {
  Ref<Material>& material = materials[index];
  if (material) return material;
  if (index < 0)
    return material = AddPart<Material>("material:", "Default", 0, Shader::Load("lit"));

  const tinygltf::Material& source = At(model.materials, index, "material");
  const tinygltf::PbrMetallicRoughness& surface = source.pbrMetallicRoughness;
  material = AddPart<Material>("material:", source.name, index, Shader::Load("lit"));
  // glTF gives its colour factors in linear space, hence the conversion.
  material->SetColor(Color(ToVec4(surface.baseColorFactor, 4, Vec4::One())).ToGamma());
  material->SetMainTexture(GetTexture(surface.baseColorTexture.index));
  // Gloss is the opposite of roughness: a roughness of 0.3 gives 0.7.
  material->SetFloat("_Gloss", 1.0f - static_cast<float>(surface.roughnessFactor));
  if (source.emissiveTexture.index < 0) {  // else the factor would light up the whole surface
    material->SetColor("_EmissionColor", Color(ToVec4(source.emissiveFactor, 3, {})).ToGamma());
  }
  if (source.doubleSided) material->SetInt("_Cull", 0);
  // The extension's presence alone decides.
  material->SetKeyword("UNLIT", source.extensions.contains("KHR_materials_unlit"));
  SetAlphaMode(*material, source);
  return material;
}

std::vector<int> ModelBuilder::GetTopNodes() const {
  // Without a scene the template is just an empty top object.
  if (model.scenes.empty()) return {};
  // The parser leaves `defaultScene` at -1 when the file names none; the first scene is then used.
  return At(model.scenes, Math::Max(model.defaultScene, 0), "scene").nodes;
}

void ModelBuilder::BuildNode(int index, Transform& parent, const std::string& parentPath,
                             int depth) {
  const tinygltf::Node& node = At(model.nodes, index, "node");
  // The entry is set before the children are visited, so a cycle ends here too.
  if (nodes[index]) Fail("node {} has two parents, or lies below itself", index);
  if (depth > kMaxNodeDepth) Fail("nodes nest over {} deep", kMaxNodeDepth);

  // Clips find their targets by path, so a name has no "/" and differs from its siblings'.
  std::string name = node.name.empty() ? fmt::format("Node{}", index) : node.name;
  // Done before the search for siblings, since it can create a clash: "a/b" becomes "a_b". If that
  // name is taken, node 7 becomes "a_b.7".
  std::replace(name.begin(), name.end(), '/', '_');
  while (parent.FindChild(name)) name += fmt::format(".{}", index);

  // `parentPath` is empty or ends in "/", which gives "Body" and then "Body/Wheel". The top
  // object's own name is not part of it.
  nodePaths[index] = parentPath + name;
  nodes[index] = CreateTemplateObject(name, parent)->GetTransform();
  SetPose(*nodes[index], node);
  for (int child : node.children)
    BuildNode(child, *nodes[index], nodePaths[index] + "/", depth + 1);
}

void ModelBuilder::AddRenderer(const tinygltf::Node& node, SceneObject& object) {
  const Ref<Mesh> mesh = At(meshes, node.mesh, "mesh");
  const tinygltf::Mesh& source = model.meshes[node.mesh];
  std::vector<Ref<Material>> slots;
  // One slot for each primitive, in the order in which ReadMesh makes the submeshes.
  for (const auto& primitive : source.primitives) slots.push_back(GetMaterial(primitive.material));

  // Blend shapes need the skinned renderer even when there are no bones.
  if (node.skin < 0 && mesh->GetData().blendShapes.empty()) {
    const Ref<MeshRenderer> renderer = object.AddComponent<MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetMaterials(std::move(slots));
    return;
  }
  const Ref<SkinnedMeshRenderer> renderer = object.AddComponent<SkinnedMeshRenderer>();
  renderer->SetMesh(mesh);
  renderer->SetMaterials(std::move(slots));
  // A node's own weights take the place of the mesh's defaults.
  const std::vector<double>& weights = node.weights.empty() ? source.weights : node.weights;
  for (int i = 0; i < std::ssize(weights); ++i) {
    renderer->SetBlendShapeWeight(
        i, static_cast<float>(weights[i]) * SkinnedMeshRenderer::kFullWeight);
  }
  if (node.skin >= 0) AddSkin(At(model.skins, node.skin, "skin"), *renderer);
}

void ModelBuilder::AddSkin(const tinygltf::Skin& skin, SkinnedMeshRenderer& renderer) {
  // Bind poses are stored in the mesh but come from the skin, so a mesh that several skinned nodes
  // show needs a copy for each further one. The first node binds the shared mesh itself.
  if (!renderer.GetMesh()->GetData().bindPoses.empty()) {  // another node has bound it
    renderer.SetMesh(renderer.GetMesh()->Clone());
    // The copy is not a named part, but it still has to be destroyed if the import fails.
    made.push_back(renderer.GetMesh());
  }
  BindSkin(file, skin, renderer.GetMesh()->Edit());
  std::vector<Ref<Transform>> bones;
  // In the order of the skin's joints, like the bind poses: a vertex's bone numbers index both.
  for (int joint : skin.joints) bones.push_back(At(nodes, joint, "node"));
  renderer.SetBones(std::move(bones));
}

/// A box whose material has no shader, and so shows in magenta.
Content::Imported BuildPlaceholder(std::string name) {
  const Ref<SceneObject> top = CreateTemplateObject(std::move(name), nullptr);
  const Ref<MeshRenderer> renderer = top->AddComponent<MeshRenderer>();
  renderer->SetMesh(Mesh::OfShape(Shape::Box));
  renderer->SetMaterial(Create<Material>());
  return {top};
}

// A missing file throws to the caller, while one that cannot be read is logged and replaced by the
// placeholder. The builder is a temporary, so its half-made assets are gone before the placeholder
// is built.
Content::Imported Import(const std::string& path) {
  if (!Content::HasFile(path)) Fail("there is no file {}", path);
  const std::string name = std::filesystem::path(path).stem();
  try {
    return ModelBuilder(path).Build(name);
  } catch (const std::exception& error) {
    Log::Error("{}: {}", path, error.what());
    return BuildPlaceholder(name);
  }
}

// Both endings share one function, because File tells the formats apart by their first bytes.
const Content::Importer kText(".gltf", &Import);
const Content::Importer kBinary(".glb", &Import);

}  // namespace
}  // namespace vp::gltf
