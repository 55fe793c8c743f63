#pragma once

#include "engine/math/curve.h"
#include "engine/math/quat.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/shell/scenes/detach_controller.h"

namespace vp {

class ChainSolver;
class IkSolver;

/// A cockpit control's grip at the end of a small jointed arm. The arm follows the hand that holds
/// the grip, and folds away when it is not wanted.
class MechArmHandle final : public VPObjectBehavior, public IVPDetachController {
 public:
  enum class ArmState {
    Inactive = 0,  ///< Stowed, and not grabbable.
    Ready = 1,
    InUse = 2,
  };

  /// How the arm folds or unfolds, joint after joint. Times are in seconds.
  struct RetractionAnimConfig {
    float InitialDelay = 0.0f;
    float BaseDuration = 0.0f;          ///< Of the quickest joint.
    float PerJointOffset = 0.0f;        ///< From one joint's start to the next's.
    bool ReverseOffsetOrder = false;    ///< The root starts first, and not the tip.
    float PerJointDurMult = 0.0f;       ///< The share by which each further joint takes longer.
    bool ReverseDurationOrder = false;  ///< The root is the quickest, and not the tip.
    Curve AnimCurve;                    ///< Over one joint's progress.
    Curve ControlValueCurve;            ///< Eases the published values back to rest.
    Ref<VPAudioEvent> AudioEvent;

    VP_DESCRIBED(RetractionAnimConfig);
  };

  Ref<IkSolver> ikSetup;  ///< Must be a `ChainSolver` with a target.
  bool EaseArm = true;    ///< While held, the bones lag behind the solution.
  float EaseSpeed = 30.0f;
  bool GrabberControlsEndRotation = true;
  bool FixedEndRotation = false;
  bool FreezeAllMovement = false;
  // These cancel the hand's movement along the world's axes.
  bool ConstrainXAxis = false;
  bool ConstrainYAxis = false;
  bool ConstrainZAxis = false;
  Ref<Transform> EndRotIndicator;  ///< Stands for the hand; by default the chain's last bone.
  Ref<Transform> EndPitchIndicator;
  Ref<Transform> EndRollIndicator;
  Ref<Transform> EndHandle;       ///< A grip that slides at the end of the chain; may be absent.
  float EndHandleExtents = 0.0f;  ///< How far up it slides.
  RetractionAnimConfig ToInactiveRetractConfig;
  RetractionAnimConfig FromInactiveRetractConfig;
  bool RetractOnRelease = false;
  RetractionAnimConfig OnReleaseRetractConfig;
  bool PreventOverlaps = false;  ///< What the arm touches pushes it back.

  /// The held arm struck something: the other handle if that is held too, the intensity from 0 to
  /// 1, and the point.
  Event<Ref<MechArmHandle>, float, Vec3> OnHit;

  // For the owning control to read.
  ArmState CurrentState = ArmState::Inactive;
  Vec3 CurrentDisplacement;  ///< From the neutral position.
  Quat CurrentRotation;      ///< Of the grab.
  float RetractProgress = 0.0f;

  /// How far the hand moved in the last physics step.
  Vec3 GetGrabDelta() const { return grabDelta; }
  bool IsLocked() const { return isLocked; }
  /// Locking drops and stows it. Unlocking brings it out if the player is in the control area.
  void SetLocked(bool locked);

  bool IsRetracting() const { return retractCoroutine.IsRunning(); }
  void Retract(bool instantaneously, ArmState targetState);
  /// In seconds, with the initial delay.
  float GetTotalDurationForAnimConfig(const RetractionAnimConfig& config) const;

  /// Makes the arm reach for the handle's object.
  void UpdateTargetIKPosition(bool applySmoothing);
  /// Puts the handle's object back at the end of the arm.
  void UpdateBaseObjToMatchHandle();

  /// For the proxies. `otherHandle` is absent unless a held handle was touched.
  void RegisterCollisionImpulse(Vec3 impulse, Ref<MechArmHandle> otherHandle);
  void RegisterCollisionEntered(Vec3 contactPoint, Ref<MechArmHandle> otherHandle);

  void OnStart() override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;

  std::vector<Ref<Transform>> GetStaticDetachables() override { return {}; }
  std::vector<Ref<Transform>> GetDynamicDetachables() override { return GetIntactRoots(); }
  std::vector<Ref<Transform>> GetIntactRoots() override;
  std::vector<Ref<Transform>> GetUndetachables() override { return {}; }

 private:
  VP_DESCRIBED(MechArmHandle);

  bool SetUpBones();
  void SetUpProxies();
  Vec3 FindTargetPosition();
  void SolveArm(bool applySmoothing);
  void UpdateDynamicArmEndRots(bool applySmoothing);
  void FollowGrabRotation(bool applySmoothing);
  void SlideEndHandle();
  float GetContactIntensity(Ref<MechArmHandle> otherHandle) const;
  void SnapBaseObjToHandBone();
  Routine C_Retract(RetractionAnimConfig config, ArmState targetState);
  Routine C_FadeOutLoops();

  bool isLocked = false;
  // A local rotation for each of `boneTs`.
  std::vector<Quat> inactiveRots;
  std::vector<Quat> readyRots;

  Ref<VPAudioEvent> GrabAudio;
  // The loops swell between two speeds: in units a second, and in degrees a second.
  Ref<VPAudioEvent> MovementAudioEvent;
  float MinAudioMoveDelta = 0.0f;
  float MaxAudioMoveDelta = 0.0f;
  Curve MoveDeltaToVolumeCurve;
  float MovementVolumeEaseSpeed = 0.0f;
  Ref<VPAudioEvent> RotationAudioEvent;
  float MinAudioRotDelta = 0.0f;
  float MaxAudioRotDelta = 0.0f;
  Curve RotDeltaToVolumeCurve;
  float RotVolumeEaseSpeed = 0.0f;
  Ref<VPAudioEvent> LightCollisionSound;
  Ref<VPAudioEvent> HeavyCollisionSound;
  float HeavyCollisionIntensityThreshold = 0.0f;

  // Taken when it starts.
  Ref<ChainSolver> ikSolver;
  std::vector<Ref<Transform>> boneTs;  // the chain's bones, then the indicators
  Ref<Transform> handBone;
  Vec3 toTargetOffset;  // the object, in the hand bone's space
  Vec3 neutralPos;
  Quat defObjRot;
  Quat defEndRot;
  Vec3 endHandleDefPos;
  Vec3 endHandleDefLocalPos;

  std::vector<Quat> releaseRots;  // as a retraction began
  std::vector<Quat> cachedRots;   // before the last solve
  Vec3 initGrabHandPos;
  Vec3 pGrabPos;
  Vec3 grabDelta;
  Vec3 grabStartDelta;
  Vec3 displacedFromHand;  // by constraints and contacts
  RoutineHandle retractCoroutine;
  RoutineHandle audioStopRoutine;
  VPAudio::HeldEmitter movementEmitter;
  VPAudio::HeldEmitter rotationEmitter;
};
VP_ENUM(MechArmHandle::ArmState, Inactive, Ready, InUse);

}  // namespace vp
