/*
 * Holds mesh geometry, its JSON form and the sharing of it between meshes. A clone points to the
 * same block of data until `Edit` is called on one of the sharers, which then gets a copy of its
 * own. Version counters on the block and on the mesh rise with each change. Bounds are only marked
 * stale by an edit and are worked out later from the positions.
 */
#include "engine/render/mesh.h"

#include <algorithm>

#include "engine/content/describe.h"
#include "engine/render/device.h"

namespace vp {
namespace {

template <class T>
void ReadList(const Json& json, std::vector<T>& list) {
  for (const Json& element : json.AsList()) ReadJson(element, list.emplace_back());
}

template <class T>
Json WriteList(const std::vector<T>& list) {
  Json json = Json::List();
  for (const T& element : list) json.Append(WriteJson(element));
  return json;
}

std::vector<int> GatherTriangles(const MeshData& data) {
  std::vector<int> triangles;
  for (const Submesh& submesh : data.submeshes) {
    if (submesh.topology != Topology::Triangles) continue;
    // The lists of all triangle submeshes are joined, so which submesh a triangle came from is
    // lost.
    triangles.insert(triangles.end(), submesh.indices.begin(), submesh.indices.end());
  }
  return triangles;
}

Submesh& EnsureSubmesh(MeshData& data, int index) {
  // Asking for index 2 of a mesh with one submesh adds two empty ones. A negative index adds none
  // and throws at the access below.
  if (index >= std::ssize(data.submeshes)) data.submeshes.resize(index + 1);
  return data.submeshes.at(index);
}

}  // namespace

VP_DESCRIBE(Mesh, Asset) { VP_FIELDS(geometry); }

void MeshData::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  extras.clear();
  colors.clear();
  // The submeshes themselves stay, with their topology and the memory of their index lists.
  for (Submesh& submesh : submeshes) submesh.indices.clear();
  boneWeights.clear();
  bindPoses.clear();
  blendShapes.clear();
}

void MeshData::AddQuad(const std::array<Vec3, 4>& corners, Color color, Vec2 uvMin, Vec2 uvMax,
                       int submesh) {
  // New vertices go behind the existing ones: with 8 there already, the quad's triangles are 8, 9,
  // 10 and 8, 10, 11. The corners must run around the quad, with the first at `uvMin` and the
  // third at `uvMax`. No normals are added.
  const int first = static_cast<int>(positions.size());
  positions.insert(positions.end(), corners.begin(), corners.end());
  uvs.insert(uvs.end(), {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}});
  colors.insert(colors.end(), corners.size(), color);
  std::vector<int>& indices = EnsureSubmesh(*this, submesh).indices;
  indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void MeshData::RecalculateNormals() {
  normals.assign(positions.size(), Vec3());
  for (const auto& [indices, topology] : submeshes) {
    if (topology != Topology::Triangles) continue;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const Vec3 origin = positions.at(indices[i]);
      // The cross product is as long as twice the triangle's area, so larger triangles weigh more
      // in a shared vertex's normal. The checked access here throws on a bad index before the
      // unchecked one below uses it.
      const Vec3 area =
          Cross(positions.at(indices[i + 1]) - origin, positions.at(indices[i + 2]) - origin);
      for (size_t corner = 0; corner < 3; ++corner) normals[indices[i + corner]] += area;
    }
  }
  for (Vec3& normal : normals) {
    const float length = normal.Length();  // far below the tolerance of vectors on a fine mesh
    // A vertex without a triangle, or with only flat ones, keeps a zero normal instead of being
    // divided by zero.
    if (length > 0.0f) normal /= length;
  }
}

bool MeshData::HasValidIndices() const {
  const int count = static_cast<int>(positions.size());
  for (const Submesh& submesh : submeshes) {
    for (int index : submesh.indices) {
      if (index < 0 || index >= count) return false;
    }
  }
  return true;
}

