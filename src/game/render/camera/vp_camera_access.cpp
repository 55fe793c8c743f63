/*
 * Tracks which camera game code looks through and places its rig in the world. SetMainCamera
 * records the camera, its transform and its tracking-space root, applies the height offset and
 * raises the change event. SetOffsetFromPlayerRoot and RefreshCameraOffset then position that
 * root, either under the player root or through a space's transform. Poses in the space's
 * coordinates come from a cache that the first reader of a frame fills. Initialize has to run
 * before there is a fallback to switch to.
 */
#include "game/render/camera/vp_camera_access.h"

#include "engine/base/immortal.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/components/lifetime/on_destroyed_listener.h"
#include "game/core/math/math_helpers.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

Ref<Transform> FindPlayerRoot() {
  return VPGlobals::GetPlayerGlobals() ? VPGlobals::GetPlayerRoot() : nullptr;
}

}  // namespace

VPCameraAccess& VPCameraAccess::Get() { return Immortal<VPCameraAccess>(); }

void VPCameraAccess::Initialize(Ref<Transform> trackingCamera, Ref<Camera> fallBackCamera) {
  trackingSpaceCamera = trackingCamera;
  // The built rig has the root, offset node and camera that SetMainCamera demands. Its root is
  // remembered so that ReturnRigToPlayerRoot does not hang it under the player.
  if (!fallBackCamera) {
    fallbackTrackingRoot = SceneObject::Create("FC - TRACKING ROOT")->GetTransform();
    const auto offset = SceneObject::Create("FC-OFFSET", fallbackTrackingRoot)->GetTransform();
    fallBackCamera = SceneObject::Create("FALLBACK CAMERA", offset)->AddComponent<Camera>();
  }
  fallbackCamera = fallBackCamera;
  fallbackCamera->SetEnabled(false);
}

void VPCameraAccess::SetMainCamera(Ref<Camera> camera, Ref<Transform> overrideTrackingSpaceRoot) {
  if (!camera) {
    if (!mainCamera && fallbackCamera) SetMainCamera(fallbackCamera);
    return;
  }
  const Ref<Transform> offsetNode = camera->GetTransform()->GetParent();
  // An offset node is needed even with an override, because SetCameraHeightOffset writes to the
  // camera's parent. Failing here, before any assignment, leaves the previous main camera in
  // place.
  if (!offsetNode || !(overrideTrackingSpaceRoot || offsetNode->GetParent())) {
    Fail("{} cannot be the main camera: put it under an offset node and a tracking-space root",
         camera->GetSceneObject()->GetPath());
  }
  if (camera != fallbackCamera) OnDestroyedListener::Subscribe(camera, &OnCameraDestroyed);

  mainCamera = camera;
  cachedMainCameraTransform = camera->GetTransform();
  trackingSpaceRoot =
      overrideTrackingSpaceRoot ? overrideTrackingSpaceRoot : offsetNode->GetParent();
  // The new rig's offset node may not have the stored height yet, so it is applied again, and
  // before the event so that listeners find the rig complete.
  SetCameraHeightOffset(cameraHeightOffset);
  OnMainCameraChanged.Raise(*this);
}

void VPCameraAccess::SetMainCameraWithDontReParent(Ref<Camera> camera) {
  // Set before the call because OnMainCameraChanged is raised inside it, and a listener that
  // changes the offset transform there must already find the flag.
  dontReparentFlag = true;
  SetMainCamera(camera);
}

void VPCameraAccess::OnCameraDestroyed(Ref<Camera> camera) {
  if (camera == mainCamera) Get().SetMainCamera(Get().fallbackCamera);
}

Ref<Transform> VPCameraAccess::GetDataBodyHeadTransform() const {
  if (!VPGlobals::GetPlayerGlobals() || !VPGlobals::GetPlayer()) return nullptr;
  const Ref<DataBodyLocomotion> body = VPGlobals::GetPlayer()->dataLocomotion;
  return body ? body->headRigidbody->GetTransform() : nullptr;
}

