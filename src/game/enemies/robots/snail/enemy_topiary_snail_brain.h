#pragma once

#include <array>
#include <memory>

#include "engine/math/color.h"
#include "engine/scene/layers.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/enemies/framework/vp_enemy.h"

namespace vp {

class Animator;
class LarvaeSpawnGroup;
class HedgeChunk;
class LaserCannon;
class LineRenderer;
class MaterialGroup;
class ParticleSystem;
class Renderer;
class RigidBody;
class TransformTargetRocket;
class VPAudioEvent;
namespace VPAudio {
class VPAudioEmitter;
}

/// The robot snail of the topiary garden, its shell covered in hedge chunks. Woken by a broken
/// chunk or by the garden's story, it moves between set points in its arena, fires laser volleys
/// from its eye stalks, rams the mech and releases larvae; stripped of its shell it opens its heart
/// for a few seconds, when a flying glove can hurt it. Times are game time unless said otherwise.
class EnemyTopiarySnailBrain final : public VPEnemy {
 public:
  enum class SnailState {
    Inactive,
    Idle,
    Aggroed,
    MovingToPosition,
    AimingLaser,
    ChargingLaser,
    ShootingLaser,
    BullrushAttack,
    SpawningLarvae,
    Vulnurable,
    Regenerating,  ///< Never entered.
    Hit,
    Dead,
  };
  enum class EyeSide { Right, Left };

  static constexpr float totalHealth = 3.0f;
  static constexpr const char* vulnurableAnimationBool = "OpenHeart";
  // Metres, and seconds of the ram.
  static constexpr float bullrushTriggerDist = 3.0f;
  static constexpr float bullrushMoveDist = 12.0f;
  static constexpr float bullrushTime = 2.5f;
  static constexpr float chargeSpeed = 5.5f;  ///< m/s between set points.
  static constexpr int checksPerFrame = 15;   ///< Hedge chunks tested in each idle frame.
  static constexpr int kNumEyes = 2;

  Event<> OnAggro;
  Event<> OnDeath;
  Event<> OnBullrushPlayer;

  using VPEnemy::TakeDamage;

  // What the enemy base asks of every enemy.
  float GetRemainingHealth() const override { return currentHealth; }
  float GetMaxHealth() const override { return totalHealth; }
  bool IsDefeated() const override { return currentState == SnailState::Dead; }
  VPTransform GetBodyTrans() const override;
  VPTransform GetRespawnTrans() const override { return startTransform; }
  bool IsAggroed() const override { return true; }
  void Aggro() override {}
  /// Only while the heart is open.
  void TakeDamage(float damage, Ref<Transform> perpetrator) override;
  void Kill() override { Die(); }
  void DoReset() override;

  void SetState(SnailState s);
  SnailState GetState() const { return currentState; }
  void SetIdle() { SetState(SnailState::Idle); }
  void SetInactive() { SetState(SnailState::Inactive); }
  /// Lets it fight from now on: the combat music, the force field and `OnAggro`.
  void EnableAggro();
  /// Raises `OnDeath` at every call.
  void Die();
  /// Back at its start, idle.
  void ResetToStartPosition();
  void CleanUpMaterialGroup();
  const std::vector<Ref<Collider>>& GetColliders() const { return colliders; }
  bool CanAggro() const { return canAggro; }
  bool CanEyeAttack(int eye) const { return eyeCanAttack.at(eye); }

  // Scene events.
  void EyePunched(int eye);
  void BullrushKnockback();
  void KnockPlayerAway();

 private:
  VP_DESCRIBED(EnemyTopiarySnailBrain);

  void WhenWoken() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  Ref<Transform> FindAttackTarget() const;
  void LeaveState(SnailState s);
  void EnterState(SnailState s);
  void SetBodyDriven(bool driven);
  void TickIdle();
  void DecideAggroed();
  void ReleaseLarvae();
  Routine C_MoveToPosition();
  Vec3 LevelDirectionTo(Vec3 point) const;

  // Attacks.
  void SetRandomTargetOffsets();
  Vec3 AdjustedTargetPosition(int eye) const;
  void PlayAimPFX();
  void PlayAimLoops();
  void StopAimLoops();
  void StopAimLoop(int eye);
  void EnableLineRenderers(bool on);
  void TickAim();
  Routine C_ChargeAndFire();
  Routine C_Charge();
  Routine C_Volley();
  Routine C_Bullrush();
  void StopChargeEarly();
  void PlayChargeLoops();
  void StopChargeLoops();
  void PlayChargePFX();
  void StopChargePFX();
  void StopAimPFX();
  void StopAllPFX();
  void StopAimAndChargeAudio();

