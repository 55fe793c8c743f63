#include "game/shell/globals/vp_player_globals.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

VP_DESCRIBE(VPPlayerGlobals, Component) {
  VP_FIELDS(playerRoot, playerCamera, hideInHeadset);
  // TODO(mech): describe mech and player.
  // TODO(larvae): describe larvaeManager.
  // TODO(robots): describe droneManager and turretManager.
  // TODO(vehicles): describe pilotableHeadset.
  VP_OPERATIONS(SetIsInHeadset);
}

Event<VPPlayerGlobals&> VPPlayerGlobals::OnNewSingletonSet;
Event<VPPlayerGlobals&> VPPlayerGlobals::_onSingletonSet;

BodyMode VPPlayerGlobals::GetBodyMode() const {
  // TODO(mech): the body mode of the mech's transitioner.
  return BodyMode::Data;
}

Ref<Transform> VPPlayerGlobals::GetActiveRoot() const {
  // TODO(mech): the VPPlayer's player root in Mech mode, the VPMech's motion root otherwise.
  return playerRoot;
}

VPSpaces VPPlayerGlobals::GetPlayerSpace() const {
  // TODO(mech): World in Mech mode, the VPPlayer's current space otherwise.
  return {};
}

bool VPPlayerGlobals::IsPlayingBodyTransition() const {
  // TODO(mech): the transitioner is playing, or VPGlobals' fishEyeManager exists and is animating.
  return false;
}

Ref<Transform> VPPlayerGlobals::GetPlayerTarget() const {
  // TODO(vehicles): the pilotable headset's forwardTransform while the player is inside.
  // TODO(mech): the mech's eyeCenter.
  return playerRoot;
}

bool VPPlayerGlobals::IsInHeadset() const {
  // TODO(vehicles): the pilotable headset's playerInside.
  return false;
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
