#pragma once

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/mech/cockpit/mech_control.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class ControllerStateIndicator;
class MaterialGroup;
class Renderer;

/// The throttle lever of the mech and of the pilotable headset. The trigger lets it behind neutral
/// to reverse, and boosts once it is pushed past its end. Let go well forward, it stays there.
/// Angles are degrees about its local x, with `MaxReverseAngle` < neutral < `MaxSpeedAngle`.
class AnalogMechThrottle final : public VPObjectBehavior, public IMechControl {
 public:
  Ref<Transform> HandleTopTransform;
  float MaxSpeedAngle = 0.0f;
  float MaxReverseAngle = 0.0f;

  // For others to read. The fractions are 0..1.
  bool IsBoosting = false;
  bool IsReversing = false;
  float ReverseControlInterp = 0.0f;
  float ForwardControlInterp = 0.0f;
  Event<> OnThrottleControlAnglesChanged;
  Event<bool> OnBoostStateChange;

  /// The angle that counts. The lever is shown on its way there.
  float GetThrottleControlAngs() const { return _controlAngs; }
  void SetThrottleControlAngs(float degrees);
  float GetThrottleDisplayAngs() const { return _displayAngs; }
  void SetThrottleDisplayAngs(float degrees);
  /// The boost button is lit.
  bool IsBoostEnabled() const { return boostEnabled; }
  bool IsRetracted() const { return isRetracted; }

  /// Ends reverse and boost, makes the hand let go, and moves to the angle or to neutral.
  void ResetLever(std::optional<float> controlAngs = std::nullopt);
  /// Only for show.
  void SetThrottleToMax() { SetThrottleDisplayAngs(MaxSpeedAngle); }
  /// For a driver with no hand on the lever, as at a desk: `isPastEnd` stands for the lever pushed
  /// past its end, which lights the boost button, and `isBoostHeld` for the trigger that holds the
  /// boost. A locked or retracting lever boosts for nobody.
  void DriveBoost(bool isPastEnd, bool isBoostHeld);
  /// For the same driver: pushes the lever on toward its forward end by that share of its travel,
  /// or back toward neutral for a negative share, where it stays. A locked lever, or one that no
  /// hand may take, stays where it is.
  void DriveLever(float share);
  /// The lever stands at its forward end.
  bool IsAtForwardEnd() const;

  void OnStart() override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;
  bool CanHoldingHandTeleport() override { return false; }

  void OnControlAreaEnter() override;
  void OnControlAreaExit() override;
  bool IsLocked() const override { return isLocked; }
  void SetLocked(bool locked) override;
  std::optional<VPRestrictableAbility> GetLinkedAbility() const override {
    return VPRestrictableAbility::MechThrottle;
  }

 private:
  VP_DESCRIBED(AnalogMechThrottle);

  enum class Button { Reverse, Boost };
  /// The holding hand's trigger in one physics step.
  struct Trigger {
    bool held;
    bool pressed;
    bool released;
  };

  void WhenDestroyed() override;

  Vec3 ToReferenceSpace(Vec3 worldPoint) const;
  void ResetHandPivot();
  float GetHandAngleFromPivot() const;
  void FollowHand();
  float GetClampedTarget() const;
  float GetRotateSpeed(float secondsSinceLag) const;
  void MoveShownLever();
  void UpdateSlideLoops();
  void StopSlideLoops();
  void DropWithoutReset();
  Routine C_ResetLever();

  void RestartRetract(bool targetActive);
  Routine Retract(bool targetActive);
  void PoseDoors(float startScale, float elapsed, float duration);

  // The two buttons: analog_mech_throttle_buttons.cpp.
  void UpdateReverseState(Trigger trigger);
  void UpdateBoostState(bool isPastEnd, Trigger trigger);
  void SetButtonEnabled(Button button, bool enable);
  void HandleIsReversingChange(bool on);
  void HandleIsBoostingChange(bool on);
  void ShowStateChange(Button button, bool on);
  void ReleaseSpecialStates();
  void PlayEnableFeedback();
  void PlayButtonFeedback(Button button, bool pressed);
  void SetGlow(Button button, float glow);
  float GetBuzzPeriod() const;
  float GetBuzzGlow() const;
  void UpdateBuzzHaptics();

