#pragma once

#include <array>
#include <optional>

#include "engine/math/geometry.h"
#include "engine/math/gradient.h"
#include "engine/physics/collision.h"
#include "engine/scene/layers.h"
#include "game/objects/grabbing/grabber.h"
#include "game/tools/framework/chopped_cone.h"
#include "game/tools/framework/impact_haptics.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

class ClawBezier;
class ClawOpener;
class LineRenderer;
class ParticleSystem;
class ScrunchBud;
class VPAudioEvent;

/// The long-range grab tool. A click shoots its head along the laser, and what that catches is
/// pulled to a point ahead of the arm, at a leash length that the stick sets.
class ClawManipulator final : public VPTool, public IGrabber {
 public:
  enum class grabbableStatus { grabbable = 0, neutral = 1, noHit = 2 };
  using HapticsProperties = ImpactHaptics;
  using ChoppedCone = vp::ChoppedCone;

  static constexpr std::string_view TOOL_NAME = "ClawManipulator";
  /// The reach for objects flagged `scrunchBud`, in metres.
  static constexpr float budMaxLength = 60.0f;

  Ref<ClawOpener> claw;
  Ref<ScrunchBud> scrunchBud;
  Ref<VPObject> grabbedObject;
  float grabTargetDistance = 0.0f;  ///< The leash length.
  grabbableStatus currentGrabbableStatus = grabbableStatus::noHit;

  /// The reach in this level, in metres.
  static float GetGrabMaxLength();
  bool IsGrabbing() const { return static_cast<bool>(grabbedObject); }
  /// What the aim is on, which a click takes; none while it is on nothing.
  Ref<VPObject> GetHoveredObject() const { return hitObjectBase; }
  /// Where the claw would take hold of what it aims at, or where it holds what it has taken.
  Vec3 GetGrabLocation() const { return grabLocationWS; }
  /// Its bud may be slung, as the player's abilities had it when it was put on.
  bool IsScrunchBudEnabled() const { return scrunchBudEnabled; }
  /// `speed` is in seconds per metre.
  void AnimateGrabToLength(float newGrabTargetDistance, float speed, bool dropObject);
  void HardSetGrabDist(float target) { grabTargetDistance = target; }

  std::string_view GetToolName() const override { return TOOL_NAME; }
  void EquipTool() override;
  void UnequipTool() override;
  void Tick(VPInput::Hand hand) override;
  bool TryShockTool(float shockTime, float damageMultiplier) override;

  bool IsPlayerHand() const override { return true; }
  bool HasCustomGrabLogic() const override { return true; }
  Ref<Component> GetMb() const override { return this; }
  Ref<VPObject> GetGrabbedObject() const override { return grabbedObject; }
  VPTransform GetGrabAnchor() const override;
  VPTransform GetHeldObjectAnchor() const override;
  VPInput::Hand GetHandSide() const override { return VPInput::Hand::left; }
  std::span<const Ref<Collider>> GetGrabberColliders() const override { return GrabberColliders; }
  void Grab(VPObject& obj, Vec3 grabPoint, bool playSound) override;
  void Drop(bool playSound) override;
  bool HandleHeldCollisionEnter(const Collision& collision) override;
  void ExecuteCustomGrabLogic() override;
  using VPTool::HandleTriggeredHapticThing;
  void HandleTriggeredHapticThing(float intensity) override {
    VPTool::HandleTriggeredHapticThing(intensity);
  }

 private:
  VP_DESCRIBED(ClawManipulator);

  static constexpr int kMaxAimHits = 100;
  /// The length of step that the forces and the laser's lag were tuned for, in seconds.
  static constexpr float kTunedStep = 0.013f;

  // Input and looks: claw_manipulator.cpp.
  void AfterFrame() override;
  void OnShockBegun() override;
  void OnShockSpark() override;
  void OnShockOver() override;
  void HideShockParts();
  void FollowBudUnlock();
  void ControlLeash(VPInput::Hand hand);
  void UpdateClaw();
  void HandleClick();
  void StepLeashAnimation();
  void MoveLaser();
  void ShowLaser(bool show);
  void PoseHolding();
  void PoseEmpty();

