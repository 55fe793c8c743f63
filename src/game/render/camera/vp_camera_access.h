#pragma once

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/scene/event.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class Camera;
class Renderer;
class Transform;

/// Where game code finds the camera. A camera rig has three levels: the tracking-space root, which
/// places the player; the offset node, which carries the height offset; and the camera.
///
/// Inside an interior space the rig is placed through that space's moving transform, while game
/// logic runs in the space's fixed coordinates. `beforeOffsetFromPlayer` asks for those.
class VPCameraAccess {
 public:
  static inline Event<VPCameraAccess&> OnMainCameraChanged;

  /// The one that `VPGlobals` initialises and hands out.
  static VPCameraAccess& Get();

  /// Without a fallback camera it builds a rig for one. The fallback stays disabled.
  void Initialize(Ref<Transform> trackingCamera, Ref<Camera> fallBackCamera = nullptr);

  /// The tracking-space root is the camera's grandparent, unless one is given. With no camera, it
  /// keeps the present one or else takes the fallback, which also follows a destroyed main camera.
  /// Throws for a camera that is not in a rig.
  void SetMainCamera(Ref<Camera> camera, Ref<Transform> overrideTrackingSpaceRoot = nullptr);
  /// For menus: the next change of the offset transform does not re-parent this camera's rig.
  void SetMainCameraWithDontReParent(Ref<Camera> camera);
  static Ref<Camera> GetMainCamera() { return mainCamera; }
  Ref<Transform> GetMainCameraTransform() const { return cachedMainCameraTransform; }
  Ref<Transform> GetTrackingSpaceRoot() const { return trackingSpaceRoot; }
  /// Whatever the body mode. Empty for a player without a data body.
  Ref<Transform> GetDataBodyHeadTransform() const;

  /// The pose in the space's coordinates is worked out once a frame, at the first call. Without a
  /// main camera the answer is the origin.
  Vec3 GetPosition(bool beforeOffsetFromPlayer = true);
  Quat GetRotation(bool beforeOffsetFromPlayer = true);
  Vec3 GetForward(bool beforeOffsetFromPlayer = true);
  bool PlayerOffsetCacheNeedsUpdate() const;
  void CacheCamTransformBeforePlayerOffset();

  /// The moving transform of the space that the player is in; empty in the world.
  Ref<Transform> OffsetFromPlayerRoot;
  /// With none, the rig goes back under the player root, and `preserveCamPosOnNull` moves that root
  /// so that the view does not jump.
  void SetOffsetFromPlayerRoot(Ref<Transform> value, bool preserveCamPosOnNull = true);
  /// Places the rig where the offset transform maps the player root.
  void RefreshCameraOffset();

  /// Metres that seated play adds to the tracked height.
  static float GetCameraHeightOffset() { return cameraHeightOffset; }
  static void SetCameraHeightOffset(float offset);
  float GetCameraHeight() const;

  /// Transparent black without a main camera.
  Color GetClearColor() const;
  void SetClearColor(Color color);

  /// From the main camera's local space to the world.
  VPTransform MainCameraTransformTransform(const VPTransform& worldTransform) const;
  /// From the world to the tracked camera's local space.
  VPTransform TrackingSpaceInverseTransformTransform(const VPTransform& worldTransform) const;
  /// With the height offset.
  Vec3 GetTrackingSpaceCameraLocalPosition() const;
  Quat GetTrackingSpaceCameraLocalRotation() const;
  void SetTrackingSpaceCamera(Ref<Transform> trackingSpaceCam);

  /// All in world coordinates, and false without a main camera. Boxes are tested against the view
  /// as it was at the frame's first test.
  static bool IsInMainCameraFrustum(Renderer& renderer);
  static bool IsInMainCameraFrustum(const Bounds& bounds);
  static bool IsInMainCameraFrustum(Vec3 point);

 private:
  static void OnCameraDestroyed(Ref<Camera> camera);
  void ReturnRigToPlayerRoot(bool preserveCamPos);

  static inline Ref<Camera> mainCamera;
  static inline float cameraHeightOffset = 0.0f;
  static inline Frustum cameraPlanes;
  static inline int lastPlaneCalcFrame = -1;

  Ref<Camera> fallbackCamera;
  Ref<Transform> fallbackTrackingRoot;
  Ref<Transform> trackingSpaceRoot;
  Ref<Transform> cachedMainCameraTransform;
  Ref<Transform> trackingSpaceCamera;
  bool dontReparentFlag = false;

  int lastFrameCachedBeforePlayerOffset = -1;
  Vec3 cachedPosBeforePlayerOffset;
  Quat cachedRotBeforePlayerOffset;
  Vec3 cachedScaleBeforePlayerOffset = Vec3::One();
};

}  // namespace vp
