#pragma once

#include <array>
#include <optional>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/physics/collision.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

class ParticleSystem;
class PlugCollision;
class PunchOutlet;
class ShieldTool;
class VPObject;

/// The boxing glove on a cord. A punch is a contact with the glove's colliders while it is `Fired`.
/// Guns that are not the mech's are never ticked: their owners call `FirePlug`.
class PlugGun final : public VPTool {
 public:
  enum class PlugState {
    Resting = 0,
    Fired = 1,
    Retracting = 2,
    ReleaseAttack = 3,  ///< Pulled out by a hand and let go: it flies home as a punch.
    Captured = 4,
    LockingToOutlet = 5,
    PluggedIntoOutlet = 6,
  };

  static constexpr std::string_view TOOL_NAME = "PlugGun";

  static Event<PlugGun&> OnPunch;
  static Event<PlugGun&> OnChargeCompleted;

  Ref<VPObject> plugHead;  ///< The glove.
  Ref<PlugCollision> plugScript;
  Ref<ShieldTool> shield;  ///< May be absent.
  Event<> gloveFired;

  // Input and firing: plug_gun.cpp.

  PlugState GetPlugState() const { return _plugState; }
  /// The outlet that holds the glove, or is taking it; empty when none does.
  Ref<PunchOutlet> GetAttachedOutlet() const { return attachedPlug; }
  /// Those that the gun switches off while its shield is open.
  const std::vector<Ref<Collider>>& GetCollidersToDisable() const { return collidersToDisable; }
  bool IsFiring() const { return _plugState == PlugState::Fired; }
  Ref<RigidBody> GetPlugRB() const;
  VPInput::Hand GetControllingHand() const { return cachedHand; }
  /// Only from rest. A zero direction means straight ahead, with aim assist.
  void FirePlug(Vec3 direction = {});
  void EnableColliders(bool on);
  /// Both are felt only from a gun of the mech.
  void TriggerHaptics(float strength);
  void DoHaptics(float amount) { TriggerHaptics(amount); }

  std::string_view GetToolName() const override { return TOOL_NAME; }
  void EquipTool() override;
  void UnequipTool() override;
  void Tick(VPInput::Hand hand) override;
  /// Its arm keeps this tool until the glove is home.
  bool IsPermitted(VPRestrictableAbility ability) const override;

  // Flight, capture and shocks: plug_gun_flight.cpp.

  /// Plays the sound of the hit or the miss, and retracts after `delay` seconds.
  void StartRetractPlugWithDelay(float delay, bool ignoreFX = false);
  void SetToRetract();
  void SetToResting();
  /// Only in flight, out or back. `positionHint` is where a kinematic glove is held.
  bool TryCapturePlugHead(bool allowRotation, Ref<SceneObject> newParent, bool setKinematic,
                          Vec3 positionHint);
  void ReleaseCapturedPlugHead(bool attackRelease);

  bool CanBeShocked() const override;
  void SetIsBeingShocked(bool shocked) override;
  /// Only through a captured glove, which the shock's end sets free.
  bool TryShockTool(float shockTime, float damageMultiplier) override;

  // The electro pulse: plug_gun_pulse.cpp.

  bool IsElectroPulseEnabled() const;
  bool IsElectroPulseCharged() const { return isCharged; }
  /// 0 to 1 on the way to a charge.
  float GetPulseChargeProgress() const { return pulseChargeProgress; }
  void SetIsElectroPulseCharged(bool charged);
  /// Spends the charge at the glove, and retracts.
  void ElectroPunch();
  /// Clears the charge and sets off a pulse; `scale` 1 is its full size.
  void SpendCharge(Vec3 position, float scale);
  void SetChargingObjectsActive(bool active);

  // Outlets: plug_gun_outlet.cpp.

  void AttachToOutlet(PunchOutlet& outlet);
  /// Only once it is plugged in.
  void DetachFromOutlet();

 private:
  VP_DESCRIBED(PlugGun);

  static constexpr float fireForce = 350.0f;            // N s
  static constexpr float fireCooldownInterval = 0.25f;  // seconds
  static constexpr float retractForce = 32.0f;          // speed per unit of distance
  static constexpr float attachToPlugTime = 0.05f;
  static constexpr float twistTimeToTrigger = 0.25f;
  static constexpr float heldMass = 6.0f;
  static constexpr float defaultMass = 10.0f;

