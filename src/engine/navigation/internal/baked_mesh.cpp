/*
 * Keeps the Detour mesh of a surface and answers queries on it. Of is the way in: it bakes on
 * first use and relinks when the registry's links have changed. Assemble builds the mesh from the
 * stored polygons and the link ends, so a change of links needs no new bake. Find puts a point on
 * a polygon, and the polygon references it gives feed FindRoute and the corner methods. Each
 * assembly raises `version`, which marks older references as stale.
 */
#include "engine/navigation/internal/baked_mesh.h"

#include <DetourNavMeshBuilder.h>

#include <algorithm>

#include "engine/navigation/internal/registry.h"

namespace vp::navigation {
namespace {

constexpr int kSearchNodes = 8192;
constexpr int kMostCorners = Navigation::kMostPathCorners;

constexpr size_t kMostAreas = 16;
/// A goal this far off the mesh still gives a partial path towards it.
constexpr float kFarthestGoal = 100.0f;
/// Link ends are put on the mesh first, so Detour need not look far.
constexpr float kLinkEndRadius = 0.1f;

/// The corners of the straight path along the polygons, in `corners`.
std::span<const Vec3> FillCorners(const dtNavMeshQuery& query, Vec3 start, Vec3 end,
                                  std::span<const dtPolyRef> route,
                                  std::span<Vec3, kMostCorners> corners) {
  int count = 0;
  query.findStraightPath(&start.x, &end.x, route.data(), int(route.size()), &corners[0].x, nullptr,
                         nullptr, &count, kMostCorners);
  // The span points into the caller's buffer, so it lives no longer than that does.
  return std::span<const Vec3>(corners).first(count);
}

}  // namespace

BakedMesh& BakedMesh::Of(const NavSurface& surface) {
  BakedMesh& baked = *surface.mesh;
  if (!baked.isBaked) baked.Bake();
  // Bake sets linkVersion to -1, which the registry's count never is, so a fresh mesh gets its
  // links here.
  if (baked.linkVersion != Registry::Get().linkVersion) {
    Guarded(&surface, "linking", [&] { baked.Relink(); });
  }
  return baked;
}

Place BakedMesh::FindOnAny(Vec3 point, float maxDistance, NavFilter filter) {
  Place nearest;
  for (Ref<NavSurface> surface : Registry::Get().surfaces) {
    if (filter.agentType != NavFilter::kAnyAgentType && filter.agentType != surface->agentType)
      continue;
    const Place place = Of(*surface).Find(point, maxDistance, filter.areas);
    // A place that was not found is infinitely far and cannot win. Of two equally near, the
    // surface enabled first does.
    if (place.distance < nearest.distance) nearest = place;
  }
  return nearest;
}

void BakedMesh::Bake() {
  // Set before the work, so that a bake that fails is not repeated at every query.
  isBaked = true;
  linkVersion = -1;
  // Raised even if baking then fails, so that whoever holds polygon references sees that they are
  // void.
  ++version;
  polygons = {};
  areaOfFlag.clear();
  mesh.reset();
  Guarded(&surface, "baking", [&] {
    Polygons baked = BakePolygons(surface);
    if (baked.IsEmpty()) Fail("nothing is walkable: put static colliders below it, on its layers");
    rcPolyMesh& outlines = *baked.outlines;
    // A Detour filter turns away polygons without flags, so each polygon needs one.
    for (int i = 0; i < outlines.npolys; ++i) outlines.flags[i] = GetFlag(outlines.areas[i] - 1);
    polygons = std::move(baked);
    // Assemble reads the member, which must be filled by now. The mesh starts without links,
    // because Relink needs a mesh on which to find their ends.
    Assemble({});
  });
}

// An area's position in areaOfFlag is its bit: after areas 0 and 5, area 3 gets index 2 and flag
// 4. Positions must not change until the next bake, since the polygons already carry their flags.
unsigned short BakedMesh::GetFlag(int area) {
  const size_t index = std::ranges::find(areaOfFlag, area) - areaOfFlag.begin();
  // The list never grows beyond kMostAreas, so this index means that the area is new and the list
  // is full.
  if (index == kMostAreas) Fail("one surface can use at most {} areas", kMostAreas);
  if (index == areaOfFlag.size()) areaOfFlag.push_back(area);
  return 1 << index;
}

void BakedMesh::Relink() {
  // Noted first, so that a failure below waits for the next change of links and does not recur at
  // each call.
  linkVersion = Registry::Get().linkVersion;
  Connections connections;
  for (Ref<NavLink> link : Registry::Get().links) {
    const int type = link->GetAgentType();
    if (type != NavFilter::kAnyAgentType && type != surface.agentType) continue;
    const Place start = Find(link->GetStart(), surface.settings.agentHeight, kAllAreas);
    const Place end = Find(link->GetEnd(), surface.settings.agentHeight, kAllAreas);
    // A link with an end off this mesh is left out.
    if (!start || !end) continue;
    // The id is the link's index in `links`, by which GetLink finds it again.
    connections.ids.push_back(connections.links.size());
    connections.links.push_back(link);
    connections.ends.insert(connections.ends.end(), {start.position, end.position});
    connections.radii.push_back(kLinkEndRadius);
    connections.flags.push_back(GetFlag(link->GetArea()));
    connections.areas.push_back(link->GetArea() + 1);
    connections.directions.push_back(link->IsBidirectional() ? DT_OFFMESH_CON_BIDIR : 0);
  }
  // The mesh is also rebuilt when its last link has gone, to drop the old connections. With no
  // links before or now it stays as it is, and references to it remain valid.
  if (mesh && (!connections.links.empty() || !links.empty())) Assemble(connections);
}

void BakedMesh::Assemble(const Connections& connections) {
  const rcPolyMesh& outlines = *polygons.outlines;
  const rcPolyMeshDetail& heights = *polygons.heights;
  dtNavMeshCreateParams params{
      .verts = outlines.verts,
      .vertCount = outlines.nverts,
      .polys = outlines.polys,
      .polyFlags = outlines.flags,
      .polyAreas = outlines.areas,
      .polyCount = outlines.npolys,
      .nvp = outlines.nvp,
      .detailMeshes = heights.meshes,
      .detailVerts = heights.verts,
      .detailVertsCount = heights.nverts,
      .detailTris = heights.tris,
      .detailTriCount = heights.ntris,
      .offMeshConVerts = reinterpret_cast<const float*>(connections.ends.data()),
      .offMeshConRad = connections.radii.data(),
      .offMeshConFlags = connections.flags.data(),
      .offMeshConAreas = connections.areas.data(),
      .offMeshConDir = connections.directions.data(),
      .offMeshConUserID = connections.ids.data(),
      .offMeshConCount = int(connections.links.size()),
      .walkableHeight = surface.settings.agentHeight,
      .walkableRadius = surface.settings.agentRadius,
      .walkableClimb = std::max(surface.settings.stepHeight, kLinkEndRadius),
      .cs = outlines.cs,
      .ch = outlines.ch,
      .buildBvTree = true};
  rcVcopy(params.bmin, outlines.bmin);
  rcVcopy(params.bmax, outlines.bmax);

  ++version;
  links = connections.links;
  mesh.reset(dtAllocNavMesh());
  // The query object is reused, but it points at its mesh and so must be initialised again for
  // each new one.
  if (!query) query.reset(dtAllocNavMeshQuery());
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size) ||
      dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA)) ||
      dtStatusFailed(query->init(mesh.get(), kSearchNodes))) {
    // Without a mesh, Find answers with no place and does not search a half-made one.
    mesh.reset();
    Fail("the mesh has too many polygons: raise cellSize, or split the surface");
  }
}

