#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/scene/layers.h"
#include "game/enemies/framework/vp_enemy.h"

namespace vp {

class Animator;
namespace Curvanta {
class BezierSpline;
}

class ExplosionKillSphere;
class HoverDroneCostume;
class HoverDroneLocomotion;
class LaserCannon;
class MaterialGroup;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class RotateObject;
namespace VPAudio {
class VPAudioEmitter;
}

/// A flying laser robot. It drifts on an idle path, notices the player, flies to a firing position,
/// aims, charges and fires bursts of bolts; it can be grabbed, thrown, smashed, electrified and
/// weighed down by globs. The drone manager ticks it a few drones at a time. Time stamps are in
/// pause-friendly seconds.
class HoverDroneBrain final : public VPEnemy {
 public:
  enum class HoverDroneState {
    Uninitialized,
    Idle,
    SearchingForPlayer,
    MovingToAttackPosition,
    Aiming,
    ChargingAttack,
    Attacking,
    Grabbed,
    Electrify,
    Dead,
  };
  enum class DamageState { Zero, One, Two, Three, Four };

  static constexpr float totalHealth = 5.0f;
  /// Seconds between two hits that count.
  static constexpr float invulnurableTime = 0.5f;
  // Metres from the target to a firing position.
  static constexpr float attackPointMinRange = 6.0f;
  static constexpr float attackPointMaxRange = 14.0f;

  /// Of the last backup call by any drone; -1 before the first.
  static inline float lastCallForBackupTime = -1.0f;

  using VPEnemy::TakeDamage;

  // What the enemy base asks of every enemy.
  Event<VPEnemy&>& OnDefeated() override { return onDroneDefeated; }
  float GetRemainingHealth() const override { return currentHealth; }
  float GetMaxHealth() const override { return totalHealth; }
  Vec3 GetVelocity() const override;
  bool IsDefeated() const override;
  VPTransform GetBodyTrans() const override;
  VPTransform GetRespawnTrans() const override { return startTransform; }
  /// True in every state but Idle and SearchingForPlayer, so also before it starts and once dead.
  bool IsAggroed() const override;
  void Aggro() override;
  void DogGooed() override;
  void attachDogGlob(Ref<PuppetProjectile> glob) override;
  void removeDogGlob(Ref<PuppetProjectile> glob) override;
  void TakeDamage(float damage, Ref<Transform> perpetrator) override;
  /// Hurts it unless it is dead or was hit less than `invulnurableTime` ago and `force` is off.
  /// A positive `deathOffset` delays the death's effects by that many seconds.
  void TakeDamage(float damage, bool explode, float deathOffset, Ref<Transform> perpetrator,
                  bool force);
  /// Dies at once, without exploding.
  void Kill() override;
  void DoReset() override;

  /// Its turn of thinking, given by the drone manager.
  void PoolTick();
  /// Ignored when `s` is the current state, unless forced.
  void SetState(HoverDroneState s, bool force = false);
  HoverDroneState GetState() const { return currentState; }
  DamageState GetDamageState() const { return currentDamageState; }
  void AssignPath(Ref<Curvanta::BezierSpline> spline);
  Ref<Curvanta::BezierSpline> GetIdlePath() const { return idlePath; }
  void Rename(const std::string& newName);
  /// Moves it by `delta`, as the world re-centres.
  void Warp(Vec3 delta);
  void SetRagdoll(float duration);
  void ToggleSiren(bool on);
  Ref<HoverDroneCostume> GetCostume() const { return costume; }
  bool IsInitialized() const { return currentState != HoverDroneState::Uninitialized; }
  Ref<HoverDroneLocomotion> GetLocomotion() const { return locomotion; }
  Ref<VPObject> GetObjectBase() const { return objectBase; }
  Ref<Transform> GetCurrentAttackTarget() const { return currentAttackTarget; }

  bool CanSeePlayer() const;
  /// No static geometry lies between it and `t`.
  bool CanSeeTransform(Ref<Transform> t) const;
  bool TargetIsPlayerTarget() const;

  void EmoteBounce(Emotes emote);
  /// Shows the shock, ends it after `duration` seconds of game time, and keeps it from charging
  /// another for three more.
  void StartShock(float duration, Vec3 point);
  void DisableElectricShockFX();
  void DetachHat();

  /// One try at a firing position; true when the locomotion got a target.
  bool FindAttackTargetPos(bool force);

  /// Seconds until a shot of `shotSpeed` meets a target at `relativePosition` moving at
  /// `relativeVelocity`; 0 when it never does.
  static float FirstOrderInterceptTime(float shotSpeed, Vec3 relativePosition,
                                       Vec3 relativeVelocity);
  static Vec3 FirstOrderIntercept(Vec3 shooterPosition, Vec3 shooterVelocity, float shotSpeed,
                                  Vec3 targetPosition, Vec3 targetVelocity);

