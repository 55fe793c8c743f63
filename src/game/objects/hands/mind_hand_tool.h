#pragma once

#include <array>

#include "engine/scene/layers.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/hands/hand_pose.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class BoxCollider;
class Material;
class MindHandAnimator;
class RigidBody;

/// A hand of the data body. It follows its controller through physics, grabs what is in reach, and
/// pulls what is further off toward itself along a beam.
class MindHandTool : public Component, public IGrabber {
 public:
  enum class GrabState { idle = 0, pull = 1, grab = 2, removingHeadset = 3 };
  /// A full squeeze lets go as soon as it eases, and must then relax before it grabs again.
  enum class GrabTriggerState { neutral = 0, superDown = 1, resetting = 2 };

  // Grip values.
  static constexpr float pullThreshold = 0.15f;
  static constexpr float superGrabThreshold = 0.9f;
  static constexpr float triggerResetThreshold = 0.15f;

  VPInput::Hand handSide = VPInput::Hand::left;
  HandPose pose = HandPose::idle;
  HandPose idlePose = HandPose::idle;  ///< The pose that it returns to.
  Ref<MindHandAnimator> handAnimator;
  Ref<Transform> fingerTipTransform;
  Ref<RigidBody> handRigidbody;  ///< Found when it wakes.
  bool isInGoo = false;
  Event<MindHandTool&> OnFingerBitten;

  bool IsPlayerHand() const override { return true; }
  bool HasCustomGrabLogic() const override { return false; }
  Ref<Component> GetMb() const override { return this; }
  Ref<VPObject> GetGrabbedObject() const override { return grabbedObject; }
  VPTransform GetGrabAnchor() const override;
  VPTransform GetHeldObjectAnchor() const override;
  VPInput::Hand GetHandSide() const override { return handSide; }
  std::span<const Ref<Collider>> GetGrabberColliders() const override { return GrabberColliders; }
  /// The zero vector stands for the nearest point of the last search. A hand makes no sound.
  void Grab(VPObject& object, Vec3 grabPoint = {}, bool playSound = true) override;
  /// Raises `OnRelease` even when nothing was held.
  void Drop(bool playSound = true) override;
  void HandleTriggeredHapticThing(float intensity) override;
  bool HandleHeldCollisionEnter(const Collision& collision) override;
  void ExecuteCustomGrabLogic() override;

  GrabState GetState() const { return state; }
  bool IsGrabbing() const { return grabbedObject || state == GrabState::removingHeadset; }
  /// The winner of the last search.
  Ref<VPObject> GetClosestObject() const { return closestObject; }
  Ref<VPObject> GetLastHighlightedObject() const { return lastHighlightedObject; }
  /// What the hand's last sphere overlap found.
  const std::vector<Ref<Collider>>& GetLastOverlapResults() const { return _overlapResults; }
  Vec3 GetVelocity() const;
  Vec3 GetPosition() const;
  VPSpaces GetCurrentSpace() const { return currentSpace; }
  Ref<Material> GetMaterialInstance() const;
  IHapticsHandler& GetHapticsHandler() const { return VPInput::HapticsHandlerForHand(handSide); }
  /// In world units. The first two grow in the cockpit's control area.
  float GetCastRadiusScaleIndependent() const;
  float GetCastLengthScaleIndependent() const;
  float GetPullDistance() const;

  void ChangePose(HandPose newPose);
  void LeavePose() { pose = idlePose; }
  void SetLayer(VPSpaces space);
  /// For three frames the hand touches nothing.
  void TempDisableCollisionBeforeATeleport();
  /// Puts the hand on its controller.
  void MoveHands(bool usePhysics);
  void RefreshHandPositions() { MoveHands(false); }
  /// Until the next physics step.
  void EnableHandColliders(bool enable);
  void HandleCollisionHaptics(const Collision& collision);
  /// Once for each hand in a saved game.
  void BiteOffFinger();
  bool IsFingerBitten() const;

 private:
  VP_DESCRIBED(MindHandTool);

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override;
  void AfterFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;

  void EnterState(GrabState newState);
  void TickIdle();
  void TickPull();
  void TickGrab();
  void TickRemovingHeadset();
  void RestoreLayer();

  // Searching, pulling and the beam: mind_hand_tool_reach.cpp.
  void ScanForObjects(float scanDistance);
  Ref<VPObject> FindGrabTarget(Vec3 castPosition, float scanDistance, float scanRadius, int count);
  void PullClosestObject();
  bool HasComeWithinReach(Vec3 point) const;
  Vec3 GetBeamBend() const;
  void MakeRings();
  void ShowBeam();
  void DrawBeam();
  void HideBeam();

  float _castRadius = 0.15f;
  float _castLength = 0.15f;
  Ref<BoxCollider> _bumpCollider;
  LayerMask _outsideGrabLayers;
  LayerMask _interiorGrabLayers;
  LayerMask _grabLayerMask;
  Ref<SceneObject> severedFingerTemplate;
  float _hitObjectHapticsScale = 200.0f;
  int searchCap = 20;
  float _pullDistance = 4.0f;
  float physicsLerpSpeed = 2.0f;
  float pullStrength = 5.0f;
  float releaseTime = 0.1f;  // seconds from letting go until a pull may start
  Ref<SceneObject> grabFX;   // one ring; its copies go beside it
  float ringMoveSpeed = 1.0f;
  int fxAmount = 0;  // one more than the rings
  float fxFollowSpeed = 0.0f;
  Ref<Transform> endPoint;  // its rotation lags behind the hand's, which bends the beam

  GrabState state = GrabState::idle;
  GrabTriggerState triggerState = GrabTriggerState::neutral;
  float triggerValue = 0.0f;
  float releaseTimer = 1000.0f;
  VPSpaces currentSpace = VPSpaces::World;
  int frameDisabledForPreTeleport = -1;
  Ref<VPObject> grabbedObject;
  VPTransform localGrabOffset;
  std::array<Ref<Collider>, 1> GrabberColliders;

  std::vector<Ref<Collider>> _overlapResults;
  Ref<VPObject> closestObject;
  Vec3 closestPoint;
  Ref<VPObject> lastHighlightedObject;
  Ref<VPObject> previousClosestObject;
  Vec3 previousClosestPoint;
  float pullLerp = 0.0f;
  Vec3 pullTarget;
  std::vector<Ref<Transform>> grabRings;
  std::vector<float> ringLerps;
  float fxSpacing = 0.0f;
};
VP_ENUM(MindHandTool::GrabState, idle, pull, grab, removingHeadset);

}  // namespace vp