dtQueryFilter BakedMesh::MakeFilter(AreaMask mask) const {
  unsigned short flags = 0;
  // Turns area bits into this mesh's flag bits. With areaOfFlag {0, 5}, a mask of area 5 alone
  // gives flags 2. Areas that the mesh does not use drop out.
  for (size_t i = 0; i < areaOfFlag.size(); ++i)
    flags |= (unsigned(mask) >> areaOfFlag[i] & 1) << i;
  dtQueryFilter filter;
  filter.setIncludeFlags(flags);
  return filter;
}

Place BakedMesh::Find(Vec3 point, float maxDistance, AreaMask mask) const {
  // The negated comparison also turns away a maxDistance that is NaN.
  if (!mesh || !point.IsFinite() || !(maxDistance >= 0.0f)) return {};

  // Detour's own search looks in a box, and favours what lies straight below over what is nearer.
  struct Nearest final : dtPolyQuery {
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
      for (dtPolyRef polygon : std::span(refs, count)) {
        Vec3 closest;
        query->closestPointOnPoly(polygon, &point.x, &closest.x, nullptr);
        const float distance = Distance(closest, point);
        if (distance < place.distance) place = {nullptr, polygon, closest, distance};
      }
    }
    const dtNavMeshQuery* query;
    Vec3 point;
    Place place;
  } nearest;
  nearest.query = query.get();
  nearest.point = point;

  // Slack, because a polygon's box holds its corners but not the bumps between them.
  const Vec3 reach = Vec3::Splat(maxDistance) + Vec3::Up() * surface.settings.agentHeight;
  // Cut to the mesh's bounds, because an infinite maxDistance would give a box without a usable
  // centre.
  const Vec3 low = Max(point - reach, ToVec3(polygons.outlines->bmin));
  const Vec3 high = Min(point + reach, ToVec3(polygons.outlines->bmax));
  if (low.x > high.x || low.y > high.y || low.z > high.z) return {};
  const Bounds box = Bounds::FromMinMax(low, high);
  const dtQueryFilter filter = MakeFilter(mask);
  query->queryPolygons(&box.center.x, &box.extents.x, &filter, &nearest);
  // The box reaches farther than maxDistance at its corners and vertically, so the true distance
  // decides.
  if (nearest.place.distance > maxDistance) return {};
  nearest.place.surface = surface;
  return nearest.place;
}

