#pragma once

#include <Recast.h>

#include <memory>

#include "engine/navigation/nav_surface.h"

namespace vp::navigation {

/// Frees what Recast or Detour allocated.
template <auto release>
struct Releaser {
  void operator()(auto* pointer) const { release(pointer); }
};

/// The walkable polygons of a surface. Recast keeps area 0 for itself, so theirs are ours plus one.
struct Polygons {
  std::unique_ptr<rcPolyMesh, Releaser<rcFreePolyMesh>> outlines;
  std::unique_ptr<rcPolyMeshDetail, Releaser<rcFreePolyMeshDetail>> heights;

  bool IsEmpty() const { return !outlines || outlines->npolys == 0; }
};

/// Throws when Recast fails.
Polygons BakePolygons(const NavSurface& surface);

}  // namespace vp::navigation
