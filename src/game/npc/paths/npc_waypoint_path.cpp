/*
 * Implements the stops of an NPC route and the operations that edit the route. A stop asks its
 * headset or mech trigger whether the awaited target is inside. The path keeps its stops in
 * walking order and names their objects by index, and FixNames brings the names back in line after
 * that order has changed.
 */
#include "game/npc/paths/npc_waypoint_path.h"

#include "engine/scene/prelude.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/vehicles/headset/hazards/headset_collision_trigger.h"

namespace vp {
namespace {

std::string NameOfWaypoint(size_t index) { return fmt::format("Waypoint {}", index); }

}  // namespace

VP_DESCRIBE(NPCWaypoint, Component) {
  VP_FIELDS(OnBushEnter, OnBushExit, waitForHeadset, headsetCollisionTrigger, waitForMech,
            mechCollisionTrigger);
}

bool NPCWaypoint::IsTargetInside() const {
  // The headset wins when both waits are on. If its trigger is unset, the mech is asked instead.
  if (waitForHeadset && headsetCollisionTrigger) return headsetCollisionTrigger->headsetInside;
  return waitForMech && mechCollisionTrigger && mechCollisionTrigger->IsMechInside();
}

VP_DESCRIBE(NPCWaypointPath, Component) {
  VP_FIELDS(waypointPath);
  VP_OPERATIONS(AddNewWaypoint, DeleteWaypointAtIndex, PopulatePathFromChildren, FixNames);
}

void NPCWaypointPath::AddNewWaypoint() {
  // The name uses the size before the new stop is added, so the first is "Waypoint 0".
  const Ref<SceneObject> object =
      SceneObject::Create(NameOfWaypoint(waypointPath.size()), GetTransform());
  if (!waypointPath.empty()) {
    object->GetTransform()->SetPosition(waypointPath.back()->GetTransform()->GetPosition());
  }
  waypointPath.push_back(object->AddComponent<NPCWaypoint>());
}

void NPCWaypointPath::DeleteWaypointAtIndex(int index) {
  if (index < 0 || index >= std::ssize(waypointPath)) return;
  // An entry that is already null has no object to destroy and is only erased.
  if (const Ref<NPCWaypoint> waypoint = waypointPath[index])
    DestroyImmediately(waypoint->GetSceneObject());
  // The later names stay as they were: without stop 1, "Waypoint 2" sits at index 1 until FixNames
  // runs.
  waypointPath.erase(waypointPath.begin() + index);
}

void NPCWaypointPath::PopulatePathFromChildren() {
  waypointPath.clear();
  for (Ref<Transform> child : GetTransform()->GetChildren()) {
    // The order of the children becomes the order of the route, and a child that lacks the
    // component gets one.
    waypointPath.push_back(child->FindOrAddComponent<NPCWaypoint>());
  }
  FixNames();
}

void NPCWaypointPath::FixNames() {
  for (size_t i = 0; i < waypointPath.size(); ++i) {
    waypointPath[i]->GetSceneObject()->SetName(NameOfWaypoint(i));
  }
}

}  // namespace vp
