/*
 * Reports the headset entering and leaving a trigger volume, through events and a flag that can be
 * polled. Colliders on which no headset component is found are ignored.
 */
#include "game/vehicles/headset/hazards/headset_collision_trigger.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(HeadsetCollisionTrigger, Component) { VP_FIELDS(OnPlayerEnter, OnPlayerExit); }

void HeadsetCollisionTrigger::WhenWoken() { GetSceneObject()->SetLayer(GameLayers::kMechWalkable); }

void HeadsetCollisionTrigger::WhenTriggerEntered(Collider& other) {
  if (!other.FindComponent<PilotableHeadset>()) return;
  // Set before the event is raised, so listeners that read the flag see the new state.
  headsetInside = true;
  OnPlayerEnter.Raise();
}

void HeadsetCollisionTrigger::WhenTriggerExited(Collider& other) {
  if (!other.FindComponent<PilotableHeadset>()) return;
  headsetInside = false;
  OnPlayerExit.Raise();
}

}  // namespace vp
