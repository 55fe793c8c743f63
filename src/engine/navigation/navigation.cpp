/*
 * Answers queries in two steps: it finds a place on one of the meshes, then asks the mesh of that
 * place's surface for the rest. A path therefore stays on the mesh where its start was found.
 */
#include "engine/navigation/navigation.h"

#include "engine/navigation/internal/baked_mesh.h"
#include "engine/navigation/internal/registry.h"

namespace vp {
namespace {

using navigation::BakedMesh;
using navigation::Place;

/// How far off a mesh a path may start.
constexpr float kFarthestStart = 4.0f;

}  // namespace

// Keeps `1u << area` defined, which a shift by 32 would not be.
void navigation::CheckArea(int area) {
  if (area < 0 || area >= kAreaCount) Fail("area must be 0 to {}, not {}", kAreaCount - 1, area);
}

std::optional<NavHit> Navigation::FindNearest(Vec3 point, float maxDistance, NavFilter filter) {
  const Place place = BakedMesh::FindOnAny(point, maxDistance, filter);
  if (!place) return {};
  const int area = BakedMesh::Of(*place.surface).GetArea(place.polygon);
  // Area 3 gives the mask 8. The shift is unsigned so that area 31 can reach the top bit.
  return NavHit{place.position, place.distance, AreaMask(1u << area)};
}

NavPath Navigation::FindPath(Vec3 from, Vec3 to, NavFilter filter) {
  NavPath path;
  FindPath(from, to, path, filter);
  return path;
}

void Navigation::FindPath(Vec3 from, Vec3 to, NavPath& path, NavFilter filter) {
  // Reset first, so that each early return leaves an invalid, empty path and no old corners.
  path.status = NavPathStatus::Invalid;
  path.corners.clear();
  const Place start = BakedMesh::FindOnAny(from, kFarthestStart, filter);
  if (!start) return;
  const BakedMesh& mesh = BakedMesh::Of(*start.surface);
  const navigation::Route route = mesh.FindRoute(start, to, filter.areas);
  if (route.status == NavPathStatus::Invalid) return;
  path.status = route.status;
  // Leads to the route's own end, which for a partial path is not `to`.
  mesh.FindCorners(start.position, route.end, route.polygons, path.corners);
}

}  // namespace vp
