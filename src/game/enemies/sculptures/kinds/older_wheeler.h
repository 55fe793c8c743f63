#pragma once

#include <vector>

#include "game/enemies/sculptures/body/sculpture_base.h"
#include "game/enemies/sculptures/body/sculpture_enemy_handle.h"

namespace vp {

class BehaviorTreeComponent;
class ExtendingArms;
class HingeSpinAttack;
class YSculptureAttackAction;
class YSculptureDropArm;

/// The older Wheeler: Y arms that can be shot off, spinning arm hinges, and an eye that hurts it
/// only once the body is badly hurt.
class WheelerSculpture final : public SculptureBase {
 public:
  Ref<SceneObject> target;  // what the testing arms are thrown at

  void Dead() override;
  void Sleeping(bool isSleeping) override;
  void EyeDamage(float damage, Ref<SceneObject> part);
  void ArmWasDropped(int index);
  void ChangeTarget(Ref<SceneObject> newTargetObject) { target = newTargetObject; }
  void MainDamage(float damage);

 protected:
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(WheelerSculpture);

  static constexpr float kEyeDamageBelow = 3.0f;

  Ref<BehaviorTreeComponent> myBrain;
  Ref<SceneObject> topBodyRef;
  std::vector<Ref<YSculptureDropArm>> yArms;
  Ref<VulnerablePointSculpture> eyeVulnerable;
  Ref<HingeSpinAttack> spinAttack;
};

/// A volume through which a swinging testing arm may be thrown at the Wheeler's target.
class ThrowArm final : public Component {
 protected:
  void WhenTriggerEntered(Collider& other) override;

 private:
  VP_DESCRIBED(ThrowArm);

  Routine CanCheckAgain();

  float chanceHit = 0.3f;
  float fireVelocity = 40.0f;
  Ref<VPAudioEvent> whipAudioEvent;
  Ref<WheelerSculpture> wheelerSculpture;
  float secondsToCheckAgain = 0.5f;
  RoutineHandle checkAgain;
  bool checkedOnce = false;
};

/// An enemy that a group may hold, with health bookkeeping only: it takes no damage.
class StaticWheelerEnemy final : public VPEnemy {
 public:
  void DoReset() override { _currentHealth = _maxHealth; }
  float GetRemainingHealth() const override { return _currentHealth; }
  float GetMaxHealth() const override { return _maxHealth; }
  bool IsDefeated() const override { return _isDefeated; }
  VPTransform GetBodyTrans() const override { return VPTransform(*GetTransform()); }
  VPTransform GetRespawnTrans() const override { return VPTransform(*GetTransform()); }
  bool IsAggroed() const override { return _isAggroed; }
  void TakeDamage(float, Ref<Transform>) override {}

 private:
  VP_DESCRIBED(StaticWheelerEnemy);

  Ref<ExtendingArms> _arms;
  Ref<YSculptureAttackAction> _attackAction;
  Ref<VulnerablePointSculpture> _vulnerable;
  float _maxHealth = 5.0f;
  float _currentHealth = 0.0f;
  bool _isDefeated = false;
  bool _isAggroed = false;
};

/// The handle of an older Wheeler that plays soccer: it aims the Wheeler at the mech or the ball.
class SoccerEnemyHandle final : public SculptureEnemyHandle {
 public:
  Ref<SceneObject> GetPlayerTarget() const;
  void SetSculpturesAggroToPlayer();
  void SculptureAggroToSoccer();
  void ToPLayerNow() { SetSculpturesAggroToPlayer(); }
  void DoReset() override;

 private:
  VP_DESCRIBED(SoccerEnemyHandle);

  Ref<WheelerSculpture> wheelerAgent;
  Ref<SceneObject> soccerBall;
};

}  // namespace vp
