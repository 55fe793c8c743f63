#pragma once

#include "engine/math/curve.h"
#include "engine/scene/transform.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class MechLocomotion;
class Renderer;

/// Shows the mech's whole body while the player rides in the pilotable headset, with arms and legs
/// moved onto it, and turns the mech to face the headset.
class Roro3rdPersonBodyController final : public Component {
 public:
  /// 1 while the player is inside the headset, else 0.
  float FirstToThirdPersonBlend = 0.0f;
  /// How far the hips are from their first-person place, in their parent's space.
  Vec3 ThirdPersonLocalHipsOffset;
  /// Where the hands idle, in the world.
  VPTransform ThirdPersonHandPosL;
  VPTransform ThirdPersonHandPosR;

  float ThirdPersonHeight = 0.0f;  ///< Stands in for the tracked head's height.
  Ref<Transform> LeftShoulderOrigin;
  Ref<Transform> RightShoulderOrigin;
  Ref<Transform> LeftHipOrigin;
  Ref<Transform> RightHipOrigin;

 private:
  VP_DESCRIBED(Roro3rdPersonBodyController);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;

  void TurnTowardHeadset(Vec3 headsetForward);
  void AimPupil();
  void PlaceHips();
  void PlaceLimbRoot(Transform& root, const VPTransform& firstPerson,
                     const Transform& origin) const;
  void SwayHands();
  void SetRenderersEnabled(bool enable);

  Vec3 BodyIdealOffsetFromFirstPerson;  // in the interior's coordinates
  Ref<Transform> DynamicExteriorRoot;
  Ref<Transform> HipsRoot;
  Ref<SceneObject> HatchDoor;  // shown while the mech is possessed
  Ref<Transform> PupilRotator;
  float MaxPupilRotAngsX = 0.0f;
  float MaxPupilRotAngsY = 0.0f;
  Curve XAngMultByY;  // a factor on the pitch limit, by the share of its limit that the yaw uses
  Ref<Transform> PupilTarget;

  float defHipScale = 1.0f;
  VPTransform defShoulderL;
  VPTransform defShoulderR;
  VPTransform defHipL;
  VPTransform defHipR;
  Ref<Transform> shoulderL;
  Ref<Transform> shoulderR;
  Ref<Transform> hipL;
  Ref<Transform> hipR;
  std::vector<Ref<Renderer>> thirdPersonRenderers;
  bool renderersEnabled = false;
  Vec3 firstPersonHipRootDefPos;
  float dynExtDefScale = 1.0f;
  Ref<MechLocomotion> locomotion;
};

}  // namespace vp
