/*
 * Copies the list of children once, at waking, so children added later are not in the route.
 */
#include "game/npc/paths/waypoint_path.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(WaypointPath, Component) { VP_FIELDS(isLooping, gizmoColor, onlyDrawIfSelected); }

void WaypointPath::WhenWoken() { points = GetTransform()->GetChildren(); }

}  // namespace vp
