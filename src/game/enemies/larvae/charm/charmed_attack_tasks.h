#pragma once

#include "game/core/math/min_max_range.h"
#include "game/enemies/larvae/tasks/bt_larvae_action.h"

namespace vp {

class PuppetProjectile;
class VPEnemy;
class VPObject;

/// Runs at the glob on an enemy, leaps at it, clings to the enemy it lands on and bites it.
/// Success after the bite, Failure after a leap that touched no enemy.
class BtlTask_AttackEnemy final : public BTLarvaeAction {
 public:
  enum class AttackState { None = 0, Midair = 1, AttachedToEnemy = 2 };

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedTaskStatus; }
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_AttackEnemy);

  static Routine C_Approach(std::weak_ptr<BehaviorTreeTask> weak);
  static Routine C_Leap(std::weak_ptr<BehaviorTreeTask> weak);
  static Routine C_Bite(std::weak_ptr<BehaviorTreeTask> weak, Ref<Collider> collider,
                        Ref<VPEnemy> enemy);
  RoutineHandle StartLeap();
  void OnCollision(LarvaeBody& larva, const Collision& collision);

  SharedObject projectile;
  MinMaxRange attachDuration{0.45f, 0.9f};  ///< Seconds of clinging before the bite.
  float leapDistance = 5.0f;                ///< Metres from the glob where the leap starts.
  float leapXSpeed = 10.0f;                 ///< Metres a second.
  int damageAmount = 2;
  float groundedCheckInterval = 0.25f;  ///< Seconds of game time.

  AttackState state = AttackState::None;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  Ref<PuppetProjectile> projValue;
  int loopSfxHandle = -1;
};
VP_ENUM(BtlTask_AttackEnemy::AttackState, None, Midair, AttachedToEnemy);

/// Runs at the glob on a scale of the data eater, leaps at it once near, burrows into the scale it
/// lands on and eats it. Success once the scale is gone.
class BtlTask_AttackDataEaterBoss final : public BTLarvaeAction {
 public:
  enum class AttackState { None = 0, Approaching = 1, Midair = 2, Infesting = 3 };

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedTaskStatus; }
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_AttackDataEaterBoss);

  static Routine C_Approach(std::weak_ptr<BehaviorTreeTask> weak);
  static Routine C_Leap(std::weak_ptr<BehaviorTreeTask> weak);
  static Routine C_EatScale(std::weak_ptr<BehaviorTreeTask> weak, Ref<VPObject> scale);
  void StartLeap();
  void OnLoseGroundedness();
  void OnCollision(LarvaeBody& larva, const Collision& collision);

  SharedObject projectile;
  float minLeapDistance = 10.0f;  ///< Metres from the glob where the grounded larva leaps.
  MinMaxRange leapXSpeedRange{15.0f, 22.5f};  ///< Metres a second.
  float maxLeapYSpeed = 45.0f;                ///< Metres a second.

  RoutineHandle approachRoutine;
  LarvaeBody::MoveTaskPtr approachMove;
  AttackState state = AttackState::None;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  Ref<PuppetProjectile> projValue;
  int loopSfxHandle = -1;
};
VP_ENUM(BtlTask_AttackDataEaterBoss::AttackState, None, Approaching, Midair, Infesting);

}  // namespace vp
