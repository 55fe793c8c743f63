/*
 * Places the player's rig, passes on events from the hands and answers where the body, head and
 * hands are. The headset moves the head inside tracking space, so a placement moves the root and,
 * on request, takes the head's offset and yaw out of the target. Hands add themselves through
 * RegisterDataHand, after which listeners can subscribe here once instead of to each hand. The
 * pose queries combine the tracked camera with the root's rotation and scale, so their results
 * change as soon as the root moves.
 */
#include "game/mech/player/vp_player.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/math/rotation_helpers.h"
#include "game/mech/damage/damage_ring.h"
#include "game/mech/data_body/data_body_ballistic_teleport.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/pulses/player_speech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/story/wrist/notification_system.h"
#include "game/tools/claw/claw_manipulator.h"

namespace vp {

VP_DESCRIBE(VPPlayer, Component) {
  VP_FIELDS(container, playerRoot, dataBodyRoot, dataHandsRoot);
  VP_READOUT("CurrentSpace", self.GetCurrentSpace());

  VP_FIELDS(dataLocomotion, leftMindHand, rightMindHand, leftBallisticTeleport,
            rightBallsticTeleport);

  VP_FIELDS(bodyDamageRing);

  VP_FIELDS(speechController);
}

namespace {

// Keeps just the head's turn about the vertical axis. Pitch and roll are left out so that
// cancelling this rotation from the root cannot tilt the whole rig when the player looks down.
Quat GetHeadYawInTrackingSpace() {
  const Quat head = VPCameraAccess::Get().GetTrackingSpaceCameraLocalRotation();
  return ZoExtensions::AxisTwist(head, Vec3::Up());
}

}  // namespace

void VPPlayer::RegisterDataHand(IGrabber& hand) {
  // The check comes first, so a rejected grabber is neither listed nor subscribed to.
  if (!hand.IsPlayerHand()) Fail("Tried to register non-player hand {}", hand.GetMb()->GetName());
  // There is no check for duplicates: a hand registered twice is listed twice.
  AllDataHands.push_back(hand);
  hand.OnGrab.Add(*this, [this](IGrabber& grabber, Ref<VPObject> object) {
    OnAnyDataHandGrab.Raise(grabber, object);
  });
  hand.OnRelease.Add(*this, [this](IGrabber& grabber, Ref<VPObject> object) {
    OnAnyDataHandRelease.Raise(grabber, object);
  });
  // Only a mind hand has the bitten event; other player hands still get the grab and release
  // relays above.
  if (const Ref<MindHandTool> mindHand = hand.GetMb().As<MindHandTool>()) {
    mindHand->OnFingerBitten.Add(*this,
                                 [this](MindHandTool& bitten) { OnAnyFingerBitten.Raise(bitten); });
  }
}

Ref<MindHandTool> VPPlayer::GetMindHand(VPInput::Hand handSide) const {
  return handSide == VPInput::Hand::right ? rightMindHand : leftMindHand;
}

// Both mind hands must be set here, while the mech is optional and its claw tool is dropped only
// when there is one.
void VPPlayer::DropAll() {
  for (VPInput::Hand hand : kBothHands) GetMindHand(hand)->Drop(true);

  if (const Ref<VPMech> mech = VPGlobals::GetMech()) mech->clawManipulatorTool->Drop(false);
}

void VPPlayer::DisableHandCollisionsForTeleport() {
  for (VPInput::Hand hand : kBothHands) GetMindHand(hand)->TempDisableCollisionBeforeATeleport();
}

bool VPPlayer::GetDataBodyAndHandsActive() const {
  // The body root answers for the hands too, because the setter below switches both roots
  // together.
  return dataBodyRoot->GetSceneObject()->IsActiveSelf();
}

void VPPlayer::SetDataBodyAndHandsActive(bool active) {
  dataBodyRoot->GetSceneObject()->SetActive(active);
  dataHandsRoot->GetSceneObject()->SetActive(active);
}

void VPPlayer::SetPlayerRenderersSpace(VPSpaces space) {
  CurrentSpace = space;
  // Hands and teleport arcs may be unset and are skipped, but the locomotion and its capsule are
  // required.
  for (Ref<MindHandTool> hand : {leftMindHand, rightMindHand}) {
    if (hand) hand->SetLayer(space);
  }
  for (Ref<DataBodyBallisticTeleport> arc : {leftBallisticTeleport, rightBallsticTeleport}) {
    if (arc) arc->SetSpace(space);
  }
  dataLocomotion->capsule->GetSceneObject()->SetLayer(
      space == VPSpaces::MechInterior ? GameLayers::kInteriorDataBody : GameLayers::kDataBody);

  if (NotificationSystem::instance) NotificationSystem::instance->SetWorldSpace(space);
}

void VPPlayer::SetPlayerTransform(Vec3 newPos, Quat newRot, bool shouldCancelOutTrackingOffset,
                                  bool cancelRotOffset) {
  // Runs before the root moves, so the hands are already prepared when they are carried along.
  DisableHandCollisionsForTeleport();
  // The rotation must be set before the position, because GetHorizontalHeadOffset reads the root's
  // current rotation. With the old rotation, the head would land beside the target.
  playerRoot->SetRotation(cancelRotOffset ? newRot * GetHeadYawInTrackingSpace().Inverse()
                                          : newRot);
  // With an unrotated root of scale 2 and the head at (0.3, 1.6, 0.2), the offset is (0.6, 0,
  // 0.4). A target of (10, 0, 5) then puts the root at (9.4, 0, 4.6) and the head above the
  // target.
  playerRoot->SetPosition(shouldCancelOutTrackingOffset ? newPos - GetHorizontalHeadOffset()
                                                        : newPos);
  dataLocomotion->UpdateTorso(newPos);
}

void VPPlayer::SetPlayerTransform(const Transform& pose, bool shouldCancelOutTrackingOffset,
                                  bool cancelRotOffset) {
  SetPlayerTransform(pose.GetPosition(), pose.GetRotation(), shouldCancelOutTrackingOffset,
                     cancelRotOffset);
}

void VPPlayer::CachePlayerTransformInSpawnPoint(VPSpawnPoint& spawnPoint) const {
  spawnPoint.GetTransform()->SetPose(playerRoot->GetPosition() + GetHorizontalHeadOffset(),
                                     GetHeadYawInTrackingSpace() * playerRoot->GetRotation());
}

Vec3 VPPlayer::GetHorizontalHeadOffset() const {
  const Vec3 head = VPCameraAccess::Get().GetTrackingSpaceCameraLocalPosition();
  // Turns and scales the tracked position into world space, then drops the height. The x scale
  // stands for all axes, so the root must be scaled uniformly.
  return (playerRoot->GetRotation() * head * playerRoot->GetLossyScale().x).WithY(0.0f);
}

Vec3 VPPlayer::GetFeetPosition() const {
  VPCameraAccess& camera = VPCameraAccess::Get();
  // Goes down along the rig's own up axis, not the world's, so the result stays under the head
  // when the root is tilted.
  return camera.GetPosition(true) - playerRoot->GetUp() * camera.GetCameraHeight();
}

float VPPlayer::GetDataBodyHeight() const {
  // A tracked head height of 1.6 at a data scale of 0.5 gives 0.8. The mech and its transitioner
  // must exist.
  return VPCameraAccess::Get().GetTrackingSpaceCameraLocalPosition().y *
         VPGlobals::GetMech()->transitioner->GetPlayerScaleAsData();
}

float VPPlayer::GetDataBodyScale() const { return dataLocomotion->GetBodyScale(); }

Vec3 VPPlayer::GetInteriorSpaceHeadPosition() const {
  // Measures from the data body's root along world up, unlike GetFeetPosition, which follows the
  // root's tilt.
  return dataBodyRoot->GetPosition() + Vec3::Up() * GetDataBodyHeight();
}

VPTransform VPPlayer::GetDataBodyHandTransform(VPInput::Hand hand) const {
  return *GetMindHand(hand)->GetTransform();
}

VPTransform VPPlayer::GetPointerTransform(VPInput::Hand hand) const {
  return GetDataBodyHandTransform(hand);
}

VPTransform VPPlayer::GetHandPosition(VPInput::Hand hand) const {
  const VPCameraAccess& camera = VPCameraAccess::Get();
  return camera.MainCameraTransformTransform(
      camera.TrackingSpaceInverseTransformTransform(*VPInput::GetHandTransform(hand)));
}

}  // namespace vp
