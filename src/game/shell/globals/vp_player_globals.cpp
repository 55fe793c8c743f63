#include "game/shell/globals/vp_player_globals.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/vehicles/headset/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(VPPlayerGlobals, Component) {
  VP_FIELDS(playerRoot, mech, player, playerCamera, pilotableHeadset, hideInHeadset);
  // TODO(larvae): describe larvaeManager.
  // TODO(robots): describe droneManager and turretManager.
  VP_OPERATIONS(SetIsInHeadset);
}

Event<VPPlayerGlobals&> VPPlayerGlobals::OnNewSingletonSet;
Event<VPPlayerGlobals&> VPPlayerGlobals::_onSingletonSet;

BodyMode VPPlayerGlobals::GetBodyMode() const {
  // TODO(mech): the body mode of the mech's transitioner.
  return BodyMode::Data;
}

Ref<Transform> VPPlayerGlobals::GetActiveRoot() const {
  return GetBodyMode() == BodyMode::Mech ? player->playerRoot : mech->motionRoot;
}

VPSpaces VPPlayerGlobals::GetPlayerSpace() const {
  return GetBodyMode() == BodyMode::Mech ? VPSpaces::World : player->GetCurrentSpace();
}

bool VPPlayerGlobals::IsPlayingBodyTransition() const {
  // TODO(mech): the transitioner is playing, or VPGlobals' fishEyeManager exists and is animating.
  return false;
}

Ref<Transform> VPPlayerGlobals::GetPlayerTarget() const {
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
  _onSingletonSet.Raise(*this);
  _onSingletonSet.Clear();
  OnNewSingletonSet.Raise(*this);
}

void VPPlayerGlobals::WhenEnabled() { VPCameraAccess::Get().SetMainCamera(playerCamera); }

}  // namespace vp
