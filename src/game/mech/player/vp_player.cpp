#include "game/mech/player/vp_player.h"

#include "engine/scene/prelude.h"
#include "game/core/math/rotation_helpers.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/objects/grabbing/grabber.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

VP_DESCRIBE(VPPlayer, Component) {
  VP_FIELDS(container, playerRoot, dataBodyRoot, dataHandsRoot);
  VP_READOUT("CurrentSpace", self.GetCurrentSpace());

  // TODO(mech): list dataLocomotion and the two teleport arcs.

  // TODO(mech): list bodyDamageRing.

  // TODO(objects): list the two mind hands.

  // TODO(render): list speechController.
}

namespace {

Quat GetHeadYawInTrackingSpace() {
  const Quat head = VPCameraAccess::Get().GetTrackingSpaceCameraLocalRotation();
  return ZoExtensions::AxisTwist(head, Vec3::Up());
}

}  // namespace

void VPPlayer::RegisterDataHand(IGrabber& hand) {
  if (!hand.IsPlayerHand()) Fail("Tried to register non-player hand {}", hand.GetMb()->GetName());
  AllDataHands.push_back(hand);
  hand.OnGrab.Add(*this, [this](IGrabber& grabber, Ref<VPObject> object) {
    OnAnyDataHandGrab.Raise(grabber, object);
  });
  hand.OnRelease.Add(*this, [this](IGrabber& grabber, Ref<VPObject> object) {
    OnAnyDataHandRelease.Raise(grabber, object);
  });
  // TODO(objects): forward a mind hand's finger-bitten event to OnAnyFingerBitten.
}

Ref<MindHandTool> VPPlayer::GetMindHand(VPInput::Hand handSide) const {
  return handSide == VPInput::Hand::right ? rightMindHand : leftMindHand;
}

void VPPlayer::DropAll() {
  // TODO(objects): both mind hands drop what they hold, with sound.

  // TODO(tools): the mech's claw drops its object, without sound.
}

bool VPPlayer::GetDataBodyAndHandsActive() const {
  return dataBodyRoot->GetSceneObject()->IsActiveSelf();
}

void VPPlayer::SetDataBodyAndHandsActive(bool active) {
  dataBodyRoot->GetSceneObject()->SetActive(active);
  dataHandsRoot->GetSceneObject()->SetActive(active);
}

void VPPlayer::SetPlayerRenderersSpace(VPSpaces space) {
  CurrentSpace = space;
  // TODO(objects): each mind hand that exists moves into the space (SetLayer).

  // TODO(mech): each teleport arc that exists moves into it, and the capsule takes its layer.

  // TODO(story): the wrist notifications move into it (NotificationSystem::SetWorldSpace).
}

void VPPlayer::SetPlayerTransform(Vec3 newPos, Quat newRot, bool shouldCancelOutTrackingOffset,
                                  bool cancelRotOffset) {
  // TODO(objects): both mind hands TempDisableCollisionBeforeATeleport.
  playerRoot->SetRotation(cancelRotOffset ? newRot * GetHeadYawInTrackingSpace().Inverse()
                                          : newRot);
  playerRoot->SetPosition(shouldCancelOutTrackingOffset ? newPos - GetHorizontalHeadOffset()
                                                        : newPos);
  // TODO(mech): dataLocomotion->UpdateTorso(newPos).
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
  return (playerRoot->GetRotation() * head * playerRoot->GetLossyScale().x).WithY(0.0f);
}

Vec3 VPPlayer::GetFeetPosition() const {
  VPCameraAccess& camera = VPCameraAccess::Get();
  return camera.GetPosition(true) - playerRoot->GetUp() * camera.GetCameraHeight();
}

float VPPlayer::GetDataBodyHeight() const {
  // TODO(mech): times the transitioner's playerScaleAsData.
  return VPCameraAccess::Get().GetTrackingSpaceCameraLocalPosition().y;
}

float VPPlayer::GetDataBodyScale() const {
  // TODO(mech): the data-body locomotion's BodyScale.
  return playerRoot->GetLossyScale().x;
}

Vec3 VPPlayer::GetInteriorSpaceHeadPosition() const {
  return dataBodyRoot->GetPosition() + Vec3::Up() * GetDataBodyHeight();
}

VPTransform VPPlayer::GetDataBodyHandTransform(VPInput::Hand hand) const {
  // TODO(objects): the world pose of that side's mind hand.
  return GetHandPosition(hand);
}

VPTransform VPPlayer::GetHandPosition(VPInput::Hand hand) const {
  const VPCameraAccess& camera = VPCameraAccess::Get();
  return camera.MainCameraTransformTransform(
      camera.TrackingSpaceInverseTransformTransform(*VPInput::GetHandTransform(hand)));
}

}  // namespace vp
