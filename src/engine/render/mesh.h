#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/base/enum.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/scene/asset.h"

namespace vp {

class Json;

enum class Topology { Triangles, Lines, Points };
VP_ENUM(Topology, Triangles, Lines, Points);

/// The part of a mesh that one material draws. Seen from the front, triangles run clockwise.
struct Submesh {
  std::vector<int> indices;
  Topology topology = Topology::Triangles;
};

struct BoneWeights {
  std::array<int, 4> bones{};
  std::array<float, 4> weights{};
};

/// Offsets for each vertex at full weight. The normals may be empty.
struct BlendShape {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
};

/// A vertex list that is not as long as `positions` counts as absent: colours are then white.
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Vec4> extras;  ///< Free for a shader's own use.
  std::vector<Color> colors;
  std::vector<Submesh> submeshes;

  std::vector<BoneWeights> boneWeights;
  std::vector<Mat4> bindPoses;  ///< From the mesh's space to each bone's.
  std::vector<BlendShape> blendShapes;

  /// Empties the lists and keeps their memory. The submeshes stay, without indices.
  void Clear();
  /// Corners run clockwise from the bottom left of `uvMin`..`uvMax`. Adds no normals.
  void AddQuad(const std::array<Vec3, 4>& corners, Color color, Vec2 uvMin = Vec2::Zero(),
               Vec2 uvMax = Vec2::One(), int submesh = 0);
  /// Smooth across the triangles that share a vertex.
  void RecalculateNormals();
  /// Whether every index names a vertex.
  bool HasValidIndices() const;
};

/// Geometry that copies of a mesh share until one of them is edited. In content, an object of
/// "positions", "triangles" and, if wanted, "normals", "uvs" and "colors".
struct SharedMeshData {
  struct Block {
    MeshData data;
    uint32_t version = 1;
    std::shared_ptr<void> deviceCopy;
  };
  std::shared_ptr<Block> block = std::make_shared<Block>();
};
void ReadJson(const Json& json, SharedMeshData& geometry);
Json WriteJson(const SharedMeshData& geometry);

/// "@builtin/box", "@builtin/sphere" and "@builtin/quad" (facing -z) are 1 m across. The capsule
/// and the cylinder are 1 m wide and 2 m high.
enum class Shape { Box, Sphere, Capsule, Cylinder, Quad };
VP_ENUM(Shape, Box, Sphere, Capsule, Cylinder, Quad);

class Mesh final : public Asset {
 public:
  Mesh() = default;
  explicit Mesh(MeshData data);

  /// The shared one: `Clone` it to change it.
  static Ref<Mesh> OfShape(Shape shape);
  /// A new mesh with bounds of its own that shares the geometry. The caller must destroy it.
  Ref<Mesh> Clone() const;

  const MeshData& GetData() const { return geometry.block->data; }
  /// Marks it for another upload, and makes the bounds follow the positions again. Call it anew for
  /// each change.
  MeshData& Edit();
  void Clear() { Edit().Clear(); }

  int GetVertexCount() const { return static_cast<int>(GetData().positions.size()); }
  const std::vector<Vec3>& GetPositions() const { return GetData().positions; }
  int GetSubmeshCount() const { return static_cast<int>(GetData().submeshes.size()); }
  /// Of all its triangle submeshes.
  std::vector<int> GetTriangles() const;
  /// Adds submeshes up to that one.
  void SetTriangles(std::vector<int> indices, int submesh = 0);
  void RecalculateNormals() { Edit().RecalculateNormals(); }
  /// -1 when there is none.
  int FindBlendShape(std::string_view shapeName) const;

  /// Around the positions, unless others were set since the last edit.
  const Bounds& GetBounds() const {
    if (areBoundsStale) RefreshBounds();
    return bounds;
  }
  void SetBounds(const Bounds& newBounds);
  void RecalculateBounds();

  /// Sends it to the graphics device now, and not at its first draw. It stays readable.
  void Upload() const;

  /// Differs after every change to geometry or bounds.
  uint32_t GetVersion() const { return version; }
  SharedMeshData::Block& GetBlock() const { return *geometry.block; }

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(Mesh);

  void RefreshBounds() const;

  uint32_t version = 1;
  mutable bool areBoundsStale = true;
  SharedMeshData geometry;
  mutable Bounds bounds;
};

}  // namespace vp
