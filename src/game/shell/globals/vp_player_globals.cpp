/*
 * Publishes the current player and mech, and works out from the body mode and the headset which
 * root, space and target apply. Waking replaces the static references, sets the main camera and
 * then tells listeners. Most queries read mech or player directly, so those fields must be
 * assigned before anyone asks.
 */
#include "game/shell/globals/vp_player_globals.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/enemies/robots/turret/turret_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(VPPlayerGlobals, Component) {
  VP_FIELDS(playerRoot, mech, player, playerCamera, larvaeManager, pilotableHeadset, droneManager,
            turretManager, hideInHeadset);
  VP_OPERATIONS(SetIsInHeadset);
}

Event<VPPlayerGlobals&> VPPlayerGlobals::OnNewSingletonSet;
// One-shot counterpart of OnNewSingletonSet: its listeners are dropped after the next wake-up,
// while those of the other event hear later ones too.
Event<VPPlayerGlobals&> VPPlayerGlobals::_onSingletonSet;

BodyMode VPPlayerGlobals::GetBodyMode() const { return mech->transitioner->GetBodyMode(); }

// A flat screen's player drives the mech from behind, and the mech's own root goes where it is
// driven; the player's root there is the data body, left behind in the interior.
Ref<Transform> VPPlayerGlobals::GetActiveRoot() const {
  const bool isFlatScreen = VPGlobals::I && VPGlobals::I->currentGameMode == VPGameMode::NonVr;
  return GetBodyMode() == BodyMode::Mech && !isFlatScreen ? player->playerRoot : mech->motionRoot;
}

VPSpaces VPPlayerGlobals::GetPlayerSpace() const {
  // In the mech the space is World whatever the player object reports.
  return GetBodyMode() == BodyMode::Mech ? VPSpaces::World : player->GetCurrentSpace();
}

bool VPPlayerGlobals::IsPlayingBodyTransition() const {
  const Ref<FishEyeManager> fishEye = VPGlobals::I->fishEyeManager;
  // The transition counts as playing until both the transitioner and the fish-eye effect are done;
  // a missing fish-eye manager is ignored.
  return mech->transitioner->IsPlayingTransition() || (fishEye && fishEye->IsAnimating());
}

Ref<Transform> VPPlayerGlobals::GetPlayerTarget() const {
  // IsInHeadset is true only if pilotableHeadset is set, so the first branch does not read an
  // empty reference.
  return IsInHeadset() ? pilotableHeadset->forwardTransform : mech->eyeCenter;
}

bool VPPlayerGlobals::IsInHeadset() const {
  return pilotableHeadset && pilotableHeadset->IsPlayerInside();
}

void VPPlayerGlobals::SetIsInHeadset(bool isInHeadset) {
  for (Ref<SceneObject> object : hideInHeadset)
    ZoExtensions::SetActiveGentle(*object, !isInHeadset);
}

void VPPlayerGlobals::WhenWoken() {
  I = this;
  Mech = mech;
  VPCameraAccess::Get().SetMainCamera(playerCamera);
  // Raised after I, Mech and the main camera are set, so listeners can already use them.
  _onSingletonSet.Raise(*this);
  _onSingletonSet.Clear();
  OnNewSingletonSet.Raise(*this);
}

// Claims the main camera again when this object is re-enabled, as another may have become the main
// one meanwhile.
void VPPlayerGlobals::WhenEnabled() { VPCameraAccess::Get().SetMainCamera(playerCamera); }

}  // namespace vp
