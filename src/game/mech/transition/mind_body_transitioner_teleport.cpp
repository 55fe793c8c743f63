/*
 * Moves the player and the mech to a spawn pose in one step and switches what depends on the
 * player's current body: body mode, scale, renderers, active objects and player space. One entry
 * point picks a path by the spawn config, and the paths share `bodyMode`, `playerRoot` and the
 * mech's roots. The interior path needs the old `bodyMode`, so it reads it before overwriting it,
 * and it ends by seating the player if the config asks for the headset. The mech and interior
 * paths can work out the rig's pose from where the head is at that moment.
 */
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/mind_body_transitioner.h"
#include "game/objects/controls/turn_key.h"
#include "game/objects/controls/yole_obj_behavior.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

void MindBodyTransitioner::TeleportMechAndBody(const TeleportArgs& args) {
  const Ref<PilotableHeadset> headset = VPPlayerGlobals::I->pilotableHeadset;
  switch (args.Config) {
    case SpawnConfig::StandaloneDataBody:
      ResetHeadsetForTeleport();
      return TeleportAsStandaloneDataBody(args);
    case SpawnConfig::PossessingMech:
      TeleportAsMech(args);
      return ResetHeadsetForTeleport();
    case SpawnConfig::DataBodyInMech:
    case SpawnConfig::PilotableHeadset:
      // A headset that is loading from a mutiny handles the teleport itself, for either of these
      // two configs. Body mode and player space are left alone here, and the flag is cleared so
      // that the next teleport takes the normal path.
      if (headset && headset->GetLoadingFromMutiny()) {
        mech->locomotion->SetIsUnderExteriorControl(true);
        headset->TeleportToPos(args.Position, args.Rotation, false);
        headset->SetLoadingFromMutiny(false);
        return;
      }
      ResetHeadsetForTeleport();
      return TeleportIntoInterior(args);
  }
}

void MindBodyTransitioner::ResetHeadsetForTeleport() {
  PilotableHeadsetManager::ResetToHeadset = false;
  if (VPPlayerGlobals::I->IsInHeadset()) PilotableHeadsetManager::ResetAfterMerge();
}

void MindBodyTransitioner::TeleportAsStandaloneDataBody(const TeleportArgs& args) {
  bodyMode = BodyMode::Data;
  player->GetTransform()->SetParent(VPPlayerGlobals::I->GetTransform()->GetParent());
  player->GetTransform()->SetLocalScale(Vec3::One());
  player->dataLocomotion->SetEnabled(true);
  player->SetPlayerRenderersSpace(VPSpaces::World);
  player->SetDataBodyAndHandsActive(true);
  playerRoot->SetParent(player->GetTransform());
  playerRoot->SetLocalScale(Vec3::One());
  mech->containerRoot->GetSceneObject()->SetActive(false);
  // A cockpit that is switched off never sees the player leave.
  MechControlCenter::IsPlayerInControlArea = false;
  MechControlCenter::IsPlayerAtLevers = false;

  player->SetPlayerTransform(args.Position, args.Rotation, /*shouldCancelOutTrackingOffset=*/true,
                             /*cancelRotOffset=*/true);
  player->dataLocomotion->UpdateLastTeleportTimestamp();
  VPStaticInterior::SetPlayerSpace(VPSpaces::World, /*keepCameraOffsets=*/true);
}

void MindBodyTransitioner::TeleportAsMech(const TeleportArgs& args) {
  bodyMode = BodyMode::Mech;
  player->SetPlayerRenderersSpace(VPSpaces::World);
  player->SetDataBodyAndHandsActive(false);
  mech->containerRoot->GetSceneObject()->SetActive(true);

  playerRoot->SetLocalScale(Vec3::Splat(playerScaleAsMech));
  PlaceHeadOver(args.Position, args.Rotation);
  Physics::SyncTransforms();
  mechMotionRoot->SetPose(args.Position, args.Rotation);
  VPStaticInterior::SetPlayerSpace(VPSpaces::World, /*keepCameraOffsets=*/false);
}