Route BakedMesh::FindRoute(const Place& start, Vec3 goal, AreaMask mask) const {
  Place end = Find(goal, GetReach(), mask);
  // Only a goal within GetReach can give a complete route. One farther off is replaced by the
  // nearest point on the mesh, and the route stays partial.
  const bool isGoalOnMesh = bool(end);
  if (!end) end = Find(goal, kFarthestGoal, mask);
  if (!end) return {};

  static dtPolyRef found[kLongestRoute];
  int count = 0;
  const dtQueryFilter filter = MakeFilter(mask);
  // One less than fits, because a dtPathCorridor takes only paths shorter than its capacity, which
  // is also kLongestRoute.
  query->findPath(start.polygon, end.polygon, &start.position.x, &end.position.x, &filter, found,
                  &count, kLongestRoute - 1);
  while (count > 0 && GetLink(found[count - 1]).WasSet()) --count;
  // A route must not end on a link, where there is no floor to stand on. If trimming leaves
  // nothing, the default Route says Invalid.
  if (count == 0) return {};

  // When the goal cannot be reached, findPath leads to the polygon nearest to it, so the last
  // polygon tells the two cases apart.
  const bool isComplete = isGoalOnMesh && found[count - 1] == end.polygon;
  Route route{isComplete ? NavPathStatus::Complete : NavPathStatus::Partial,
              std::span<const dtPolyRef>(found, count)};
  query->closestPointOnPoly(found[count - 1], &end.position.x, &route.end.x, nullptr);
  return route;
}

void BakedMesh::FindCorners(Vec3 start, Vec3 end, std::span<const dtPolyRef> route,
                            std::vector<Vec3>& corners) const {
  Vec3 buffer[kMostCorners];
  const std::span<const Vec3> found = FillCorners(*query, start, end, route, buffer);
  corners.assign(found.begin(), found.end());
}

float BakedMesh::MeasureStraightPath(Vec3 start, Vec3 end, std::span<const dtPolyRef> route) const {
  // A path with more corners than this is measured only as far as they go.
  Vec3 corners[kMostCorners];
  float length = 0.0f;
  Vec3 last = start;
  for (Vec3 corner : FillCorners(*query, start, end, route, corners)) {
    length += Distance(std::exchange(last, corner), corner);
  }
  return length;
}

int BakedMesh::GetArea(dtPolyRef polygon) const {
  // Stays at 1, and so gives area 0, if Detour does not know the polygon.
  unsigned char area = 1;
  mesh->getPolyArea(polygon, &area);
  return area - 1;
}

Ref<NavLink> BakedMesh::GetLink(dtPolyRef polygon) const {
  const dtOffMeshConnection* connection = mesh->getOffMeshConnectionByRef(polygon);
  return connection ? links.at(connection->userId) : nullptr;
}

}  // namespace vp::navigation