bool VPCameraAccess::PlayerOffsetCacheNeedsUpdate() const {
  return lastFrameCachedBeforePlayerOffset != Time::FrameCount();
}

void VPCameraAccess::CacheCamTransformBeforePlayerOffset() {
  if (!cachedMainCameraTransform) return;
  lastFrameCachedBeforePlayerOffset = Time::FrameCount();
  // The space or the player may have moved since the rig was placed.
  RefreshCameraOffset();
  // Read after the refresh, which may just have moved the camera along with its root.
  VPTransform pose = *cachedMainCameraTransform;
  Vec3 scale = cachedMainCameraTransform->GetLossyScale();
  if (OffsetFromPlayerRoot) {
    // Takes the camera from world coordinates back to the space's fixed ones. Without rotation or
    // scaling, a space at (100, 0, 0) and a player root at (2, 0, 0) put the rig at (102, 0, 0); a
    // camera 1.7 above it, at (102, 1.7, 0), becomes (2, 1.7, 0).
    pose = EvenMoreExtensions::InverseTransformTransform(*OffsetFromPlayerRoot, pose);
    scale = MathHelpers::PairwiseDivide(scale, OffsetFromPlayerRoot->GetLossyScale());
  }
  cachedPosBeforePlayerOffset = pose.position;
  cachedRotBeforePlayerOffset = pose.rotation;
  cachedScaleBeforePlayerOffset = scale;
}

Vec3 VPCameraAccess::GetPosition(bool beforeOffsetFromPlayer) {
  if (!cachedMainCameraTransform) return Vec3::Zero();
  if (!beforeOffsetFromPlayer) return cachedMainCameraTransform->GetPosition();
  if (PlayerOffsetCacheNeedsUpdate()) CacheCamTransformBeforePlayerOffset();
  return cachedPosBeforePlayerOffset;
}

Quat VPCameraAccess::GetRotation(bool beforeOffsetFromPlayer) {
  if (!cachedMainCameraTransform) return Quat::Identity();
  if (!beforeOffsetFromPlayer) return cachedMainCameraTransform->GetRotation();
  if (PlayerOffsetCacheNeedsUpdate()) CacheCamTransformBeforePlayerOffset();
  return cachedRotBeforePlayerOffset;
}

Vec3 VPCameraAccess::GetForward(bool beforeOffsetFromPlayer) {
  return GetRotation(beforeOffsetFromPlayer) * Vec3::Forward();
}

void VPCameraAccess::SetOffsetFromPlayerRoot(Ref<Transform> value, bool preserveCamPosOnNull) {
  OffsetFromPlayerRoot = value;
  if (value) {
    RefreshCameraOffset();
  } else if (trackingSpaceRoot) {
    ReturnRigToPlayerRoot(preserveCamPosOnNull);
  }
  dontReparentFlag = false;
  // Drops a pose cached earlier in this frame under the former offset, so that the next read works
  // it out again.
  lastFrameCachedBeforePlayerOffset = -1;
}

void VPCameraAccess::ReturnRigToPlayerRoot(bool preserveCamPos) {
  const VPTransform formerPose = *trackingSpaceRoot;
  const Vec3 formerScale = trackingSpaceRoot->GetLossyScale();
  // Clearing the local pose first lets SetParent, which keeps it, put the rig exactly on the
  // player root. The former world pose has to be saved before this.
  trackingSpaceRoot->SetLocalPose(Vec3::Zero(), Quat::Identity());
  trackingSpaceRoot->SetLocalScale(Vec3::One());

  const Ref<Transform> playerRoot = FindPlayerRoot();
  // The fallback rig and a flagged one stop here, with their local pose reset but their parent
  // unchanged.
  if (!playerRoot || trackingSpaceRoot == fallbackTrackingRoot || dontReparentFlag) return;
  trackingSpaceRoot->SetParent(playerRoot, Keep::LocalPose);
  if (preserveCamPos) {
    // The rig now sits at zero under the player root, so giving that root the rig's former pose
    // puts the rig back where it stood, and the camera with it.
    playerRoot->SetPose(formerPose.position, formerPose.rotation);
    playerRoot->SetLocalScale(formerScale);
  }
}