  void WhenWoken() override;
  void EveryPhysicsStep() override;
  void AfterFrame() override;
  void WhenDestroyed() override;
  void DoReset();

  bool IsShieldOpen() const;
  bool IsPulseReady() const { return isCharged && IsElectroPulseEnabled(); }
  /// Off the gun, loose in the world of the player's scene.
  void SetPlugHeadLoose();
  Vec3 GetHeadPosition() const;
  void TickResting(VPInput::Hand hand, bool pressed);
  void TickFired(VPInput::Hand hand, bool pressed);
  void TickShieldSwitch(Vec2 touch);
  /// The direction in which to fire at the nearest enemy within the aiming cone.
  std::optional<Vec3> RoundConeCast(Vec3 origin, Vec3 direction);

  void StopActiveRoutine();
  void TickRetractTimer();
  void PullHome();
  void HoldCaptured();
  void UpdateCord();
  void PlayRetractFeedback();
  void OnGrabPlugHead();
  void OnDropPlugHead();
  void PlayShockBurst();
  void EndShock();
  Routine C_RetractAfter(float delay);
  Routine C_Buzz(HapticsPriority priority);
  Routine C_Shock(float onTime, float damageMultiplier);

  void TickCharging(VPInput::Hand hand);
  void CompleteCharge();

  /// Tells the outlet that holds the glove, if one does, to let go.
  void LeaveOutlet();
  void TickPlugged(VPInput::Hand hand, bool pressed);
  void Twist(VPInput::Hand hand);
  Routine C_GlideIntoOutlet();

  static inline std::shared_ptr<MaterialGroup> chargedGloveMatGroup;

  Ref<Transform> plugRestingPosition;
  Ref<SceneObject> cordParent;  // two units long at scale 1
  Ref<Transform> pullHandle;
  Ref<ParticleSystem> shockCordSparks;
  Ref<VPAudioEvent> fireSFX;
  Ref<VPAudioEvent> hitObjectSFX;
  Ref<VPAudioEvent> missSFX;
  std::vector<Ref<Collider>> collidersToDisable;  // while the shield is open

  bool useElectroPulse = true;
  Ref<VPAudioEvent> chargeCompleteElectroPulseSFX;
  Ref<VPAudioEvent> electroPulseChargeSFX;
  Ref<Transform> chargeSphereT;
  Ref<ParticleSystem> PulseChargeParticles;
  float MaxPulseChargeEmissionRate = 0.0f;
  float PulseChargeSpeed = 0.0f;  // full charges a second
  Curve PulseChargeEmissionCurve;
  Color pulseChargeColor;

  PlugState _plugState = PlugState::Resting;
  bool intialized = false;
  bool hasShield = false;
  float handleLocalZ = 0.0f;
  VPInput::Hand cachedHand = VPInput::Hand::left;
  RoutineHandle activeRoutine;  // the delayed retract, or the glide into an outlet
  RoutineHandle hitHapticsRoutine;

  // The plane in which the hand steers, as of the shot.
  Vec3 _cachedFireDirection;
  Vec3 _cachedPlaneOrigin;
  float retractTimer = 0.0f;
  float pullHomeTimer = 0.0f;  // seconds of the present pull home
  float timeLastPunched = 0.0f;
  float cooldownStartTimestamp = 0.0f;
  bool hasQueuedPunchInCooldown = false;
  std::array<RayHit, 100> _hitInfos;

  bool rotateCapturedPlugHead = false;
  float initialPlugToCordMag = 0.0f;
  Ref<SceneObject> captureParent;

  VPAudio::HeldEmitter chargeEmitter;
  float pulseChargeProgress = 0.0f;
  bool isCharged = false;

  Ref<PunchOutlet> attachedPlug;
  Quat startHandRotation;
  Quat startGloveRotation;
  Vec3 startGlovePosition;
  float twistedTimer = 0.0f;
};
VP_ENUM(PlugGun::PlugState, Resting, Fired, Retracting, ReleaseAttack, Captured, LockingToOutlet,
        PluggedIntoOutlet);

/// The mech's gun that a collider belongs to, if any.
Ref<PlugGun> FindMechPlugGun(Ref<Collider> collider);

}  // namespace vp
