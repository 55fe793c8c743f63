/*
 * Turns colliders into walkable polygons with Recast. CollectSources picks the colliders and gives
 * each an area; a Baker then fits a grid round them, rasterises their triangles, filters out what
 * an agent cannot stand on and traces the rest. The steps after FindFloors work on the compact
 * grid in `floors`, changing its areas in place, so their order matters. A Recast step that
 * reports failure throws through Require.
 */
#include "engine/navigation/internal/bake.h"

#include <DetourNavMesh.h>

#include <algorithm>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider_surface.h"
#include "engine/scene/scene.h"

namespace vp::navigation {
namespace {

/// The cells grow when a surface would need more of them than this along a side.
constexpr float kMostCellsAcross = 1500.0f;
// The cells held back leave room for the two layers that the grid gets below the lowest point.
constexpr float kMostCellsHigh = RC_SPAN_MAX_HEIGHT - 8;
/// Recast rounds a floor up to the next cell. With the grid this much above round heights, a floor
/// at a round height keeps it.
constexpr float kGridLift = 1e-3f;
constexpr float kLeastIslandArea = 0.25f;  // square metres
// In cells.
constexpr int kMergedRegionArea = 400;
constexpr float kOutlineError = 1.1f;
constexpr int kLongestEdge = 80;
constexpr float kHeightSampleSpacing = 6.0f;

struct Source {
  Ref<Collider> collider;
  ColliderSurface surface;
  // In Recast's numbering: RC_NULL_AREA where nobody may walk, otherwise our area plus one.
  unsigned char area;
};

std::vector<Ref<Collider>> FindColliders(const NavSurface& surface) {
  if (!surface.wholeScene) return surface.FindAllInChildren<Collider>();
  std::vector<Ref<Collider>> colliders;
  for (Ref<SceneObject> top : surface.GetSceneObject()->GetScene()->GetTopObjects()) {
    std::ranges::copy(top->FindAllInChildren<Collider>(), std::back_inserter(colliders));
  }
  return colliders;
}

std::vector<Source> CollectSources(const NavSurface& surface) {
  std::vector<Source> sources;
  for (Ref<Collider> collider : FindColliders(surface)) {
    // A floor baked from a collider with a body would stay behind when the body moves.
    if (!collider->IsActiveAndEnabled() || collider->IsTrigger() || collider->GetBody()) continue;
    if (collider.As<CharacterController>()) continue;
    if (!surface.layers.Contains(collider->GetSceneObject()->GetLayer())) continue;
    const Ref<NavArea> mark = collider->FindInParents<NavArea>();
    if (mark && mark->ignored) continue;
    // An unwalkable mark keeps its collider in the bake, so that it still blocks the way; only an
    // ignored one drops out altogether. Without a mark the surface's own area applies, so area 2
    // is stored as 3.
    const int area = !mark ? surface.area + 1 : mark->walkable ? mark->area + 1 : RC_NULL_AREA;
    Source source{collider, ColliderSurface(*collider), static_cast<unsigned char>(area)};
    // A collider without triangles would add nothing but still stretch the grid's bounds.
    if (!source.surface.corners.empty()) sources.push_back(std::move(source));
  }
  return sources;
}

void Require(bool hasWorked, std::string_view what) {
  if (!hasWorked) Fail("baking failed while {}: try a larger cellSize", what);
}

class Baker {
 public:
  Baker(std::vector<Source> collected, const NavBakeSettings& wanted)
      : sources(std::move(collected)), settings(wanted) {
    Bounds bounds = sources[0].collider->GetBounds();
    for (const Source& source : sources) bounds.Encapsulate(source.collider->GetBounds());
    const Vec3 size = bounds.GetSize();
    // A surface 600 m wide that asks for cells of 0.2 m gets 0.4 m, which is 600 / 1500.
    cellSize = Math::Max(settings.cellSize, size.x / kMostCellsAcross, size.z / kMostCellsAcross);
    cellHeight = Math::Max(settings.cellHeight, size.y / kMostCellsHigh);
    low = bounds.GetMin() - Vec3::Splat(cellSize);
    // Starts the grid at a whole multiple of cellHeight, wherever the geometry begins. With cells
    // of 0.2 and a lowest point of -0.5, the floor of -2.5 is -3, two less is -5, and the grid
    // starts at -0.999.
    low.y = (Math::Floor(bounds.GetMin().y / cellHeight) - 2.0f) * cellHeight + kGridLift;
    high = bounds.GetMax() + Vec3::Splat(cellSize);
    // Headroom rounds up and climb rounds down, so neither promises more than the agent can do.
    // The small lift absorbs float error: 1.8 m in cells of 0.2 m must give 9 and not 10, and a
    // step of 0.6 m must give 3 and not 2.
    headroom = std::max(3, Math::CeilToInt(settings.agentHeight / cellHeight - kGridLift));
    climb = Math::FloorToInt(settings.stepHeight / cellHeight + kGridLift);
  }

  Polygons Run() {
    FindFloors();
    // This comes before the erosion, so that agents also keep their margin from the edges that it
    // leaves.
    for (const Source& source : sources) {
      if (source.surface.hasInside) ClearFloorsInside(*source.collider);
    }
    // Rounded up, so that a radius of 0.5 m in cells of 0.2 m keeps 3 cells clear, not 2.
    const int margin = Math::CeilToInt(settings.agentRadius / cellSize);
    Require(rcErodeWalkableArea(&context, margin, *floors), "keeping clear of edges");
    return TracePolygons();
  }

