/*
 * Places an event object at its t on a path and runs its action when the mech's root object enters
 * its trigger.
 */
#include "game/rooms/splines/path_events.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {

VP_DESCRIBE(BasePathEvent, Component) {
  VP_FIELDS(_path, _t);
  VP_OPERATIONS(DoEvent, Init);
}

VP_DESCRIBE(BaseTriggerPathEvent, BasePathEvent) {}

void BaseTriggerPathEvent::Init() { GetTransform()->SetPosition(GetPath()->GetPoint(GetT())); }

void BaseTriggerPathEvent::WhenEnabled() { GetSceneObject()->SetLayer(GameLayers::kMechWalkable); }

void BaseTriggerPathEvent::WhenTriggerEntered(Collider& other) {
  // The match is by exact object name, so renaming that object would stop these events.
  if (other.GetName() != "MechMotionRoot") return;
  Log::Info("BTPE: {}", ZoExtensions::GetFullHierarchyAsString(*other.GetSceneObject()));
  DoTriggerEvent();
}

}  // namespace vp