void VPCameraAccess::RefreshCameraOffset() {
  const Ref<Transform> playerRoot = FindPlayerRoot();
  if (!OffsetFromPlayerRoot || !playerRoot || !trackingSpaceRoot) return;
  const VPTransform pose =
      EvenMoreExtensions::TransformTransform(*OffsetFromPlayerRoot, *playerRoot);
  trackingSpaceRoot->SetPose(pose.position, pose.rotation);
  trackingSpaceRoot->SetLocalScale(MathHelpers::PairwiseDivide(
      OffsetFromPlayerRoot->GetLossyScale(), playerRoot->GetLocalScale()));
}

void VPCameraAccess::SetCameraHeightOffset(float offset) {
  cameraHeightOffset = offset;
  // Overwrites the whole local position, so the offset node's x and z become 0.
  if (mainCamera) mainCamera->GetTransform()->GetParent()->SetLocalPosition(Vec3::Up() * offset);
}

float VPCameraAccess::GetCameraHeight() const {
  // Needs a main camera. The local height is measured from the offset node and so leaves the
  // offset out: 1.2 plus an offset of 0.4 gives 1.6.
  return cachedMainCameraTransform->GetLocalPosition().y + cameraHeightOffset;
}

Color VPCameraAccess::GetClearColor() const {
  return mainCamera ? mainCamera->clearColor : Color::Clear();
}

void VPCameraAccess::SetClearColor(Color color) {
  if (mainCamera) mainCamera->clearColor = color;
}

VPTransform VPCameraAccess::MainCameraTransformTransform(const VPTransform& worldTransform) const {
  return EvenMoreExtensions::TransformTransform(*cachedMainCameraTransform, worldTransform);
}

VPTransform VPCameraAccess::TrackingSpaceInverseTransformTransform(
    const VPTransform& worldTransform) const {
  return EvenMoreExtensions::InverseTransformTransform(*trackingSpaceCamera, worldTransform);
}

Vec3 VPCameraAccess::GetTrackingSpaceCameraLocalPosition() const {
  return trackingSpaceCamera->GetLocalPosition() + Vec3::Up() * cameraHeightOffset;
}

Quat VPCameraAccess::GetTrackingSpaceCameraLocalRotation() const {
  return trackingSpaceCamera->GetLocalRotation();
}

void VPCameraAccess::SetTrackingSpaceCamera(Ref<Transform> trackingSpaceCam) {
  trackingSpaceCamera = trackingSpaceCam;
}

bool VPCameraAccess::IsInMainCameraFrustum(Renderer& renderer) {
  return IsInMainCameraFrustum(renderer.GetBounds());
}

bool VPCameraAccess::IsInMainCameraFrustum(const Bounds& bounds) {
  if (!mainCamera) return false;
  if (std::exchange(lastPlaneCalcFrame, Time::FrameCount()) != Time::FrameCount()) {
    cameraPlanes = mainCamera->GetFrustum();
  }
  return cameraPlanes.Intersects(bounds);
}

bool VPCameraAccess::IsInMainCameraFrustum(Vec3 point) {
  if (!mainCamera) return false;
  const Vec3 seen = mainCamera->WorldToViewport(point);
  // A point behind the camera can also project into the 0..1 square, so the depth is tested as
  // well. Points on the edge count as seen.
  return seen.z > 0.0f && seen.x >= 0.0f && seen.x <= 1.0f && seen.y >= 0.0f && seen.y <= 1.0f;
}

}  // namespace vp
