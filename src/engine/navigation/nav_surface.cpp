/*
 * Validates surfaces and areas on loading and lists the enabled surfaces in the registry, where
 * queries can find them. The mesh and its baking belong to the `BakedMesh` that each surface owns.
 */
#include "engine/navigation/nav_surface.h"

#include "engine/navigation/internal/baked_mesh.h"
#include "engine/navigation/internal/registry.h"
#include "engine/scene/prelude.h"

namespace vp {

using navigation::Registry;

VP_DESCRIBE(NavBakeSettings) {
  VP_FIELDS(agentRadius, agentHeight, stepHeight, maxSlope, cellSize, cellHeight);
}

VP_DESCRIBE(NavSurface, Component) {
  VP_FIELDS(agentType, area, layers, wholeScene, settings);
  VP_OPERATIONS(Bake);
  VP_ORDER(navigation::kNavigationOrder);
}

NavSurface::NavSurface() : mesh(std::make_unique<navigation::BakedMesh>(*this)) {}
NavSurface::~NavSurface() = default;

void NavSurface::WhenLoaded() {
  navigation::CheckArea(area);
  for (float length : {settings.agentHeight, settings.cellSize, settings.cellHeight}) {
    // Negated so that NaN fails too: every comparison with NaN is false. Infinity passes the first
    // test and needs the second.
    if (!(length > 0.0f && std::isfinite(length))) {
      Fail("agentHeight, cellSize and cellHeight must be finite and above 0");
    }
  }
  for (float length : {settings.agentRadius, settings.stepHeight}) {
    // Unlike the lengths above, these may be 0.
    if (!(length >= 0.0f && std::isfinite(length))) {
      Fail("agentRadius and stepHeight must be finite and at least 0");
    }
  }
}

void NavSurface::WhenEnabled() { Registry::Get().surfaces.push_back(this); }
// The result is dropped: the call is made to have the mesh baked now, not at the first query.
void NavSurface::WhenStarted() { navigation::BakedMesh::Of(*this); }
void NavSurface::WhenDisabled() { std::erase(Registry::Get().surfaces, Ref<NavSurface>(this)); }

void NavSurface::Bake() { mesh->Bake(); }

VP_DESCRIBE(NavArea, Component) { VP_FIELDS(area, walkable, ignored); }

void NavArea::WhenLoaded() { navigation::CheckArea(area); }

}  // namespace vp
