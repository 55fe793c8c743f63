#pragma once

#include <DetourNavMeshQuery.h>

#include <span>

#include "engine/math/bounds.h"
#include "engine/navigation/internal/bake.h"
#include "engine/navigation/nav_link.h"
#include "engine/navigation/navigation.h"

namespace vp::navigation {

inline Vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }

/// A point of a mesh. The polygon holds only until the mesh's version changes.
struct Place {
  Ref<NavSurface> surface;
  dtPolyRef polygon = 0;
  Vec3 position;
  float distance = Math::kInfinity;  ///< From the point that was asked about.

  explicit operator bool() const { return polygon != 0; }
};

/// The polygons that lead from one place towards another. They lie in a list that the next route
/// found overwrites, so that finding one takes nothing from the heap.
struct Route {
  NavPathStatus status = NavPathStatus::Invalid;
  std::span<const dtPolyRef> polygons;
  Vec3 end;
};

/// The mesh of one surface, with the links that join it. It is a single tile, so that a link may
/// have any length.
class BakedMesh {
 public:
  static constexpr int kLongestRoute = 2048;  // polygons

  explicit BakedMesh(NavSurface& owner) : surface(owner) {}
  /// Baked, and up to date with the links.
  static BakedMesh& Of(const NavSurface& surface);
  /// On any enabled surface.
  static Place FindOnAny(Vec3 point, float maxDistance, NavFilter filter);

  void Bake();

  int GetVersion() const { return version; }
  /// Only for a mesh on which a place was found.
  dtNavMeshQuery& GetQuery() const { return *query; }
  dtQueryFilter MakeFilter(AreaMask mask) const;
  /// How far off the mesh an end of a path still counts as on it.
  float GetReach() const { return 2.0f * surface.settings.agentHeight; }

  Place Find(Vec3 point, float maxDistance, AreaMask mask) const;
  Route FindRoute(const Place& start, Vec3 goal, AreaMask mask) const;
  /// Into `corners`, which keeps its room.
  void FindCorners(Vec3 start, Vec3 end, std::span<const dtPolyRef> polygons,
                   std::vector<Vec3>& corners) const;
  /// The length of the straight path along the polygons, without making a list of its corners.
  float MeasureStraightPath(Vec3 start, Vec3 end, std::span<const dtPolyRef> polygons) const;
  int GetArea(dtPolyRef polygon) const;
  Ref<NavLink> GetLink(dtPolyRef polygon) const;

 private:
  /// Links in the form that Detour takes.
  struct Connections {
    std::vector<Ref<NavLink>> links;
    std::vector<Vec3> ends;
    std::vector<float> radii;
    std::vector<unsigned short> flags;
    std::vector<unsigned char> areas;
    std::vector<unsigned char> directions;
    std::vector<unsigned> ids;
  };

  /// Detour filters by 16 flags, so each area that the mesh uses is given one.
  unsigned short GetFlag(int area);
  void Relink();
  void Assemble(const Connections& connections);

  NavSurface& surface;
  Polygons polygons;
  std::vector<int> areaOfFlag;
  std::vector<Ref<NavLink>> links;
  std::unique_ptr<dtNavMesh, Releaser<dtFreeNavMesh>> mesh;
  std::unique_ptr<dtNavMeshQuery, Releaser<dtFreeNavMeshQuery>> query;
  bool isBaked = false;
  int linkVersion = -1;
  int version = 0;
};

}  // namespace vp::navigation