void ReadJson(const Json& json, SharedMeshData& geometry) {
  // Starts from a new value instead of clearing the old block, which other meshes may share.
  geometry = {};
  MeshData& data = geometry.block->data;
  for (const auto& [name, value] : json.AsObject()) {
    if (name == "positions") {
      ReadList(value, data.positions);
    } else if (name == "normals") {
      ReadList(value, data.normals);
    } else if (name == "uvs") {
      ReadList(value, data.uvs);
    } else if (name == "colors") {
      ReadList(value, data.colors);
    } else if (name == "extras") {
      ReadList(value, data.extras);
    } else if (name == "triangles") {
      ReadList(value, EnsureSubmesh(data, 0).indices);
    } else {
      Fail("a mesh's geometry has no member \"{}\"", name);
    }
  }
  // Checked after the loop, because the members can come in any order and triangles may precede
  // positions.
  if (!data.HasValidIndices()) Fail("a triangle names a vertex that the mesh does not have");
  if (data.normals.empty()) data.RecalculateNormals();
}

Json WriteJson(const SharedMeshData& geometry) {
  const MeshData& data = geometry.block->data;
  Json json = Json::Object();
  json.Append("positions", WriteList(data.positions));
  json.Append("normals", WriteList(data.normals));
  json.Append("uvs", WriteList(data.uvs));
  json.Append("colors", WriteList(data.colors));
  if (!data.extras.empty()) json.Append("extras", WriteList(data.extras));
  // All triangles go into one list, which `ReadJson` puts into submesh 0.
  json.Append("triangles", WriteList(GatherTriangles(data)));
  return json;
}

Mesh::Mesh(MeshData data) { geometry.block->data = std::move(data); }

Ref<Mesh> Mesh::Clone() const {
  const Ref<Mesh> copy = Create<Mesh>();
  copy->SetName(GetName());
  // Shares the block, so cloning costs no copy of the vertices.
  copy->geometry = geometry;
  // Bounds belong to each mesh and not to the block, so any that were set by hand have to be
  // carried over.
  copy->SetBounds(GetBounds());
  return copy;
}

// Call it anew for each round of changes. A reference kept across a `Clone` would write into data
// that both meshes now share.
MeshData& Mesh::Edit() {
  if (geometry.block.use_count() > 1) {
    geometry.block = std::make_shared<SharedMeshData::Block>(SharedMeshData::Block{GetData()});
  }
  ++geometry.block->version;
  // Only marks the bounds, since the caller has yet to write through the reference. Bounds set by
  // hand are dropped, so set them after editing.
  RecalculateBounds();
  return geometry.block->data;
}

std::vector<int> Mesh::GetTriangles() const { return GatherTriangles(GetData()); }

void Mesh::SetTriangles(std::vector<int> indices, int submesh) {
  // The whole submesh is replaced, so its topology goes back to the default.
  EnsureSubmesh(Edit(), submesh) = {std::move(indices)};
}

int Mesh::FindBlendShape(std::string_view shapeName) const {
  const std::vector<BlendShape>& shapes = GetData().blendShapes;
  for (int i = 0; i < std::ssize(shapes); ++i) {
    if (shapes[i].name == shapeName) return i;
  }
  return -1;
}

void Mesh::SetBounds(const Bounds& newBounds) {
  // Raises the mesh's own counter and not the block's, as the shared geometry has not changed.
  ++version;
  bounds = newBounds;
  areBoundsStale = false;
}

void Mesh::RecalculateBounds() {
  ++version;
  areBoundsStale = true;
}

void Mesh::Upload() const { Device::Upload(*this); }

void Mesh::WhenLoaded() { RecalculateBounds(); }

void Mesh::RefreshBounds() const {
  const std::vector<Vec3>& positions = GetPositions();
  // Starting from the first position keeps the origin out: points at x = 5 and x = 7 span 5 to 7,
  // not 0 to 7. A mesh without positions gets empty bounds at the origin.
  Vec3 low = positions.empty() ? Vec3() : positions[0];
  Vec3 high = low;
  for (Vec3 position : positions) {
    low = Min(low, position);
    high = Max(high, position);
  }
  bounds = Bounds::FromMinMax(low, high);
  areBoundsStale = false;
}

}  // namespace vp
