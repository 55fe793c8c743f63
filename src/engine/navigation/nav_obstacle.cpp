/*
 * Lists an obstacle in the registry from being enabled until disabled, when it is erased by value,
 * wherever it stands in the list.
 */
#include "engine/navigation/nav_obstacle.h"

#include "engine/navigation/internal/registry.h"
#include "engine/scene/prelude.h"

namespace vp {

using navigation::Registry;

VP_DESCRIBE(NavObstacle, Component) { VP_FIELDS(shape, center, radius, height, size); }

void NavObstacle::WhenEnabled() { Registry::Get().obstacles.push_back(this); }
void NavObstacle::WhenDisabled() { std::erase(Registry::Get().obstacles, Ref<NavObstacle>(this)); }

}  // namespace vp
