#pragma once

#include <vector>

#include "game/core/math/vp_transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/vp_spatial_target.h"
#include "game/objects/grabbing/grabber.h"

namespace vp {

class DaverudNpc;
class VPAudioEvent;

/// Daverud's cane. Its handle always travels toward a desired pose: resting, gesturing while he
/// talks, walking while he moves, pointing at a target, or whatever a caller sets. Once a step has
/// covered most of the way it sticks to that pose. Its tip can carry an object.
class DaverudCane final : public Component, public IGrabber {
 public:
  /// Daverud calls it when he starts.
  void InitializeFromNpc(Ref<DaverudNpc> ownerDaverud);
  void SetPointTarget(VPSpatialTarget target);
  /// Back to the idle choice.
  void ClearPointTarget();
  /// Holds only while the idle choice is off.
  void SetTargetPose(VPSpatialTarget newPose);
  void SetTargetPose(VPSpatialTarget newPose, float velocity);
  void PlayIdle();
  /// Stabs the voice box and keeps it raised on the tip.
  RoutineHandle CinematicSkewer(Ref<VPObject> voiceBox);
  /// The pose that points the cane's tip, along its down axis, at the target.
  VPTransform GetPointAtTransform(Vec3 target) const;
  bool HasMatchedDesiredTrans() const;

  bool IsPlayerHand() const override { return false; }
  bool HasCustomGrabLogic() const override { return true; }
  Ref<Component> GetMb() const override { return this; }
  Ref<VPObject> GetGrabbedObject() const override { return GrabbedObject; }
  VPTransform GetGrabAnchor() const override { return *tipLocator; }
  VPTransform GetHeldObjectAnchor() const override;
  VPInput::Hand GetHandSide() const override { return VPInput::Hand::left; }
  std::span<const Ref<Collider>> GetGrabberColliders() const override { return GrabberColliders; }
  /// The point and the sound flag are not used: the object is taken at its point nearest the tip.
  void Grab(VPObject& obj, Vec3 grabPoint, bool playSound) override;
  /// Raises `OnRelease` even with nothing held.
  void Drop(bool playSound) override;
  void HandleTriggeredHapticThing(float /*hapticsIntensity*/) override {}
  bool HandleHeldCollisionEnter(const Collision& /*collision*/) override { return false; }
  void ExecuteCustomGrabLogic() override;

 private:
  VP_DESCRIBED(DaverudCane);

  static constexpr float k_matchedDistance = 0.01f;   // metres
  static constexpr float k_matchedAngle = 0.0025f;    // degrees
  static constexpr float k_snapShare = 0.95f;         // of the way left, covered in one step
  static constexpr float k_skewerReach = 0.05f;       // metres from the tip that count as a hit
  static constexpr float k_windupDuration = 0.5f;     // seconds
  static constexpr float k_aimPause = 1.0f;           // seconds
  static constexpr float k_impactPause = 0.5f;        // seconds
  static constexpr float k_pullBackDuration = 0.25f;  // seconds

  void EveryFrame() override;
  void EveryPhysicsStep() override;
  void ChooseIdlePose();
  void FollowDesiredPose();
  void SetHandlePose(const VPTransform& pose);
  Routine CinematicSkewerSequence(Ref<VPObject> voiceBox);
  /// Draws the handle back from the resting pose along the stab's line while turning its down axis
  /// onto that line.
  RoutineHandle DrawBack(Vec3 stabDirection, float distance, float duration);

  Ref<Transform> handleMotionRoot;
  Ref<Transform> tipLocator;
  Ref<Transform> gesturalLocator;
  Ref<Transform> walkLocator;
  Ref<Transform> pointBodyCenterLocator;
  Ref<Transform> poseResting;
  float skewerSpeed = 5.0f;                  // metres a second
  float defaultPoseMatchingVelocity = 5.0f;  // metres a second
  float pointMaxYAmplitude = 0.0f;           // metres up or down from the body centre
  float pointRadiusFromBody = 0.0f;          // metres
  float stabWindupDist = 0.5f;               // metres
  Ref<VPAudioEvent> sfx_cinematicStab;

  VPTransform localGrabOffset;  // in the held object's frame
  VPSpatialTarget desiredPose;
  float currentPoseMatchingVelocity = 0.0f;
  bool shouldOverrideDefaultPoseFollowing = false;
  bool wantsIdlePose = true;
  bool hasSnappedToTargetPose = false;
  VPSpatialTarget pointAtTarget;
  Ref<DaverudNpc> daverud;
  Ref<VPObject> GrabbedObject;
  std::vector<Ref<Collider>> GrabberColliders;
};

}  // namespace vp
