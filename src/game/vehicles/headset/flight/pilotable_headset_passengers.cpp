// Who sits in the headset: the player with the room and lighting overrides that hold while seated,
// the co-pilots, and the move between the mech's interior and the world.
#include <algorithm>

#include "engine/scene/prelude.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/game_layers.h"
#include "game/core/scene/transform_helpers.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/hands/goo_hand.h"
#include "game/objects/object/vp_object.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/pulses/sonar_fx_manager.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/portals/vp_portal.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/scenes/vp_scene_root_settings.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/flight/pilotable_headset_vfx.h"
#include "game/vehicles/headset/sonar/sonar_scanner.h"

namespace vp {

namespace {

constexpr int kSeatedPostProcessOrder = 99999;
constexpr std::string_view kSeatedPostProcessName = "PilotableHeadset";
constexpr float kBoostExposure = 0.5f;
constexpr float kOutsideBoostShare = 0.25f;

}  // namespace

// The passenger is the parent of the player's root, so the whole rig moves into the seat.
// RemovePlayer looks up the same parent and relies on it being unchanged.
void PilotableHeadset::AddPlayer() {
  VPGlobals::GetPlayer()->SetPlayerTransform(subtitlesRoot->GetPosition(),
                                             subtitlesRoot->GetRotation(), true, true);
  AddPassenger(VPGlobals::GetPlayerRoot()->GetParent(), true);
  if (knifeSwitchObject) knifeSwitchObject->ungrabbable = false;
  if (extRoot) extRoot->SetActive(false);
}

void PilotableHeadset::RemovePlayer() {
  if (extRoot) extRoot->SetActive(true);
  if (knifeSwitchObject) {
    // The switch is dropped before it becomes ungrabbable, so no hand is left holding it.
    knifeSwitchObject->DropMe();
    knifeSwitchObject->ungrabbable = true;
  }
  RemovePassenger(VPGlobals::GetPlayerRoot()->GetParent(), true);
}

// The map records both who is seated and where each passenger came from. A second add must be
// ignored: it would store the seat as the original parent, and RemovePassenger would then put the
// passenger back into the seat.
void PilotableHeadset::AddPassenger(Ref<Transform> passenger, bool isPlayer) {
  if (!passenger || passengerToOriginalTransformDict.contains(passenger)) return;
  passengerToOriginalTransformDict[passenger] = passenger->GetParent();
  if (!isPlayer) {
    nonPlayerPassengers.push_back(passenger);
    passenger->SetParent(passengerRoot);
    ExtensionMethods::ResetTransformation(*passenger);
    return;
  }
  playerInside = true;
  VPGlobals::GetPlayer()->dataLocomotion->SetEnabled(false);
  // The hangar is pinned to a fixed level of detail only if it is active, and the headset's room
  // then takes over the hangar's visibility list.
  if (hangarRoom && hangarRoom->IsActiveAndEnabled()) {
    hangarRoom->overridingLOD = true;
    hangarRoom->overrideLOD = VPRoomLODs::RoomLevel0;
    if (headsetRoom) headsetRoom->alwaysVisibleRooms = hangarRoomEnabledR2RVis;
  }
  VPRoomManager& rooms = *VPRoomManager::GetInstance();
  rooms.overrideInsideRoom = headsetRoom;
  if (VPSceneRootSettings::HeadsetExteriorOverrideRoom) {
    rooms.overrideOutsideRoom = VPSceneRootSettings::HeadsetExteriorOverrideRoom;
  }
  rooms.EnableAggressiveLODMode = VPSceneRootSettings::HeadsetUsesAggressiveLODMode;
  rooms.ForceOutsideRoomVisible = true;
  // The callback captures this, so it has to be taken off the stack, under the same name, before
  // the headset is destroyed. RemovePassenger does so for the player.
  rooms.AddPostProcessToStack(
      *this, std::string(kSeatedPostProcessName),
      [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
        ApplyEnvironmentPostProcess(inside, outside);
      },
      kSeatedPostProcessOrder);
  passenger->SetParent(playerPassengerRoot);
  ExtensionMethods::ResetTransformation(*passenger);
  // Raised last, so listeners find the overrides set and the player already in the seat.
  OnPlayerEnterExit.Raise(true);
}

// Undoes AddPassenger, and ignores anyone who is not seated. The room overrides are cleared to
// null and false rather than to what they held before the player sat down.
void PilotableHeadset::RemovePassenger(Ref<Transform> passenger, bool isPlayer) {
  const auto seated = passengerToOriginalTransformDict.find(passenger);
  if (!passenger || seated == passengerToOriginalTransformDict.end()) return;
  if (isPlayer) {
    playerInside = false;
    VPGlobals::GetPlayer()->dataLocomotion->SetEnabled(true);
    VPRoomManager& rooms = *VPRoomManager::GetInstance();
    rooms.overrideInsideRoom = nullptr;
    rooms.overrideOutsideRoom = nullptr;
    rooms.EnableAggressiveLODMode = false;
    rooms.ForceOutsideRoomVisible = false;
    rooms.RemovePostProcessFromStack(*this, kSeatedPostProcessName);
    if (hangarRoom) hangarRoom->overridingLOD = false;
    // Listeners run while the player is still parented to the seat and listed in the map. The
    // entry found above is used after they return, so they must leave it in place.
    OnPlayerEnterExit.Raise(false);
  } else {
    std::erase(nonPlayerPassengers, passenger);
  }
  // The parent is copied out first, because erasing the entry invalidates the iterator.
  const Ref<Transform> originalParent = seated->second;
  passengerToOriginalTransformDict.erase(seated);
  passenger->SetParent(originalParent);
  // The passenger ends at the origin of the original parent, not at the pose held before sitting
  // down.
  ExtensionMethods::ResetTransformation(*passenger);
}

// Blends the outside into the inside as the flap comes down, then tints both for boost. The blend
// has to come first, or the outside's boost tint would be mixed into the inside as well.
void PilotableHeadset::ApplyEnvironmentPostProcess(EnvironmentProperties& inside,
                                                   EnvironmentProperties& outside) {
  const float down = flapController ? flapController->DownAmount : 0.0f;
  // Squaring keeps the outside faint at first: a flap halfway down blends in 0.25 of it, and one
  // fully down blends in all.
  inside.Blend(inside, outside, down * down);
  const float boost = vfx ? vfx->GetBoostInterp() : 0.0f;
  // Full boost multiplies the exposure by 1.5. The outside gets no exposure change and only a
  // quarter of the tint.
  inside.AdjustExposure(1.0f + kBoostExposure * boost);
  inside.sceneLightColor = Lerp(inside.sceneLightColor, BoostLightColor, boost);
  inside.sceneShadowColor = Lerp(inside.sceneShadowColor, BoostShadowColor, boost);
  outside.sceneLightColor =
      Lerp(outside.sceneLightColor, BoostLightColor, kOutsideBoostShare * boost);
  outside.sceneShadowColor =
      Lerp(outside.sceneShadowColor, BoostShadowColor, kOutsideBoostShare * boost);
}

// Wakes and sets up an NPC already listed in coPilots; seating is left to AddPassenger.
void PilotableHeadset::AddCoPilot(HeadsetPassengers passenger, bool shouldRegister) {
  const Ref<VPNpc> coPilot = GetCopilot(passenger);
  if (!coPilot) return;
  if (!coPilot->GetSceneObject()->IsActiveSelf()) coPilot->GetSceneObject()->SetActive(true);
  if (passenger != HeadsetPassengers::Zozivo) {
    coPilot->dialogueSource->GetSceneObject()->SetLayer(GameLayers::kExteriorDynamic);
  }
  if (shouldRegister) coPilot->RegisterIdent(true);
}

// Returns null both for a seat beyond the list, which is logged, and for an empty entry, which is
// not, so callers must check.
Ref<VPNpc> PilotableHeadset::GetCopilot(HeadsetPassengers passenger) const {
  const size_t seat = static_cast<size_t>(passenger);
  if (seat >= coPilots.size()) {
    Log::Error("{}: coPilots has no entry for {}: give it one for each of the four seats",
               GetLabel(), EnumName(passenger));
    return nullptr;
  }
  return coPilots[seat];
}

// Moves the headset's transform from the mech's interior to the world, then gives the hull,
// windshield portal, player and zozivo's dialogue the same space. These have to change together,
// or parts of the headset would count as being in different spaces.
void PilotableHeadset::SwapSpacesForOn() {
  const Ref<VPSceneRoot> root = ZoExtensions::GetSceneRoot(*this);
  VPStaticInterior::SwapTransformSpace(*GetTransform(),
                                       root ? root->GetDynamicSpawnRoot() : nullptr,
                                       VPSpaces::MechInterior, VPSpaces::World);
  SetHullSpace(VPSpaces::World);
  if (windshieldPortal) windshieldPortal->AttachedToSpace = VPSpaces::World;
  if (playerInside) VPStaticInterior::SetPlayerSpace(VPSpaces::World, false);
  if (zozivo) zozivo->dialogueSource->SetDialogueTargetSpace(VPSpaces::World);
}

// Sets the same spaces back to the interior but does not move the transform itself, unlike
// SwapSpacesForOn.
void PilotableHeadset::SetInsideMech() {
  SetHullSpace(VPSpaces::MechInterior);
  if (windshieldPortal) windshieldPortal->AttachedToSpace = VPSpaces::MechInterior;
  if (playerInside) VPStaticInterior::SetPlayerSpace(VPSpaces::MechInterior, true);
  if (zozivo) zozivo->dialogueSource->SetDialogueTargetSpace(VPSpaces::MechInterior);
}

void PilotableHeadset::ToggleSonar(bool s, bool shaderFXHardDisabled) {
  sonarOn = s;
  if (!sonarScanner) return;
  sonarScanner->SetSonarFXHardDisabled(shaderFXHardDisabled);
  // Once sonarOn is false, EveryPhysicsStep no longer updates the scanner, so the effect's global
  // values are reset here rather than left at their last state.
  if (!s && sonarScanner->GetSonarFx()) sonarScanner->GetSonarFx()->ResetGlobalVars();
}

// Shares sidePanelRoot with EnableSidePanel, so whichever was called last decides whether the
// panel shows. Only this method records inTrenchScene.
void PilotableHeadset::SetInTrenchScene(bool s) {
  if (sidePanelRoot) sidePanelRoot->SetActive(!s);
  inTrenchScene = s;
}

void PilotableHeadset::EnableSidePanel(bool enable) {
  if (sidePanelRoot) sidePanelRoot->SetActive(enable);
  if (discardHeadsetGoo) discardHeadsetGoo->GetSceneObject()->SetActive(enable);
}

void PilotableHeadset::EnableSideGoo(bool enable) {
  if (gooHandRoot) gooHandRoot->SetActive(enable);
}

void PilotableHeadset::EnableSkysphere(bool enable) {
  if (skySphere) skySphere->SetActive(enable);
}

}  // namespace vp
