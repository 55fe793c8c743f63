/*
 * Tracks whether the mech is inside one steam source and reports it to the shared SteamManager.
 * Entering the trigger notifies the manager, while leaving it or shutting the source off clears
 * the manager's fog flag. With no manager present, only the local inside flag changes.
 */
#include "game/chapters/spa/steam/spa_steam_hitbox.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/core/game_layers.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(SpaSteamHitbox, VPObjectBehavior) {
  VP_FIELDS(col);
  VP_OPERATIONS(Deactivate);
  VP_READOUT("playerInside", self.IsPlayerInside());
  VP_READOUT("hasPlayerHitMe", self.HasPlayerHitMe());
}

void SpaSteamHitbox::WhenStarted() {
  // The shop-vac may neither eat nor grab a cloud of steam.
  if (const Ref<VPObject> object = GetBaseObjSafe()) {
    object->isConsumable = false;
    object->ungrabbable = true;
  }
}

bool SpaSteamHitbox::IsMech(const Collider& other) {
  const Ref<SceneObject> object = other.GetSceneObject();
  return object->GetLayer() == GameLayers::kMech && other.FindComponent<MechLocomotion>();
}

void SpaSteamHitbox::WhenTriggerEntered(Collider& other) {
  if (!IsMech(other)) return;
  playerInside = true;
  const Ref<SteamManager> steam = SteamManager::i;
  if (!steam) return;
  // The mark is set only when a manager is there to raise the event, so an earlier entry without
  // one does not use up the first hit.
  if (!hasPlayerHitMe) {
    hasPlayerHitMe = true;
    steam->OnSteamHitMech.Raise();
  }
  steam->OnPlayerEnterSteam();
}

void SpaSteamHitbox::WhenTriggerExited(Collider& other) {
  if (!IsMech(other)) return;
  playerInside = false;
  if (SteamManager::i) SteamManager::i->insideFogHazard = false;
}

void SpaSteamHitbox::Deactivate() {
  // The fog flag is shared between sources, so one that the mech is not in must leave it alone.
  if (!playerInside) return;
  playerInside = false;
  if (SteamManager::i) SteamManager::i->insideFogHazard = false;
}

}  // namespace vp