 private:
  void FindFloors() {
    int width = 0;
    int depth = 0;
    rcCalcGridSize(&low.x, &high.x, cellSize, &width, &depth);
    const std::unique_ptr<rcHeightfield, Releaser<rcFreeHeightField>> solid(rcAllocHeightfield());
    Require(
        rcCreateHeightfield(&context, *solid, width, depth, &low.x, &high.x, cellSize, cellHeight),
        "making the grid");

    const float leastNormal = Math::Cos(settings.maxSlope * Math::kDegToRad);
    for (const Source& source : sources) {
      const std::vector<Vec3>& corners = source.surface.corners;
      for (size_t i = 0; i < corners.size(); i += 3) {
        const Vec3 &a = corners[i], &b = corners[i + 1], &c = corners[i + 2];
        const Vec3 normal = Cross(b - a, c - a);
        // The upward share of the normal must exceed the cosine of the steepest slope, about 0.707
        // for 45 degrees. Scaling by the length avoids a division, and a triangle without area
        // fails the test. What is no floor is still rasterised, since it can block the space above
        // one.
        const bool isFloor = normal.y > leastNormal * normal.Length();
        Require(rcRasterizeTriangle(&context, &a.x, &b.x, &c.x,
                                    isFloor ? source.area : RC_NULL_AREA, *solid, climb),
                "filling the grid");
      }
    }
    // This filter can make spans walkable again, so it must run before the ledge filter, whose
    // work it could otherwise undo.
    rcFilterLowHangingWalkableObstacles(&context, climb, *solid);
    rcFilterLedgeSpans(&context, headroom, climb, *solid);
    rcFilterWalkableLowHeightSpans(&context, headroom, *solid);
    Require(rcBuildCompactHeightfield(&context, headroom, climb, *solid, *floors),
            "finding floors");
  }

  /// The grid knows only a collider's skin, and would let agents walk about within a tall one.
  void ClearFloorsInside(const Collider& collider) {
    const Bounds bounds = collider.GetBounds();
    const Vec3Int first = FloorToInt((bounds.GetMin() - low) / cellSize);
    const Vec3Int last = FloorToInt((bounds.GetMax() - low) / cellSize);
    for (int z = std::max(first.z, 0); z <= std::min(last.z, floors->height - 1); ++z) {
      for (int x = std::max(first.x, 0); x <= std::min(last.x, floors->width - 1); ++x) {
        const rcCompactCell& cell = floors->cells[x + z * floors->width];
        for (unsigned i = cell.index; i < cell.index + cell.count; ++i) {
          // The probe is climb + 1 cells above the floor, so something no higher than a step does
          // not clear the floor beneath it.
          const Vec3 knee =
              low + Vec3((x + 0.5f) * cellSize, (floors->spans[i].y + climb + 1) * cellHeight,
                         (z + 0.5f) * cellSize);
          // ClosestPoint hands back the very same point when it lies inside, hence the exact
          // comparison. The bounds are the cheaper test and go first.
          if (bounds.Contains(knee) && collider.ClosestPoint(knee).ExactlyEquals(knee)) {
            floors->areas[i] = RC_NULL_AREA;
          }
        }
      }
    }
  }

  Polygons TracePolygons() {
    // From square metres to cells: with cells of 0.2 m, 0.25 / 0.04 gives 6.
    const int leastIsland = int(kLeastIslandArea / (cellSize * cellSize));
    Require(rcBuildDistanceField(&context, *floors) &&
                rcBuildRegions(&context, *floors, 0, leastIsland, kMergedRegionArea),
            "dividing the floors");
    const std::unique_ptr<rcContourSet, Releaser<rcFreeContourSet>> contours(rcAllocContourSet());
    Require(rcBuildContours(&context, *floors, kOutlineError, kLongestEdge, *contours),
            "tracing outlines");
    Polygons polygons;
    // No outlines is a result and not an error here; the caller learns of it through IsEmpty.
    if (contours->nconts == 0) return polygons;
    polygons.outlines.reset(rcAllocPolyMesh());
    polygons.heights.reset(rcAllocPolyMeshDetail());
    Require(
        rcBuildPolyMesh(&context, *contours, DT_VERTS_PER_POLYGON, *polygons.outlines) &&
            rcBuildPolyMeshDetail(&context, *polygons.outlines, *floors,
                                  kHeightSampleSpacing * cellSize, cellHeight, *polygons.heights),
        "making polygons");
    // Recast raises the height samples by a cell, though not the outlines.
    for (int i = 0; i < polygons.heights->nverts; ++i)
      polygons.heights->verts[3 * i + 1] -= cellHeight;
    return polygons;
  }

  const std::vector<Source> sources;
  const NavBakeSettings settings;
  rcContext context{false};
  const std::unique_ptr<rcCompactHeightfield, Releaser<rcFreeCompactHeightfield>> floors{
      rcAllocCompactHeightfield()};
  // The grid's lowest corner, and the origin from which positions become cell indices.
  Vec3 low;
  Vec3 high;
  float cellSize;
  float cellHeight;
  int headroom;  // these two in cells
  int climb;
};

}  // namespace

Polygons BakePolygons(const NavSurface& surface) {
  std::vector<Source> sources = CollectSources(surface);
  // Baker starts its bounds from the first source, so it must not be given an empty list.
  if (sources.empty()) return {};
  return Baker(std::move(sources), surface.settings).Run();
}

}  // namespace vp::navigation