  // Without its button there is no such state. Tips, indicators and sounds are optional too.
  Ref<Transform> BoostButton;
  Ref<Transform> ReverseButton;
  Ref<Transform> SpaceReference;  // in which the hand is measured; the world without one
  Ref<SceneObject> boostTipRoot;
  Ref<SceneObject> reverseTipRoot;
  Ref<ControllerStateIndicator> BoostStateIndicator;
  Ref<ControllerStateIndicator> ReverseStateIndicator;
  Color BoostColor = Color::Green();
  Color ReverseColor = Color::Red();
  VPSpaces ParticlePlaybackSpace = VPSpaces::MechInterior;

  float MaxRotateSpeed = 360.0f;  // degrees a second
  float LagRotateSpeed = 180.0f;  // right after a change of gear
  float LagCatchupTime = 2.0f;
  float ReleaseDeadzoneAngles = 10.0f;
  Curve ForwardSensitivityCurve;  // lever degrees for each of the hand's, by the fraction
  Curve ReverseSensitivityCurve;

  float MaxReverseBuzzIntensity = 0.0f;
  float MaxForwardBuzzIntensity = 0.0f;
  float BoostBuzzIntensity = 0.0f;
  Curve BuzzIntensityCurve;
  // Seconds between buzzes.
  float MaxReverseBuzzFrequency = 0.0f;
  float NeutralBuzzFrequency = 0.0f;
  float MaxForwardBuzzFrequency = 0.0f;
  float BoostBuzzFrequency = 0.0f;
  float ButtonEnableClickIntensity = 0.0f;
  float ButtonPressClickIntensity = 0.0f;
  float ButtonReleaseClickIntensity = 0.0f;

  Ref<VPAudioEvent> EnterBoostSound;
  Ref<VPAudioEvent> LeaveBoostSound;
  Ref<VPAudioEvent> EnterReverseSound;
  Ref<VPAudioEvent> LeaveReverseSound;
  Ref<VPAudioEvent> ButtonEnableSound;
  Ref<VPAudioEvent> RetractInSound;
  Ref<VPAudioEvent> RetractOutSound;
  Ref<VPAudioEvent> GrabSound;
  Ref<VPAudioEvent> SlidePitchedLoop;
  Ref<VPAudioEvent> SlideUnpitchedLoop;
  float SlideVolumeEaseSpeed = 5.0f;
  float SlideMaxPitchMult = 2.5f;
  float BoostPitchMult = 1.5f;

  bool CanRetract = false;
  float MaxRetractionDur = 0.0f;
  float MinRetractionDur = 0.0f;
  Curve RetractRotCurve;
  Curve RetractDoorOpenCurve;
  float RetractDoorOpenDurPercent = 0.0f;  // 0..0.5
  Ref<Transform> LeftDoorT;
  Ref<Transform> RightDoorT;
  Ref<Transform> HandleT;    // spins as the lever folds
  Ref<Transform> InteriorT;  // the console's inside, shown meanwhile

  VPAudio::HeldEmitter slidePitchedEmitter;
  VPAudio::HeldEmitter slideEmitter;
  bool isRetracted = false;
  bool ignoreNextRelease = false;
  bool isLocked = false;
  bool hasInitThrottle = false;
  float targetControlAngs = 0.0f;  // where the hand wants it, beyond the ends too
  float _controlAngs = 0.0f;
  float _displayAngs = 0.0f;
  Vec3 grabStartPos;
  Vec3 pivotToHand;
  float pHandAng = 0.0f;
  float neutralAngle = 0.0f;
  Vec3 neutralHandlePos;
  float lagTimer = -1.0f;  // seconds since a change of gear, while it lags
  RoutineHandle resetLeverRoutine;
  RoutineHandle retractRoutine;

  Ref<Renderer> boostButtonR;
  Ref<Renderer> reverseButtonR;
  std::shared_ptr<MaterialGroup> highlightedButton;
  bool reverseEnabled = false;
  bool boostEnabled = false;
  bool pButton = false;
  float lastBuzzTime = 0.0f;
};

/// Shifts the throttle's grab collider as the lever goes forward.
class MechThrottleHandlePositioner final : public Component {
  VP_DESCRIBED(MechThrottleHandlePositioner);

  void WhenStarted() override;
  void WhenDisabled() override;

  void OnThrottleChanged();
  Routine C_UpdateAtEndOfFrame();
  void UpdateCollider();

  Ref<AnalogMechThrottle> Throttle;
  Ref<Collider> GrabCollider;
  Vec3 MaxColliderOffset;

  bool updateQueued = false;
  Vec3 defColliderPos;
};

}  // namespace vp