 private:
  VP_DESCRIBED(HoverDroneBrain);

  void WhenWoken() override;
  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;

  void EnterState(HoverDroneState s);
  void WorldStateRefresh();
  void TickIdle();
  Routine C_SearchSweep(float duration);
  Routine BounceRoutine(Emotes emote);

  // Attacks.
  Routine MoveToAttackPosition();
  Routine AimAndAttack();
  Routine C_ChargeAttack();
  Routine C_Attack(int numShots);
  void SetDeadEyeLead();
  void TakeFallbackPosition();
  Vec3 GetNearestIdlePathPointTo(Vec3 position, int accuracy) const;

  // Damage, grabs and death.
  void OnBecomeGrabbed();
  void OnObjectDied(VPObject& obj);
  Routine Grabbed();
  Routine Electrify();
  void ShockClawIfHolding(float duration);
  void CallForBackup();
  void SetDamageVFX();
  void ResetDamageVFX();
  void SetDamageMeshes(const std::vector<Ref<Mesh>>& meshes);
  void ThrowOffPart(Ref<Renderer> part);
  void StopChargeSound();
  Routine C_Flicker();
  void Die(bool explode, float deathOffset);
  Routine DieOnDelay(float delay, bool explode);
  void PlayDeathEffects(bool explode);
  void SpawnDeathGoo(bool checkBody);
  void HandleContact(const Collision& collision);

  // Parts.
  Ref<HoverDroneLocomotion> locomotion;
  Ref<LaserCannon> cannon;
  Ref<VPObject> objectBase;
  Ref<ExplosionKillSphere> eks;
  Ref<Transform> securityHatT;
  std::vector<Ref<Renderer>> hitRenderers;
  Ref<Collider> weaknessCollider;
  Ref<Collider> hatCollider;
  Ref<Curvanta::BezierSpline> idlePath;
  Ref<HoverDroneCostume> costume;
  Ref<ParticleSystem> chargeFX;
  Ref<ParticleSystem> sparkPFX;
  Ref<ParticleSystem> shockChargePFX;
  Ref<Animator> attackAnimator;
  std::vector<Ref<MeshRenderer>> damageMeshFilters;
  std::vector<Ref<Mesh>> startMeshes;
  std::vector<Ref<Mesh>> damageOneMeshes;
  std::vector<Ref<Mesh>> damageTwoMeshes;
  Ref<Renderer> b_vap;
  Ref<Renderer> l_cap;
  Ref<RotateObject> sirenRotate;
  Ref<SceneObject> shockBackGO;
  Ref<SceneObject> surpriseEmote;
  Ref<SceneObject> angerEmote;
  Ref<SceneObject> electricEmote;

  // Tuning.
  float agroRadius = 20.0f;  // metres
  LayerMask hitDetectionMask = LayerMask(1536);
  bool deadEye = false;
  float deadEyeAccuracy = 1.0f;  // share of the lead, 0..1
  int findAttemptsPerFrame = 5;
  Color damageColor = Color(1.0f, 0.2f, 0.2f, 1.0f);

  // Run-time state.
  HoverDroneState currentState = HoverDroneState::Uninitialized;
  float currentHealth = totalHealth;
  Ref<Transform> currentAttackTarget;
  RoutineHandle stateRoutine;
  Ref<VPAudio::VPAudioEmitter> chargeSFXAudioEmitter;
  Event<VPEnemy&> onDroneDefeated;
  float normalizedIdleT = 0.0f;
  float splineLength = 10.0f;  // metres
  VPTransform startTransform;
  int findAttemptCounter = 0;
  Vec3 backupPosition;
  float backupScore = -999.0f;  // -999 when there is none
  bool needsAttackPos = false;
  float droneIdleTargetSpeed = 6.0f;  // m/s along the idle path
  float lastTickTime = 0.0f;
  float grabAttackTimer = 0.0f;
  float grabbedTimer = 0.0f;
  float grabLength = 1.0f;
  RoutineHandle emoteRoutine;
  float timeLastHit = -999.0f;
  // The touch last taken, which the reports of its other colliders in the same step are part of.
  Ref<Collider> lastContactCollider;
  double lastContactTime = -1.0;
  RoutineHandle flickerRoutine;
  DamageState currentDamageState = DamageState::Zero;

  static inline std::shared_ptr<MaterialGroup> droneDamageGroup;
};
VP_ENUM(HoverDroneBrain::HoverDroneState, Uninitialized, Idle, SearchingForPlayer,
        MovingToAttackPosition, Aiming, ChargingAttack, Attacking, Grabbed, Electrify, Dead);
VP_ENUM(HoverDroneBrain::DamageState, Zero, One, Two, Three, Four);

}  // namespace vp
