#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/scene/layers.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/robots/turret/owl_face.h"

namespace vp {

class HingeJoint;
class IGrabber;
class LineRenderer;
class MaterialGroup;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class PlugGun;
class Renderer;
class RigidBody;
class Scannermation;
namespace VPAudio {
class VPAudioEmitter;
}
class VPEnemySoundEventPool;

/// A stationary owl on a post with a grabbable head. It sleeps until disturbed, wakes by stages,
/// scans, aims its sight, charges and fires a growing beam that explodes where it ends, can charge
/// itself to shock the tools that crowd it, and rises out of the ground or sinks back as the player
/// comes and goes. The turret manager gives it its look at the world. Time stamps are in
/// pause-friendly seconds.
class OwlTurretBrain final : public VPEnemy {
 public:
  enum class TurretState {
    Uninitialized,
    Inactive,
    Hiding,
    Showing,
    Sleeping,
    HalfAsleep,
    Alert,
    Aggrieved,
    Scanning,
    Aiming,
    Charging,
    Electrify,
    Attacking,
    Cooldown,
    Dead,
  };
  enum class DamageState { Undamaged, LightDent, HeavyDent, Sparking, Exploded };

  static constexpr float totalHealth = 12.0f;
  static constexpr float maxBulletRadius = 2.5f;       ///< Metres.
  static constexpr float maxReflectionRadius = 1.25f;  ///< Metres.
  // Seconds.
  static constexpr float fireDuration = 1.0f;
  static constexpr float invulnurableTime = 0.25f;
  static constexpr float aimTime = 4.0f;
  static constexpr float chargeTime = 1.7f;
  static constexpr float minTimeBetweenShots = 1.0f;

  /// When any turret last began to charge.
  static inline float lastFireTime = 0.0f;
  static bool IsRecentlyFired();

  using VPEnemy::TakeDamage;

  // What the enemy base asks of every enemy.
  Event<VPEnemy&>& OnDefeated() override { return onTurretDefeated; }
  float GetRemainingHealth() const override { return currentHealth; }
  float GetMaxHealth() const override { return totalHealth; }
  bool IsDefeated() const override { return currentState == TurretState::Dead; }
  VPTransform GetBodyTrans() const override;
  VPTransform GetRespawnTrans() const override { return startTransform; }
  bool IsAggroed() const override;
  void Aggro() override;
  void TakeDamage(float damage, Ref<Transform> perpetrator) override;
  void TakeDamage(float damage, Ref<Transform> perpetrator, bool force);
  void Kill() override { Die(); }
  void DoReset() override;

  /// The only way the state changes. Scanning and Aiming need a target.
  void SetState(TurretState newState, Ref<Transform> target = nullptr,
                Vec3 targetPosition = Vec3::Zero());
  TurretState GetState() const { return currentState; }
  DamageState GetDamageState() const { return currentDamage; }
  /// Its turn of perception, given by the turret manager.
  void PoolTick();
  void TurretAggroForce();
  void Die();
  void StartShock(float duration, Vec3 point);
  /// A blast that hurts enemies by an electro pulse of `strength` and, if asked, the mech.
  void Explosion(Vec3 position, bool hurtsPlayer, Ref<VPEnemy> exemptEnemy, float strength);
  void EmoteBounce(Emotes emote, Ref<Transform> target, float eyeDuration,
                   Vec3 position = Vec3::Zero());

  bool IsInitialized() const { return currentState != TurretState::Uninitialized; }
  bool IsHidingOrShowing() const {
    return currentState == TurretState::Hiding || currentState == TurretState::Showing;
  }
  float GetTimeSinceSawPlayer() const;
  Ref<Transform> GetPlayerTargetT() const;
  static VPEnemySoundEventPool& GetEnemySoundPool();
  Ref<Transform> GetCurrentTarget() const { return currentTarget; }
  const std::vector<Ref<Transform>>& GetTargets() const { return targets; }
  bool IsAngryAtPlayer() const { return angryAtPlayer; }
  bool IsActingStoic() const { return _actingStoic; }
  Ref<VPObject> GetHeadObj() const { return headObj; }
  Ref<OwlFace> GetEye() const { return eye; }

 private:
  VP_DESCRIBED(OwlTurretBrain);

  // Life and states.
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void WhenDestroyed() override;
  void Init();
  void EnterState(TurretState state, bool changed, Vec3 targetPosition);
  void SetFaceLook(OwlFace::EyeState state, Vec3 targetPosition);
  void SetBodyPhysics();
  void SetToolListening(bool listen);
  void TickState();
  void WorldStateRefresh();
  bool CheckCanSeePlayer();
  bool CanSeeTransform(Ref<Transform> t, float dotTolerance) const;
  void OnSpotPlayer();
  void OnVecinityChange(PlayerVecinity band);
  void OnSprint();
  void OnWalk();
  /// The mech has started to sprint or to walk.
  void OnPlayerSetOff(bool sprinting);
  bool TickBodyMovement();
  Routine C_Hide();
  Routine C_Show();
  Routine BounceRoutine(Emotes emote, Ref<Transform> target, float eyeDuration, Vec3 position);
  void DropHead();
  bool IsHeadHeld() const;