void MindBodyTransitioner::TeleportIntoInterior(const TeleportArgs& args) {
  // This must come before `bodyMode` changes below: tools are taken from the hands and the mech is
  // turned only if the player was the mech until now.
  if (bodyMode == BodyMode::Mech) {
    for (VPInput::Hand hand : kBothHands) mech->handManager->UnEquipToolsForDataHand(hand);
    TurnMechUnderHands(args.Rotation);
  }
  bodyMode = BodyMode::Data;
  player->SetPlayerRenderersSpace(VPSpaces::MechInterior);
  player->SetDataBodyAndHandsActive(true);
  mech->containerRoot->GetSceneObject()->SetActive(true);

  // With the headset config the mech keeps its pose, because `args` then holds the headset's
  // target, which `SeatInHeadset` uses.
  if (args.Config == SpawnConfig::DataBodyInMech) {
    mechMotionRoot->SetPose(args.Position, args.Rotation);
  }
  Physics::SyncTransforms();
  player->dataLocomotion->UpdateLastTeleportTimestamp();
  lastMechInteriorLocalPos = Vec3::Up() * defaultMechInteriorHeightOffset;
  mechInteriorMotionRoot->SetLocalPosition(lastMechInteriorLocalPos);

  if (args.AdjustResetBodyInMech) {
    const VPTransform start = *GetDataBodyStart();
    PlaceHeadOver(start.position, start.rotation);
  }
  if (args.ResetMovingPlatformDelta) mech->locomotion->ResetMovingPlatform();
  playerRoot->SetLocalScale(Vec3::One());
  VPStaticInterior::SetPlayerSpace(VPSpaces::MechInterior, /*keepCameraOffsets=*/true);

  if (args.Config == SpawnConfig::PilotableHeadset) SeatInHeadset(args);
}

// Needs a headset in the player globals, as the pointer is used without a test. The body mode,
// active objects and spaces that `TeleportIntoInterior` has set are set again after `Init`, and
// the headset is moved last, once the player has been added.
void MindBodyTransitioner::SeatInHeadset(const TeleportArgs& args) {
  PilotableHeadset& headset = *VPPlayerGlobals::I->pilotableHeadset;
  headset.Init();
  mech->containerRoot->GetSceneObject()->SetActive(true);
  player->SetDataBodyAndHandsActive(true);
  bodyMode = BodyMode::Data;
  player->SetPlayerRenderersSpace(VPSpaces::MechInterior);
  VPStaticInterior::SetPlayerSpace(VPSpaces::MechInterior, /*keepCameraOffsets=*/true);
  headset.Yole()->ResetToNeutral();
  headset.AddPlayer();
  headset.TurnOn();
  headset.IgnitionKey()->SetToOn();
  playerRoot->SetLocalScale(Vec3::One());
  headset.TeleportToPos(args.Position, args.Rotation, /*stop=*/false);
}

void MindBodyTransitioner::PlaceHeadOver(Vec3 position, Quat rotation) const {
  const VPTransform head = VPInput::GetHeadTransformInTrackingSpace();
  // Taken from the head's right, so that its pitch does not matter.
  const Quat headYaw = Quat::LookRotation(Cross(head.GetRight(), Vec3::Up()));
  // Solves rig * head = target for the yaw. With the head turned 90 degrees in tracking space and
  // a target of 30, the rig gets -60.
  const Quat rigRotation = rotation * headYaw.Inverse();
  // The head's height is left out, so the rig's floor lies at the target's height. For an
  // unturned, unscaled rig with the head at (0.5, 1.7, 0.2) and a target of (10, 0, 0), the rig
  // goes to (9.5, 0, -0.2).
  playerRoot->SetPose(position - rigRotation * head.position.WithY(0.0f), rigRotation);
}

}  // namespace vp