  // Vulnerability and defeat.
  void TestVulnerability();
  void SetVulnurable(bool open);
  void SetVulnurableVisuals(bool open);
  Routine C_Vulnurable();
  Routine C_SetVulnurable(bool open);
  Routine C_Hit();
  void SetIgnoreCollisionWithPlayer(bool ignore);
  void EnterDead();
  void TickDead();

  // Parts.
  Ref<RigidBody> rb;
  Ref<TransformTargetRocket> locomotion;
  Ref<Transform> movementTarget;
  std::vector<Ref<Transform>> moveTargets;
  std::vector<Ref<HedgeChunk>> chunks;
  Ref<Collider> heartCollider;
  Ref<Animator> animator;
  Ref<SceneObject> forceField;
  /// The larva group that it releases.
  Ref<LarvaeSpawnGroup> larvaeSpawner;
  Ref<Transform> larvaeSpawnPos;
  std::vector<Ref<LaserCannon>> eyeCannons;  ///< By eye.
  std::vector<Ref<LineRenderer>> aimLines;
  std::vector<Ref<ParticleSystem>> aimPFX;
  std::vector<Ref<ParticleSystem>> chargePFX;
  std::vector<Ref<Transform>> xRotateRoots;
  Ref<VPAudioEvent> chargeLoop;
  Ref<SceneObject> chargeCollider;
  std::vector<Ref<Renderer>> hitRenderers;
  Ref<ParticleSystem> deathPfx;
  Ref<VPAudioEvent> deathSfx;
  Ref<VPBarkContainer> playerHitsSnailBark;
  Ref<VPBarkContainer> vulnBark;

  // Tuning.
  float maxCombatRange = 20.0f;  // metres
  float minAttackRange = 4.0f;   // metres
  float aimTime = 2.0f;          // seconds
  float aimMaxSpeed = 0.15f;     // degrees per second of the eye stalks
  LayerMask aimMask = LayerMask(1024);
  float chargeTime = 1.5f;
  float fireCooldown = 2.0f;
  float timeBetweenShots = 0.5f;
  int numAttacks = 4;
  float timeVulnurable = 6.0f;
  Color flickerColor = Color(0.2f, 0.4f, 1.0f, 1.0f);

  // Run-time state.
  SnailState currentState = SnailState::Inactive;
  float currentHealth = totalHealth;
  bool canAggro = false;
  Ref<Transform> currentAttackTarget;
  bool forceMove = true;
  bool bullrushedLastAction = false;
  bool shouldSpawnLarvae = false;
  Vec3 movementTargetPos;
  Quat movementTargetRot;
  Vec3 startRootPosition;
  VPTransform startTransform;
  std::vector<Ref<Collider>> colliders;
  std::array<bool, kNumEyes> eyeCanAttack{true, true};
  std::array<Vec3, kNumEyes> randomAttackTargetOffsetLocalSpace{};
  float aimTimer = 0.0f;
  int aimLoopLeftSFXHandle = -1;
  int aimLoopRightSFXHandle = -1;
  /// One slot per eye; empty where none plays.
  std::array<Ref<VPAudio::VPAudioEmitter>, kNumEyes> chargeLoopEmitters;
  RoutineHandle stateRoutine;
  RoutineHandle vulnurableRoutine;
  std::shared_ptr<MaterialGroup> hitMaterialGroup;
  std::shared_ptr<VPBarkContainerInstance> playerHitsSnailBarkInstance;
  std::shared_ptr<VPBarkContainerInstance> vulnBarkInstance;
  float timeSinceLastEyeHitBark = -1.0f;  // pause-friendly seconds
  float timeDead = 0.0f;
  int chunkCheckIdx = 0;
};
VP_ENUM(EnemyTopiarySnailBrain::SnailState, Inactive, Idle, Aggroed, MovingToPosition, AimingLaser,
        ChargingLaser, ShootingLaser, BullrushAttack, SpawningLarvae, Vulnurable, Regenerating, Hit,
        Dead);
VP_ENUM(EnemyTopiarySnailBrain::EyeSide, Right, Left);

/// The snail's heart: a flying glove that strikes it while it is open hurts the snail.
class EnemyTopiarySnailWeakspot final : public Component {
 private:
  VP_DESCRIBED(EnemyTopiarySnailWeakspot);

  void WhenCollisionEntered(const Collision& collision) override;

  Ref<EnemyTopiarySnailBrain> brain;
};

/// A volume that puts a snail that has left its arena back at its start.
class SnailResetTrigger final : public Component {
 private:
  VP_DESCRIBED(SnailResetTrigger);

  void WhenTriggerEntered(Collider& other) override;

  Ref<EnemyTopiarySnailBrain> brain;
};

}  // namespace vp
