/*
 * Builds the meshes of the built-in shapes and hands them out by enum value or by content path.
 * Box and quad are made of flat faces, while sphere, capsule and cylinder are outlines turned
 * about the y axis. A path under "builtin/" is matched to a shape and passed on to Mesh::OfShape,
 * which builds the mesh when its slot is empty and otherwise returns the one it keeps, so both
 * ways in share one mesh.
 */
#include "engine/content/content.h"
#include "engine/render/mesh.h"

namespace vp {
namespace {

constexpr float kRadius = 0.5f;
constexpr int kSegments = 24;
constexpr int kRingsPerHemisphere = 8;
// Indexed by the numeric value of Shape, so the order must follow the enum. The length also sizes
// the cache in Mesh::OfShape.
constexpr std::array<std::string_view, 5> kPaths{"builtin/box", "builtin/sphere", "builtin/capsule",
                                                 "builtin/cylinder", "builtin/quad"};

void AddFace(MeshData& data, Vec3 center, Vec3 normal, Vec3 up) {
  const Vec3 x = Cross(normal, up) * kRadius;
  const Vec3 y = up * kRadius;
  data.AddQuad({center - x - y, center - x + y, center + x + y, center + x - y}, Color::White());
  // Fills just the slots that are new, so earlier faces keep their normals.
  data.normals.resize(data.positions.size(), normal);
}

/// A point of an outline that is turned about the y axis: x is the distance from the axis.
struct OutlinePoint {
  Vec2 position;
  Vec2 normal;
};

/// The outline runs from the bottom to the top.
void AddTurned(MeshData& data, const std::vector<OutlinePoint>& outline) {
  if (data.submeshes.empty()) data.submeshes.resize(1);
  std::vector<int>& indices = data.submeshes[0].indices;
  const int rings = static_cast<int>(outline.size());
  for (int ring = 0; ring < rings; ++ring) {
    const auto [position, normal] = outline[ring];
    for (int segment = 0; segment <= kSegments; ++segment) {
      const float turn = static_cast<float>(segment) / kSegments;
      const Vec3 outward(Math::Cos(turn * Math::kTwoPi), 0.0f, Math::Sin(turn * Math::kTwoPi));
      const int here = static_cast<int>(data.positions.size());
      data.positions.push_back((outward * position.x).WithY(position.y));
      data.normals.push_back((outward * normal.x).WithY(normal.y));
      // Divides by rings - 1, so an outline needs at least two points.
      data.uvs.emplace_back(turn, static_cast<float>(ring) / static_cast<float>(rings - 1));
      if (ring == 0 || segment == 0) continue;
      // A ring has kSegments + 1 = 25 vertices, the last at the place of the first but with u = 1
      // instead of 0. In an empty mesh, ring 1 and segment 1 give here = 26 and below = 1, hence
      // the triangles 0, 25, 26 and 0, 26, 1.
      const int below = here - kSegments - 1;
      // A ring on the axis is a single point, where one of the two triangles would have no area
      // and is left out.
      if (position.x > 0.0f) indices.insert(indices.end(), {below - 1, here - 1, here});
      if (outline[ring - 1].position.x > 0.0f)
        indices.insert(indices.end(), {below - 1, here, below});
    }
  }
}

/// Two hemispheres whose centres lie `halfLength` below and above the origin.
std::vector<OutlinePoint> RoundOutline(float halfLength) {
  std::vector<OutlinePoint> outline;
  for (int ring = -kRingsPerHemisphere; ring <= kRingsPerHemisphere; ++ring) {
    const float latitude = 0.5f * Math::kPi * static_cast<float>(ring) / kRingsPerHemisphere;
    // Rounding can take the cosine at a pole just below zero; the clamp gives AddTurned the exact
    // 0 it tests for.
    const Vec2 normal(Math::Max(Math::Cos(latitude), 0.0f), Math::Sin(latitude));
    if (ring <= 0) outline.push_back({normal * kRadius - Vec2(0.0f, halfLength), normal});
    // A capsule gets its equator twice, at -halfLength and +halfLength, and the wall spans the
    // two: 18 points against 17 for a sphere.
    if (ring > 0 || (ring == 0 && halfLength > 0.0f)) {
      outline.push_back({normal * kRadius + Vec2(0.0f, halfLength), normal});
    }
  }
  return outline;
}

MeshData BuildShape(Shape shape) {
  MeshData data;
  switch (shape) {
    case Shape::Box:
      for (Vec3 side : {Vec3::Right(), Vec3::Left(), Vec3::Forward(), Vec3::Back()}) {
        AddFace(data, side * kRadius, side, Vec3::Up());
      }
      // Up is parallel to these normals and would make the cross product in AddFace zero.
      for (Vec3 end : {Vec3::Up(), Vec3::Down()})
        AddFace(data, end * kRadius, end, Vec3::Forward());
      break;
    case Shape::Sphere:
      AddTurned(data, RoundOutline(0.0f));
      break;
    case Shape::Capsule:
      AddTurned(data, RoundOutline(kRadius));
      break;
    case Shape::Cylinder:
      // Three outlines, because the vertices on a rim need one normal for the cap and another for
      // the wall.
      AddTurned(data, {{{0.0f, -1.0f}, Vec2::Down()}, {{kRadius, -1.0f}, Vec2::Down()}});
      AddTurned(data, {{{kRadius, -1.0f}, Vec2::Right()}, {{kRadius, 1.0f}, Vec2::Right()}});
      AddTurned(data, {{{kRadius, 1.0f}, Vec2::Up()}, {{0.0f, 1.0f}, Vec2::Up()}});
      break;
    case Shape::Quad:
      AddFace(data, Vec3(), Vec3::Back(), Vec3::Up());
      break;
  }
  return data;
}

const Content::Importer kImporter("builtin/", [](const std::string& path) {
  for (Shape shape : EnumValues<Shape>()) {
    if (path == kPaths[ToInt(shape)]) return Content::Imported{Mesh::OfShape(shape)};
  }
  Fail("the built-in shapes are box, sphere, capsule, cylinder and quad");
});

}  // namespace

Ref<Mesh> Mesh::OfShape(Shape shape) {
  static std::array<Ref<Mesh>, kPaths.size()> shapes;
  Ref<Mesh>& mesh = shapes.at(ToInt(shape));
  if (!mesh) {
    mesh = Create<Mesh>(BuildShape(shape));
    mesh->SetName(EnumName(shape));
  }
  return mesh;
}

}  // namespace vp
