#pragma once

#include "engine/math/curve.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/mech/cockpit/mech_control.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/render/particles/particle_types.h"
#include "game/shell/scenes/detach_controller.h"

namespace vp {

/// A knob that is pulled out against a felt resistance, and fires as it springs home. Its *travel*
/// runs from 0 at rest to 1. Its parent is its housing.
class PinballPlunger final : public VPObjectBehavior,
                             public IMechControl,
                             public IVPDetachController {
 public:
  /// Raises `OnAnalogPlunge` in place of `OnPlunge`.
  bool AnalogMode = false;

  using PlungeEventHandler = Event<>;
  /// With how far it was pulled: 0 at the arm threshold, 1 at full travel.
  using AnalogPlungeEventHandler = Event<float>;

  PlungeEventHandler OnPlunge;
  AnalogPlungeEventHandler OnAnalogPlunge;
  PlungeEventHandler OnPlungeArmed;
  PlungeEventHandler OnPlungeDisarmed;

  void OnStart() override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;
  bool CanHoldingHandTeleport() override { return false; }

  // Leaving and locking take it out of the player's hand, and it then neither springs nor fires.
  void OnControlAreaEnter() override;
  void OnControlAreaExit() override;
  bool IsLocked() const override { return isLocked; }
  void SetLocked(bool locked) override;
  std::optional<VPRestrictableAbility> GetLinkedAbility() const override;

  std::vector<Ref<Transform>> GetStaticDetachables() override { return {}; }
  std::vector<Ref<Transform>> GetDynamicDetachables() override;
  std::vector<Ref<Transform>> GetIntactRoots() override;
  std::vector<Ref<Transform>> GetUndetachables() override { return {}; }

 private:
  VP_DESCRIBED(PinballPlunger);

  void AffectPlunger(float pull);
  void OnArmedThresholdPassed(bool forward);
  // `depth` runs from 0 to 1 through the stretch of travel in which it resists.
  void UpdateResistanceBuzz(float depth);
  void Shake(float travel, float depth);
  void CrossFadeLoops(float depth);
  void StopLoops();
  void Pulse(float strength);
  void Fire(float amount);
  void ForceDrop();
  void StartRetract(bool active);
  Routine SpringBack();
  Routine Retract(bool active);

  Vec3 DisplacementAxis;                // local, of unit length
  float MaxPlungerDisplacement = 0.0f;  // the square root of the full travel in metres
  float MaxHandDisplacement = 0.0f;     // the square of the hand's full pull in metres
  Curve ResistanceCurve;                // share of the pull to travel
  float ArmThreshold = 0.7f;
  float ArmHapticIntensity = 1.0f;
  float DisarmHapticIntensity = 0.7f;
  float ResistanceMinBuzzIntensity = 0.01f;
  float ResistanceMaxBuzzIntensity = 0.11f;
  float ResistanceMinBuzzFrequency = 0.4f;  // both are seconds between buzzes
  float ResistanceMaxBuzzFrequency = 0.1f;
  float ResistanceShakeMinMult = 0.0f;
  float ResistanceShakeMaxMult = 0.0f;
  float ResistanceShakeMinSpeed = 0.0f;  // radians a second
  float ResistanceShakeMaxSpeed = 0.0f;
  Ref<VPAudioEvent> ThresholdClickAudio;
  Ref<VPAudioEvent> OnPlungeAudio;
  Ref<VPAudioEvent> HighResistanceLoop;  // neither loop plays without the other
  Ref<VPAudioEvent> LowResistanceLoop;
  ParticleTypes OnPlungeParticle = ParticleTypes::None;
  Curve SpringBackCurve;  // it fires when this first reaches 1
  float SpringBackDur = 0.0f;
  bool CanRetract = false;
  float RetractDistance = 0.0f;
  float RetractToActiveDur = 0.0f;
  Curve RetractToActiveCurve;
  float RetractToInactiveDur = 0.0f;
  Curve RetractToInactiveCurve;
  Ref<VPAudioEvent> RetractInAudio;
  Ref<VPAudioEvent> RetractOutAudio;
  bool IsLinkedToMechAbility = false;
  VPRestrictableAbility MechAbility{};

  float shakePos = 0.0f;
  VPAudio::HeldEmitter highResistanceEmitter;
  VPAudio::HeldEmitter lowResistanceEmitter;
  float pPlungerInterp = 0.0f;  // the travel of the last step
  Vec3 grabStartHandPos;
  Vec3 defPos;
  bool ignoreNextRelease = false;
  float lastBuzzTime = -1.0f;
  RoutineHandle springBackRoutine;
  RoutineHandle retractRoutine;
  bool isRetracted = false;
  bool isLocked = false;
};

}  // namespace vp