  // Finding a target: claw_aiming.cpp.
  Ray AimRay() const;
  void Aim();
  /// Finds the thing along the ray, judged from the claw, which points along `own`.
  void AimAlong(const Ray& ray, const Ray& own);
  bool SnapToScrunchBud(Vec3 origin, Vec3 forward);
  void JudgeCandidate();
  void UpdateHover();
  RayHit CursorCast(const Ray& ray, float length);
  RayHit ConeCast(const Ray& ray, float length);

  // Holding: claw_holding.cpp.
  void EveryPhysicsStep() override;
  bool HasHeadArrived() const { return clawLerp > 0.99f; }
  Vec3 CarryAlong(RigidBody& body);
  /// At a desk, a click that comes just after the held thing left the claw by itself, as a plug
  /// that sticks itself to a panel, was made to let it go, and does not take it again.
  bool WasJustLeftByItself(const VPObject& obj) const;
  void FlyLightBody(RigidBody& body, Vec3 ownVelocity, Vec3 offset, float farness);
  void TurnLightBody(RigidBody& body);

  float touchPadSensitivityY = 1.0f;  // leash metres per second at full stick
  float grabForce = 3000.0f;
  float counterForce = 300.0f;
  float weightRotationCutoff = 8.0f;  // from this mass on, a body is only dragged
  float grabCourseCorrection = 8.0f;
  HapticsProperties _hapticsProperties{5.0f, 0.2f};
  std::vector<Ref<Collider>> GrabberColliders;
  VPTransform localGrabOffset;  // in the held object's space
  // At a desk: the claw's pose at the last hold step, and the velocity that it gave the held body.
  std::optional<VPTransform> carriedFrom;
  Vec3 carryVelocity;
  // What last left the claw other than by a click, and when, in unscaled seconds.
  Ref<VPObject> leftByItself;
  float leftByItselfAt = -Math::kInfinity;
  Quat localClawGrabRot;  // the head's, likewise

  Ref<Transform> wheel, trigger;
  Ref<SceneObject> laserHitSpot;
  Ref<LineRenderer> laser;
  Gradient laserHit, laserMiss, laserNeutral;
  float laserSpeed = 20.0f;
  Ref<ClawBezier> clawBezier;
  Ref<SceneObject> clawRopeConnector;
  float clawspeed = 10.0f;
  float clawFlightSpeed = 30.0f;
  float clawLerp = 0.0f;  // 0 at the rope's tip, 1 at the grab point
  Vec3 lastGrabLocation;
  Ref<VPAudioEvent> leashOn, leashOff, leashOnAir, leashOffAir, leashHum, grabMiss, grabMissRand,
      tic;
  Ref<ParticleSystem> shockCordSparks;
  Ref<Transform> chargeSphereT;

  Ref<Transform> playerGlobalsRoot;
  bool _initialized = false;
  bool scrunchBudEnabled = false;
  bool wasTickedThisFrame = false;
  bool clickDown = false;
  Vec2 lastTouchPos;
  float tickDist = 1.0f;
  float lastGrabDist = 0.0f;
  bool grabAnimating = false;
  float grabAnimationStartGTD = 0.0f;
  float grabAnimationEndGTD = 0.0f;
  float animationLength = 0.0f;
  float animationProgress = 0.0f;

  LayerMask leashRayMask = LayerMask::Of({1, 3, 9, 11, 12});
  LayerMask leashSphereMask = LayerMask::Of({9, 11});
  Vec2 _spherecastRadius{0.05f, 1.0f};  // of the cone, at its start and its end
  float _minDistToUseRay = 1.0f;
  float _autoAimRadiusAddition = 0.3f;  // widens the cone for the present target
  float _minDelayBetweenHoverHaptics = 0.5f;
  float _hoverHapticsTimer = 0.0f;
  bool scrunchAutoAimLastFrame = false;
  bool canGrab = false;
  Vec3 grabLocationWS;
  Vec3 hitNormal;
  float hitPointDistance = 0.0f;
  Ref<VPObject> hitObjectBase;      // hovered
  Ref<VPObject> _newHitObjectBase;  // this frame's candidate
  std::array<RayHit, kMaxAimHits> _hitInfos;
};
VP_ENUM(ClawManipulator::grabbableStatus, grabbable, neutral, noHit);

}  // namespace vp
