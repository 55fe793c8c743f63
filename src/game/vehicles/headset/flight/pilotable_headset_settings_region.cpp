/*
 * Keeps the headset's list of active settings regions in step with the trigger volumes it is in.
 * Entering appends this region, while leaving it or disabling it removes it. The list belongs to
 * the headset, and its order records which region was entered last.
 */
#include "game/vehicles/headset/flight/pilotable_headset_settings_region.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

namespace {

// Goes through the rigid body, so a hit on any collider attached to the headset's body finds the
// headset.
Ref<PilotableHeadset> HeadsetOf(const Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  return body ? body->FindComponent<PilotableHeadset>() : nullptr;
}

}  // namespace

VP_DESCRIBE(PilotableHeadsetSettingsRegion, Component) { VP_FIELDS(settings, stopOnEnter); }

void PilotableHeadsetSettingsRegion::WhenWoken() {
  colliders = FindAllInChildren<Collider>();
  for (const Ref<Collider>& collider : colliders) collider->SetTrigger(true);
  GetSceneObject()->SetLayer(GameLayers::kMechWalkable);
}

void PilotableHeadsetSettingsRegion::WhenDisabled() {
  // Disabling takes the region off the list directly, without relying on an exit event. The
  // globals may already be gone by then.
  if (!VPPlayerGlobals::I) return;
  if (const Ref<PilotableHeadset> headset = VPPlayerGlobals::I->pilotableHeadset) {
    std::erase(headset->currentSettingsRegions, Ref<PilotableHeadsetSettingsRegion>(this));
  }
}

void PilotableHeadsetSettingsRegion::WhenTriggerEntered(Collider& other) {
  const Ref<PilotableHeadset> headset = HeadsetOf(other);
  if (!headset) return;
  auto& regions = headset->currentSettingsRegions;
  // Listed once even when several colliders enter; a repeat entry keeps its place in the order.
  if (std::ranges::find(regions, Ref<PilotableHeadsetSettingsRegion>(this)) == regions.end()) {
    regions.push_back(this);
  }
  if (stopOnEnter && headset->Throttle()) headset->Throttle()->ResetLever();
}

void PilotableHeadsetSettingsRegion::WhenTriggerExited(Collider& other) {
  if (const Ref<PilotableHeadset> headset = HeadsetOf(other)) {
    std::erase(headset->currentSettingsRegions, Ref<PilotableHeadsetSettingsRegion>(this));
  }
}

}  // namespace vp
