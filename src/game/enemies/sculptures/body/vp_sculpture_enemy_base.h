#pragma once

#include <vector>

#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/sculptures/body/sculpture_eye.h"
#include "game/enemies/sculptures/body/sculpture_respawn.h"

namespace vp {

class Animator;
class BehaviorTreeComponent;
class DamageFeedback;
class MoveWithPhysics;
class ParticleSystem;
class VPAudioEvent;
class VPVulnerableSculpture;
class VulnerablePointSculpture;

/// A newer sculpture enemy, hurt only at its vulnerable points. It runs a behaviour tree, sleeps
/// until aggroed, keeps a force field over its eye while two or more other points are intact, and
/// dies when its eye point goes or it falls below the kill floor.
class VPSculptureEnemyBase : public VPEnemy {
 public:
  using EyeAnimState = SculptureEyeState;
  static constexpr std::string_view k_btVarIsAggroed = "IsAggroed";

  SculptureRespawn::Sculpture whatSculptureAmI = SculptureRespawn::Sculpture::Wheeler;
  Ref<SculptureRespawn> sculpRespawn;
  Ref<SceneObject> bodyPartTop;
  Ref<SceneObject> rollingPart;
  Ref<SceneObject> smallWanderSphere;
  Ref<MoveWithPhysics> moveWithPhysics;
  float yOffset = 2.0f;
  float killFloor = -111.0f;
  Ref<BehaviorTreeComponent> myBrain;
  Ref<Transform> body;
  Ref<SceneObject> eyeLook;
  std::vector<Ref<VPVulnerableSculpture>> newVulnerableTargets;
  Ref<VulnerablePointSculpture> eyeVulnerable;
  Ref<SceneObject> eyeForcefield;
  Ref<VPAudioEvent> vPAudioHit;
  Ref<VPAudioEvent> vPAudioDead;
  Ref<DamageFeedback> damageVisual;
  Ref<ParticleSystem> particleDamage;
  Ref<Animator> animator;
  bool forceAggroFlag = false;
  bool wasAggroed = false;
  float startleTime = 3.0f;

  EyeAnimState GetEyeState() const { return eyeState; }
  bool GetIsAsleep() const { return isAsleep; }
  Vec3 GetHomePos() const { return _homePos; }
  float GetOMaxForce() const { return oMaxForce; }
  float GetORotation() const { return oRotation; }
  float GetOCounter() const { return oCounterForce; }
  float GetOReduction() const { return oReduction; }

  void SetEyeAnimation(EyeAnimState state);
  void DoReset() override {}
  float GetRemainingHealth() const override { return hasDied ? 0.0f : GetMaxHealth(); }
  float GetMaxHealth() const override { return kMaxHealth; }
  bool IsDefeated() const override { return hasDied; }
  VPTransform GetBodyTrans() const override;
  VPTransform GetRespawnTrans() const override;
  bool IsAggroed() const override;
  void Aggro() override;
  /// Only the vulnerable points hurt it.
  void TakeDamage(float, Ref<Transform>) override {}

  void StopAggro();
  virtual void OnVulnerablePointDamaged(float damage,
                                        VPVulnerableSculpture& reportingVulnerablePoint);
  virtual void MarkDead();
  virtual void WakeUp();
  virtual void SetSleeping(bool isSleeping);
  /// Destroys every point that is left, then marks it dead.
  void ForceKill();
  /// False while asleep; else true when fewer than two non-eye points are intact.
  bool AreMostNonEyeVulnerablePointsDefeated() const;
  void CheckEnableEyeForcefield();
  void ApplyDamageEffect(float damage, Ref<Transform> perpetrator);

 protected:
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

 private:
  VP_DESCRIBED(VPSculptureEnemyBase);

  static constexpr float kMaxHealth = 20.0f;
  static constexpr float kWakeDelay = 0.01f;  // seconds from aggro to waking
  static constexpr int kPointsForForcefield = 2;

  Routine DelayActivationAwake(float secDelay);
  void OnEyeDamaged(float damage, Ref<SceneObject> reportingVulnerablePoint);

  Ref<Transform> ogTransform;
  EyeAnimState eyeState = EyeAnimState::CloseEye;
  bool _canReceiveDamage = false;
  float currentHealth = 0.0f;
  bool hasDied = false;
  bool isAsleep = false;
  float oMaxForce = 0.0f;
  float oRotation = 0.0f;
  float oCounterForce = 0.0f;
  float oReduction = 0.0f;
  Vec3 _homePos;
  Ref<Transform> currTrans;
};

}  // namespace vp
