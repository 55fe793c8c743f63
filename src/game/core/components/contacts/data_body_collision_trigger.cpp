/*
 * Turns the engine's trigger callbacks into player events by two tests: whether the player's
 * present space is permitted, then whether the collider belongs to the data body. Both must pass
 * before the flag changes, and it changes before the event is raised, so handlers read the new
 * value.
 */
#include "game/core/components/contacts/data_body_collision_trigger.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

bool IsDataBody(const Collider& other) {
  const Ref<DataBodyLocomotion> body = VPGlobals::GetPlayer()->dataLocomotion;
  // The head is matched by scene object, so whichever collider on that object touches the volume
  // counts.
  return body && (body->IsBodyCollider(other) ||
                  body->headRigidbody->GetSceneObject() == other.GetSceneObject());
}

}  // namespace

VP_DESCRIBE(DataBodyCollisionTrigger, Component) {
  VP_FIELDS(AllowStandaloneDataBody, AllowInteriorDataBody, OnPlayerEnter, OnPlayerExit);
  VP_READOUT("playerInside", self.playerInside);
}

bool DataBodyCollisionTrigger::PermitCollisions() const {
  // Without player globals the answer is no, before the space is read.
  if (!VPGlobals::GetPlayerGlobals()) return false;
  return VPGlobals::GetPlayerSpace() == VPSpaces::World ? AllowStandaloneDataBody
                                                        : AllowInteriorDataBody;
}

void DataBodyCollisionTrigger::WhenWoken() {
  col = FindComponent<Collider>();
  if (col) col->SetTrigger(true);
}

void DataBodyCollisionTrigger::WhenTriggerEntered(Collider& other) {
  if (!PermitCollisions() || !IsDataBody(other)) return;
  playerInside = true;
  OnPlayerEnter.Raise();
}

void DataBodyCollisionTrigger::WhenTriggerExited(Collider& other) {
  if (!PermitCollisions() || !IsDataBody(other)) return;
  playerInside = false;
  OnPlayerExit.Raise();
}

}  // namespace vp
