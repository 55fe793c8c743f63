/*
 * Links places and hazards in a level to the headset manager. A checkpoint hands over its
 * transform as the reset place, and a death trigger requests a reset when its collision trigger
 * reports the headset entering.
 */
#include "game/vehicles/headset/hazards/headset_checkpoint.h"

#include "engine/scene/prelude.h"
#include "game/vehicles/headset/hazards/headset_collision_trigger.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

VP_DESCRIBE(HeadsetCheckpoint, Component) { VP_OPERATIONS(ActivateCheckpoint); }

void HeadsetCheckpoint::ActivateCheckpoint() {
  PilotableHeadsetManager::SetCheckpoint(GetTransform());
}

VP_DESCRIBE(HeadsetDeathTrigger, Component) {
  VP_FIELDS(hct);
  VP_OPERATIONS(KillHeadset);
}

void HeadsetDeathTrigger::WhenStarted() {
  hct = FindComponent<HeadsetCollisionTrigger>();
  // Adds the trigger component when the object has none, so the subscription below has something
  // to attach to.
  if (!hct) hct = GetSceneObject()->AddComponent<HeadsetCollisionTrigger>();
  hct->OnPlayerEnter.Add(*this, &HeadsetDeathTrigger::KillHeadset);
}

void HeadsetDeathTrigger::KillHeadset() { PilotableHeadsetManager::ResetHeadset(); }

}  // namespace vp
