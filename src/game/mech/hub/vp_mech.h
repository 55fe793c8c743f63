#pragma once

#include <unordered_map>

#include "engine/scene/transform.h"
#include "game/render/materials/vp_shader_variant_requester.h"

namespace vp {

class BaseMindBodyTransitioner;
class CapsuleCollider;
class CharacterController;
class ClawManipulator;
class DamageRing;
class DisarmedTool;
class FireManager;
class LarvaeCaptureDevice;
class MechControlCenter;
class MechHandManager;
class MechIris;
class MechLocomotion;
class MechPropManager;
class MechShoulderDoor;
class MechUI;
class PlugGun;
class PuppetTool;
class RigidBody;
class RoommateCoordinator;
class Roro3rdPersonBodyController;
class RoroFlapController;
class RoroLegsIK;
class ShopVacTool;
class SphereCollider;
class VPDoor;
class VPRoom;
class VPStaticInterior;
class VPTool;

/// The player's mech, through which each of its parts is reached. There is one, in the player
/// scene.
class VPMech final : public Component, public IVPShaderVariantRequesterBase {
 public:
  Ref<Transform> containerRoot;  ///< Off while the player is a data body alone in the world.
  Ref<Transform> motionRoot;     ///< The mech's position and heading.
  Ref<Transform> interiorRoot;   ///< Carries the interior's coordinates into the world.
  Ref<Transform> passengerParent;
  Ref<Transform> eyeRoot;
  Ref<Transform> eyeCenter;  ///< What enemies aim at.
  Ref<Transform> interiorEyeCenter;
  Ref<Transform> InteriorAudioEmitterRoot;
  Ref<Transform> sequenceGeoParent;  ///< Where story sequences put their interior geometry.
  Ref<Transform> roroTalkTarget;     ///< Where the onboard AI's voice plays.
  Ref<Transform> rotationRef;        ///< Rewritten by `GetRotation`.

  Ref<CapsuleCollider> bodyHitDetector;
  Ref<SphereCollider> eyeHitDetector;
  Ref<RigidBody> eyeHitDetectorRb;
  Ref<Collider> characterControllerCollider;
  /// A collider is part of the mech's body when it is listed here.
  std::vector<Ref<Collider>> mechColliders;
  /// Each of the mech's tools enters its colliders when it wakes.
  std::unordered_map<Ref<Collider>, Ref<VPTool>> colliderToToolDict;

  Ref<BaseMindBodyTransitioner> transitioner;
  Ref<MechLocomotion> locomotion;
  Ref<MechIris> iris;
  Ref<MechHandManager> handManager;
  Ref<MechControlCenter> controlCenter;
  Ref<RoommateCoordinator> roommateCoordinator;
  Ref<MechPropManager> propManager;
  Ref<VPStaticInterior> staticMechInterior;
  Ref<DamageRing> irisDamageRing;
  Ref<LarvaeCaptureDevice> larvaeCaptureDevice;
  Ref<MechUI> mechUI;
  Ref<FireManager> fireManager;
  Ref<RoroLegsIK> legsIKController;
  Ref<Roro3rdPersonBodyController> thirdPersonBodyController;
  Ref<RoroFlapController> flapController;
  Ref<MechShoulderDoor> shoulderDoor;

  Ref<ClawManipulator> clawManipulatorTool;
  Ref<ShopVacTool> vacuumTool;
  Ref<PlugGun> boxingGloveTool;  ///< Of the right arm.
  Ref<PlugGun> boxingGloveToolLeft;
  Ref<PuppetTool> puppetTool;
  Ref<DisarmedTool> leftDisarmedTool;
  Ref<DisarmedTool> rightDisarmedTool;

  Ref<VPRoom> MainRoom;
  Ref<VPRoom> VacuumRoom;
  Ref<VPRoom> ServerRoom;
  Ref<VPRoom> HangarRoom;
  Ref<VPRoom> BushUpperRoom;
  Ref<VPRoom> BushLowerRoom;
  Ref<VPRoom> RezovudovRoom;
  Ref<VPRoom> BatteryRoom;
  Ref<VPRoom> Bathroom;
  Ref<VPRoom> ShoulderBalconyRoom;
  Ref<VPRoom> LeftShoulderRoom;

  Ref<VPDoor> DoorBathroom;
  Ref<VPDoor> DoorBushBattery;
  Ref<VPDoor> DoorBushServer;
  Ref<VPDoor> DoorCanopy;
  Ref<VPDoor> DoorHangarBattery;
  Ref<VPDoor> DoorHangarFannyPack;
  Ref<VPDoor> DoorKeyCase;
  Ref<VPDoor> DoorMainroomServer;
  Ref<VPDoor> DoorMainroomShoulder;
  Ref<VPDoor> DoorMainroomVacuum;
  Ref<VPDoor> DoorServerBridge;
  Ref<VPDoor> DoorShoulderServer;

  /// These glitch while the arm's tool is shocked.
  std::vector<Ref<Renderer>> LeftArmShockRenderers;
  std::vector<Ref<Renderer>> RightArmShockRenderers;

  Ref<CharacterController> GetCharacterController() const;
  Vec3 GetRootPosition() const { return motionRoot->GetPosition(); }
  /// Turned the way the mech faces for the player: by the head's yaw while it is possessed.
  Ref<Transform> GetRotation();

  /// With `mechArmCounts`, a collider of an arm gives the tool in that arm's hand.
  Ref<VPTool> ColliderToTool(Ref<Collider> collider, bool mechArmCounts = false) const;
  template <class T>
  Ref<T> ColliderToTool(Ref<Collider> collider, bool mechArmCounts = false) const {
    return ColliderToTool(collider, mechArmCounts).template As<T>();
  }

  /// `threshold` is the cosine of the largest angle off the eye's forward.
  static bool IsPointWithinIrisViewpoint(Vec3 point, float threshold = 0.5f);

  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

 private:
  VP_DESCRIBED(VPMech);
};

}  // namespace vp
