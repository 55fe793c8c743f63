#include "engine/render/drawn_surfaces.h"

#include <algorithm>
#include <optional>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"

namespace vp {
namespace {

/// Which sides of a triangle a draw shows, as the material's "_Cull" has it: 0 culls none, 1 the
/// front and 2, as by default, the back.
enum class Sides { Both, Back, Front };

Sides GetDrawnSides(const Material& material, bool isMirrored) {
  static const PropertyId kCull("_Cull");
  int cull = material.HasProperty(kCull) ? material.GetInt(kCull) : 2;
  if (cull < 0 || cull > 2) cull = 2;  // as the screen takes a code that it does not know
  if (cull == 0) return Sides::Both;
  // A mirroring transform turns each triangle's winding round, and so its front.
  return (cull == 2) != isMirrored ? Sides::Front : Sides::Back;
}

/// Where the ray meets the triangle, on a side that is drawn; nothing when it passes by, lies
/// behind or meets a side that is culled.
std::optional<float> MeetTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c, Sides sides) {
  constexpr float kParallel = 1.0e-9f;
  // A line through an edge or a corner, as the middle of a view through a sphere's pole, meets it.
  constexpr float kEdge = 1.0e-5f;
  const Vec3 ab = b - a;
  const Vec3 ac = c - a;
  const Vec3 p = Cross(ray.direction, ac);
  const float determinant = Dot(ab, p);
  if (Math::Abs(determinant) < kParallel) return std::nullopt;
  // The front is the side from which the corners run clockwise, as the screen sees them: there
  // the line of sight and the turn from the first edge to the second make a positive determinant.
  if (sides != Sides::Both && (determinant > 0.0f) != (sides == Sides::Front)) return std::nullopt;
  const Vec3 toOrigin = ray.origin - a;
  const float u = Dot(toOrigin, p) / determinant;
  if (u < -kEdge || u > 1.0f + kEdge) return std::nullopt;
  const Vec3 q = Cross(toOrigin, ab);
  const float v = Dot(ray.direction, q) / determinant;
  if (v < -kEdge || u + v > 1.0f + kEdge) return std::nullopt;
  const float distance = Dot(ac, q) / determinant;
  if (distance < 0.0f) return std::nullopt;
  return distance;
}

std::optional<float> MeetSubmesh(const Ray& ray, const MeshData& data, const Submesh& submesh,
                                 const Mat4& toWorld, Sides sides) {
  if (submesh.topology != Topology::Triangles) return std::nullopt;
  std::optional<float> nearest;
  const int count = static_cast<int>(data.positions.size());
  for (size_t i = 0; i + 2 < submesh.indices.size(); i += 3) {
    const int ia = submesh.indices[i];
    const int ib = submesh.indices[i + 1];
    const int ic = submesh.indices[i + 2];
    if (Math::Max(ia, Math::Max(ib, ic)) >= count) continue;
    const std::optional<float> met = MeetTriangle(
        ray, toWorld.TransformPoint(data.positions[ia]), toWorld.TransformPoint(data.positions[ib]),
        toWorld.TransformPoint(data.positions[ic]), sides);
    if (met && (!nearest || *met < *nearest)) nearest = met;
  }
  return nearest;
}

std::optional<float> MeetDraw(const Ray& ray, const Draw& draw) {
  const Mat4 toWorld = ShaderGlobals::Get().GetSpaceTransform(draw.space) * *draw.objectToScene;
  if (!draw.mesh->GetBounds().Transformed(toWorld).IntersectsRay(ray)) return std::nullopt;
  const MeshData& data = draw.mesh->GetData();
  const Sides sides = GetDrawnSides(*draw.material, toWorld.Determinant() < 0.0f);
  return MeetSubmesh(ray, data, data.submeshes[draw.submesh], toWorld, sides);
}

}  // namespace

std::vector<DrawnSurface> FindSurfacesDrawnAt(const Camera& camera, Vec2 viewportPoint) {
  DrawList list;
  list.Build(camera.GetView(), DrawList::Pass::Probe);
  const Ray ray = camera.ViewportToRay(viewportPoint);
  // Reckoned from the camera, not from the near plane where the ray starts.
  const Vec3 eye = camera.GetView().GetPosition();
  std::vector<DrawnSurface> surfaces;
  for (const Draw& draw : list.GetDraws()) {
    if (draw.renderer && draw.renderer->isShapedByShader) continue;
    const std::optional<float> met = MeetDraw(ray, draw);
    if (!met) continue;
    const bool isOpaque = draw.material->GetRenderQueue() <= RenderQueue::kLastOpaque;
    surfaces.push_back({draw.renderer, Distance(eye, ray.GetPoint(*met)), isOpaque});
  }
  std::ranges::sort(surfaces, {}, &DrawnSurface::distance);
  return surfaces;
}

std::optional<float> FindWhereALineMeetsAMesh(const Mesh& mesh, const Mat4& toScene,
                                              const Ray& line) {
  if (!mesh.GetBounds().Transformed(toScene).IntersectsRay(line)) return std::nullopt;
  const MeshData& data = mesh.GetData();
  std::optional<float> nearest;
  for (const Submesh& submesh : data.submeshes) {
    const std::optional<float> met = MeetSubmesh(line, data, submesh, toScene, Sides::Both);
    if (met && (!nearest || *met < *nearest)) nearest = met;
  }
  return nearest;
}

}  // namespace vp
