/*
 * Builds meshes for tunnels and grid corridors out of separate unit squares. Both builders go
 * through AddPanel, which turns a position and a facing into a matrix for AddQuad, and compute
 * normals once all the squares are in. The component owns the ring it creates at its start and
 * destroys it with itself.
 */
#include "game/rooms/splines/mesh_tunnel.h"

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

void AddPanel(MeshData& mesh, int submesh, Vec3 position, Vec3 facing) {
  MeshTunnel::AddQuad(Mat4::TRS(position, Quat::LookRotation(facing), Vec3::One()), mesh.positions,
                      mesh.uvs, mesh.submeshes[submesh].indices);
}

}  // namespace

VP_DESCRIBE(MeshTunnel, Component) { VP_FIELDS(_radius, _faces, _filter); }

void MeshTunnel::WhenStarted() {
  ring = CreateTunnelSection(Vec3::Zero(), Vec3::Forward(), _radius, _faces);
  _filter->SetMesh(ring);
}

void MeshTunnel::WhenDestroyed() { Destroy(ring); }

void MeshTunnel::AddQuad(const Mat4& matrix, std::vector<Vec3>& vertices, std::vector<Vec2>& uvs,
                         std::vector<int>& triangles) {
  // Indices count from the vertices already present, so quads can be appended to a filled list.
  // With s = 4 the triangles are 6, 5, 4 and 7, 6, 4.
  const int s = static_cast<int>(vertices.size());
  for (const Vec2 corner : {Vec2(-0.5f, -0.5f), {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}) {
    vertices.push_back(matrix.TransformPoint(Vec3(corner)));
    uvs.emplace_back(0.5f - corner.x, 0.5f + corner.y);
  }
  triangles.insert(triangles.end(), {s + 2, s + 1, s, s + 3, s + 2, s});
}

Ref<Mesh> MeshTunnel::CreateTunnelSection(Vec3, Vec3, float radius, int faces) {
  MeshData mesh;
  mesh.submeshes.resize(1);
  for (int i = 0; i < faces; ++i) {
    // Whole degrees, so a count that does not divide 360 leaves a gap.
    const int degrees = 360 / faces * i;
    // Panels stay one unit wide whatever the radius. Twelve faces step by 30 degrees; seven step
    // by 51 and cover only 357.
    const Vec3 center =
        Quat::AngleAxis(static_cast<float>(degrees), Vec3::Forward()) * Vec3::Right() * radius;
    AddPanel(mesh, 0, center, -center);
  }
  mesh.RecalculateNormals();
  return Create<Mesh>(std::move(mesh));
}

Ref<Mesh> MeshTunnel::FromData(const std::vector<std::vector<int>>& data) {
  const auto isSolid = [&](int i, int j) {
    // Cells outside the grid count as solid, which closes the corridors at its border. The row is
    // checked before data[i] is read.
    return i < 0 || i >= std::ssize(data) || j < 0 || j >= std::ssize(data[i]) || data[i][j] == 1;
  };
  MeshData mesh;
  mesh.submeshes.resize(2);
  for (int i = 0; i < std::ssize(data); ++i) {
    for (int j = 0; j < std::ssize(data[i]); ++j) {
      if (isSolid(i, j)) continue;
      const Vec3 center(static_cast<float>(j), 0.5f, static_cast<float>(i));
      const auto addSide = [&](int submesh, Vec3 facing) {
        // Stepping back half a unit against the facing puts the floor at y = 0 and the ceiling at
        // y = 1.
        AddPanel(mesh, submesh, center - facing / 2.0f, facing);
      };
      addSide(0, Vec3::Up());
      addSide(0, Vec3::Down());
      if (isSolid(i - 1, j)) addSide(1, Vec3::Forward());
      if (isSolid(i, j + 1)) addSide(1, Vec3::Left());
      if (isSolid(i, j - 1)) addSide(1, Vec3::Right());
      if (isSolid(i + 1, j)) addSide(1, Vec3::Back());
    }
  }
  mesh.RecalculateNormals();
  return Create<Mesh>(std::move(mesh));
}

}  // namespace vp