  // Attacks.
  void TurnFXOff(bool chargeToo);
  void AudioStop();
  void DisableElectricShockFX();
  void TickAimLines(bool scan);
  void HideReflection();
  Routine Attack();
  Routine Reflect(Vec3 startPosition, Quat rotation);
  Routine C_BeamGrowth(Ref<SceneObject> beam, Vec3 start, Vec3 direction, float maxRadius,
                       LayerMask mask, bool isReflection);
  void TickElectrify();

  // Damage and reactions.
  Routine C_Flicker();
  void SetDamageState(DamageState state);
  void SpawnShard(int type, bool left);
  void AddToPerpList(Ref<Transform> t);
  void CleanTargets();
  void OnHeadCollision(const Collision& collision);
  void OnHeadGrabbed();
  void OnHeadDropped();
  void OnSoftBonk(Ref<Transform> bonker, Vec3 position);
  void OnToolShowedObject(Ref<Transform> shown);
  void OnVacuumRegurgitate(VPObject& object);
  void OnClawGrab(IGrabber& claw, Ref<VPObject> object);
  void OnClawRelease(IGrabber& claw, Ref<VPObject> object);
  void OnLeftGloveFired();
  void OnRightGloveFired();
  Ref<Transform> GetHoldingClawTip(const VPObject& object) const;

  // Parts.
  Ref<OwlFace> eye;
  Ref<VPObject> headObj;
  Ref<Transform> yRotateRoot;
  Ref<HingeJoint> headHinge;
  Ref<HingeJoint> baseHinge;
  Ref<HingeJoint> armHinge;
  Ref<RigidBody> baseRB;
  Ref<Transform> faceT;
  Ref<SceneObject> insidesParent;
  Ref<Transform> dynamicT;
  std::vector<Ref<RigidBody>> dynamicRBs;
  Ref<LineRenderer> aimLine;
  Ref<LineRenderer> refLine;
  Ref<SceneObject> aimHit;
  Ref<SceneObject> refHit;
  Ref<SceneObject> bulletRoot;
  Ref<SceneObject> reflectionRoot;
  Ref<SceneObject> aimIcon;
  Ref<Scannermation> scanIcon;
  Ref<SceneObject> surpriseEmote;
  Ref<SceneObject> angerEmote;
  Ref<SceneObject> electricEmote;
  Ref<SceneObject> shockBackGO;
  Ref<ParticleSystem> attackChargePFX;
  Ref<ParticleSystem> shockChargePFX;
  Ref<ParticleSystem> scanPFX;
  Ref<ParticleSystem> damageSparksPFX;
  std::vector<Ref<Renderer>> hitRenderers;
  Ref<MeshRenderer> faceMeshFilter;
  Ref<MeshRenderer> insideMeshFilter;
  Ref<MeshRenderer> headMeshFilter;
  Ref<MeshRenderer> armMeshFilter;
  Ref<Renderer> leftEar;
  Ref<Renderer> rightEar;
  Ref<Mesh> face0, face1, face2, face3;
  Ref<Mesh> head0, head1, head2, head3;
  Ref<Mesh> inside0, inside1;
  Ref<Mesh> arm0, arm1;
  Curve radiusCurve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

  // Tuning.
  bool stoic = false;
  Color damageColor = Color(1.0f, 0.2f, 0.2f, 1.0f);
  float deepSleepRange = 40.0f;  // metres
  float fireRange = 35.0f;       // metres
  LayerMask sightMask = LayerMask(1024);
  LayerMask aimMask = LayerMask(13824);
  LayerMask reflectMask = LayerMask(1536);

  // Run-time state.
  TurretState currentState = TurretState::Uninitialized;
  DamageState currentDamage = DamageState::Undamaged;
  float currentHealth = totalHealth;
  Ref<Transform> currentTarget;
  std::vector<Ref<Transform>> targets;  ///< Whoever hurt or annoyed it, most recent first.
  bool angryAtPlayer = false;
  bool _actingStoic = false;
  bool subscribedToTools = false;
  RoutineHandle stateRoutine;
  RoutineHandle emoteRoutine;
  RoutineHandle flickerRoutine;
  float thisStateUntil = -999.0f;
  float thisStateAtleastUntil = -999.0f;
  float nextBlinkTime = -999.0f;
  float timeLastHit = -999.0f;
  bool playerMoving = false;
  bool playerSprinting = false;
  Vec3 localFaceTarget;
  float workingYrotation = 0.0f;  // degrees
  float workingXrotation = 0.0f;  // degrees
  float armHingeTargetRot = 60.0f;
  float baseHingeTargetRot = 0.0f;
  VPTransform startTransform;
  Vec3 baseRBStartLocalPos;
  int aimLoopSFXHandle = -1;
  Ref<VPAudio::VPAudioEmitter> attackChargeEmitter;
  float lastSawPlayerTimestamp = -9999.0f;
  bool playerVisible = false;
  Event<VPEnemy&> onTurretDefeated;

  static inline std::shared_ptr<MaterialGroup> turretMaterialGroup;
};
VP_ENUM(OwlTurretBrain::TurretState, Uninitialized, Inactive, Hiding, Showing, Sleeping, HalfAsleep,
        Alert, Aggrieved, Scanning, Aiming, Charging, Electrify, Attacking, Cooldown, Dead);
VP_ENUM(OwlTurretBrain::DamageState, Undamaged, LightDent, HeavyDent, Sparking, Exploded);

}  // namespace vp
