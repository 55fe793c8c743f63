/*
 * Converts glTF meshes to the engine's mesh data and binds them to skins. ReadMesh reads each
 * primitive on its own, with ReadPrimitive, and Append joins it to the earlier ones as a further
 * submesh over shared vertex arrays. On the way positions and normals are mirrored, triangles
 * reversed to match, and strips, fans and loops unrolled. BindSkin runs later on a finished mesh,
 * since only a skin knows how many joints the bone numbers may refer to.
 */
#include "engine/render/gltf/gltf_mesh.h"

#include <numeric>

namespace vp::gltf {
namespace {

using Attributes = std::map<std::string, int>;

/// `width` numbers for each vertex; none when there is no such attribute.
std::vector<float> ReadAttribute(const File& file, const Attributes& attributes, const char* name,
                                 int width, size_t vertexCount) {
  const auto found = attributes.find(name);
  if (found == attributes.end()) return {};
  std::vector<float> numbers = file.ReadFloats(found->second, width);
  // Later code indexes the attributes by vertex, so each needs exactly one element per position.
  if (numbers.size() != vertexCount * width) Fail("{} is not given for each vertex", name);
  return numbers;
}

std::vector<Vec3> ReadVectors(const File& file, const Attributes& attributes, const char* name,
                              size_t vertexCount) {
  const std::vector<float> n = ReadAttribute(file, attributes, name, 3, vertexCount);
  std::vector<Vec3> vectors;
  // The offsets of morph targets also come through here; as differences of vectors they mirror in
  // the same way.
  for (size_t i = 0; i < n.size(); i += 3) vectors.push_back(Mirror({n[i], n[i + 1], n[i + 2]}));
  return vectors;
}

/// Unrolls strips, fans and loops. Mirroring reverses each triangle.
Submesh Assemble(const std::vector<int>& in, int mode) {
  Submesh part;
  std::vector<int>& out = part.indices;
  const size_t count = in.size();
  switch (mode) {
    case TINYGLTF_MODE_POINTS:
      return {in, Topology::Points};
    case TINYGLTF_MODE_LINE:
      return {in, Topology::Lines};
    case TINYGLTF_MODE_LINE_LOOP:
    case TINYGLTF_MODE_LINE_STRIP:
      part.topology = Topology::Lines;
      for (size_t i = 1; i < count; ++i) out.insert(out.end(), {in[i - 1], in[i]});
      // Closes the loop. With two points, the closing line would only repeat the first.
      if (mode == TINYGLTF_MODE_LINE_LOOP && count > 2) out.insert(out.end(), {in.back(), in[0]});
      return part;
    case TINYGLTF_MODE_TRIANGLES:
      if (count % 3 != 0) Fail("a primitive ends in the middle of a triangle");
      // Swaps the last two corners, so 0 1 2 becomes 0 2 1. Without this the mirrored triangles
      // would face the other way.
      for (size_t i = 0; i < count; i += 3) out.insert(out.end(), {in[i], in[i + 2], in[i + 1]});
      return part;
    case TINYGLTF_MODE_TRIANGLE_STRIP:
      for (size_t i = 2; i < count; ++i) {
        // In a strip every second triangle winds the other way, which the remainder evens out: i =
        // 2 gives 0 2 1 and i = 3 gives 1 2 3, both the reverse of the file's winding.
        out.insert(out.end(), {in[i - 2], in[i - i % 2], in[i - 1 + i % 2]});
      }
      return part;
    case TINYGLTF_MODE_TRIANGLE_FAN:
      // All triangles share the first corner: 0 2 1, then 0 3 2.
      for (size_t i = 2; i < count; ++i) out.insert(out.end(), {in[0], in[i], in[i - 1]});
      return part;
  }
  Fail("a primitive has the unknown mode {}", mode);
}

void ReadColors(const File& file, const Attributes& attributes, MeshData& data) {
  if (!attributes.contains("COLOR_0")) return;
  // Colours may have three or four numbers. Any other width is treated as four and then fails in
  // the read.
  const int width = file.GetWidth(attributes.at("COLOR_0")) == 3 ? 3 : 4;
  const auto n = ReadAttribute(file, attributes, "COLOR_0", width, data.positions.size());
  for (size_t i = 0; i < n.size(); i += width) {
    data.colors.push_back(Color(n[i], n[i + 1], n[i + 2], width == 4 ? n[i + 3] : 1.0f).ToGamma());
  }
}

void ReadBoneWeights(const File& file, const Attributes& attributes, MeshData& data) {
  const auto joints = ReadAttribute(file, attributes, "JOINTS_0", 4, data.positions.size());
  const auto weights = ReadAttribute(file, attributes, "WEIGHTS_0", 4, data.positions.size());
  // A mesh without either attribute passes, and gets no bone weights.
  if (joints.size() != weights.size()) Fail("JOINTS_0 and WEIGHTS_0 must come together");
  for (size_t first = 0; first < joints.size(); first += 4) {
    // Weights are rescaled to a sum of 1: 0.6 and 0.2 become 0.75 and 0.25. A vertex whose total
    // is not positive keeps an entry with the defaults, which avoids dividing by zero and still
    // leaves one entry per vertex.
    const float total = std::accumulate(&weights[first], &weights[first] + 4, 0.0f);
    BoneWeights& influence = data.boneWeights.emplace_back();
    for (size_t i = 0; i < 4 && total > 0.0f; ++i) {
      influence.bones[i] = Math::TruncateToInt(joints[first + i]);
      influence.weights[i] = weights[first + i] / total;
    }
  }
}

MeshData ReadPrimitive(const File& file, const tinygltf::Primitive& primitive) {
  const Attributes& attributes = primitive.attributes;
  if (!attributes.contains("POSITION")) Fail("a primitive has no POSITION");
  // The number of positions sets the vertex count that the other attributes must match.
  const size_t count = At(file.model.accessors, attributes.at("POSITION"), "accessor").count;

  MeshData data;
  data.positions = ReadVectors(file, attributes, "POSITION", count);
  data.normals = ReadVectors(file, attributes, "NORMAL", count);
  const std::vector<float> uvs = ReadAttribute(file, attributes, "TEXCOORD_0", 2, count);
  // Flips v, so 0.25 becomes 0.75.
  for (size_t i = 0; i < uvs.size(); i += 2) data.uvs.emplace_back(uvs[i], 1.0f - uvs[i + 1]);
  ReadColors(file, attributes, data);
  ReadBoneWeights(file, attributes, data);
  for (const Attributes& target : primitive.targets) {
    // The name stays empty until ReadMesh fills it in from the mesh's extras.
    data.blendShapes.push_back({"", ReadVectors(file, target, "POSITION", count),
                                ReadVectors(file, target, "NORMAL", count)});
  }

  std::vector<int> indices(count);
  // A primitive without indices uses its vertices in order.
  std::iota(indices.begin(), indices.end(), 0);
  if (primitive.indices >= 0) indices = file.ReadIntegers(primitive.indices, 1);
  data.submeshes.push_back(Assemble(indices, primitive.mode));
  // Has to happen before Append shifts the indices. In a primitive of 10 vertices, index 12 would
  // otherwise end up pointing at a vertex of the next primitive.
  if (!data.HasValidIndices()) Fail("a primitive names a vertex that it does not have");
  if (data.normals.empty()) data.RecalculateNormals();
  return data;
}

/// Adds a primitive's vertices to `before` earlier ones; where either side lacks them, `filler`.
template <class T>
void Join(std::vector<T>& all, const std::vector<T>& part, size_t before, size_t added,
          T filler = {}) {
  // An attribute that no primitive has so far stays empty. Otherwise both gaps are filled: with 10
  // earlier vertices and 4 added ones, a part without colours gets 4 white ones, and a part that
  // is the first to have colours gets 10 white ones put before its own.
  if (all.empty() && part.empty()) return;
  all.resize(before, filler);
  all.insert(all.end(), part.begin(), part.end());
  all.resize(before + added, filler);
}

void Append(MeshData& all, MeshData part) {
  // Taken before the positions are joined, as that changes the size.
  const size_t before = all.positions.size();
  const size_t added = part.positions.size();
  // The first primitive sets the number of blend shapes, and the others must agree.
  if (all.submeshes.empty()) all.blendShapes.resize(part.blendShapes.size());
  if (all.blendShapes.size() != part.blendShapes.size()) Fail("primitives differ in their targets");
  Join(all.positions, part.positions, before, added);
  Join(all.normals, part.normals, before, added);
  Join(all.uvs, part.uvs, before, added);
  Join(all.colors, part.colors, before, added, Color::White());
  Join(all.boneWeights, part.boneWeights, before, added);
  for (size_t i = 0; i < all.blendShapes.size(); ++i) {
    Join(all.blendShapes[i].positions, part.blendShapes[i].positions, before, added);
    Join(all.blendShapes[i].normals, part.blendShapes[i].normals, before, added);
  }
  // The primitive's vertices now start at `before`: after 10 earlier ones, index 3 becomes 13.
  for (int& index : part.submeshes[0].indices) index += static_cast<int>(before);
  all.submeshes.push_back(std::move(part.submeshes[0]));
}

}  // namespace

MeshData ReadMesh(const File& file, const tinygltf::Mesh& mesh) {
  if (mesh.primitives.empty()) Fail("the mesh \"{}\" has no primitives", mesh.name);
  MeshData data;
  for (const auto& primitive : mesh.primitives) Append(data, ReadPrimitive(file, primitive));
  if (mesh.extras.Has("targetNames")) {
    const tinygltf::Value& names = mesh.extras.Get("targetNames");
    // The list of names may be shorter or longer than that of the shapes; shapes without a name
    // keep the empty one.
    for (size_t i = 0; i < Math::Min(names.ArrayLen(), data.blendShapes.size()); ++i) {
      data.blendShapes[i].name = names.Get(static_cast<int>(i)).Get<std::string>();
    }
  }
  return data;
}

void BindSkin(const File& file, const tinygltf::Skin& skin, MeshData& data) {
  constexpr int kMatrixWidth = 16;
  data.bindPoses.assign(skin.joints.size(), Mat4());
  if (skin.inverseBindMatrices >= 0) {
    const std::vector<float> numbers = file.ReadFloats(skin.inverseBindMatrices, kMatrixWidth);
    // More matrices than joints are accepted, and the surplus is ignored.
    if (numbers.size() < skin.joints.size() * kMatrixWidth) Fail("a joint has no bind matrix");
    for (size_t i = 0; i < skin.joints.size(); ++i) {
      // The span runs on to the end of the numbers, but MirrorMatrix reads just the first sixteen.
      data.bindPoses[i] = MirrorMatrix(std::span(numbers).subspan(i * kMatrixWidth));
    }
  }
  for (const BoneWeights& influence : data.boneWeights) {
    for (size_t i = 0; i < influence.bones.size(); ++i) {
      // Called for its exception alone. Influences without weight may hold any number, as they do
      // not move the vertex.
      if (influence.weights[i] != 0.0f) At(skin.joints, influence.bones[i], "joint");
    }
  }
}

}  // namespace vp::gltf
