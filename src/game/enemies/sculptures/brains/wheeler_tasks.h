#pragma once

#include "game/enemies/sculptures/brains/bt_sculpture_actions.h"

namespace vp {

class ExtendingArms;
class VPWheelerEnemy;

/// Hands the Wheeler's target on to the tree; it always succeeds.
class BTTaskFindBallWheeler final : public BTNPCAction {
 public:
  void OnAwake() override;
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedTaskStatus; }

 private:
  VP_DESCRIBED(BTTaskFindBallWheeler);

  SharedObject outVpObject;
  Ref<VPWheelerEnemy> wheelerSculpt;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
};

/// Rolls the Wheeler to a side of its target and spins its lasso there.
class YSculptureAttackAction final : public BTNPCAction {
 public:
  enum class DirState { Front, Back, Right, Left };

  void OnAwake() override;
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void RollAround(int dirS);
  bool IsReadyToAttack();
  void StartAttack(float time);
  Routine AttackSettings(float time);

 private:
  VP_DESCRIBED(YSculptureAttackAction);

  SharedVariable target;  // a scene object or a component
  float attackTime = 10.0f;
  float failTime = 8.0f;
  float rollDistanceAttack = 5.0f;
  float startTime = 0.0f;
  float failTimeCount = 0.0f;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
  float minDistancefromTarget = 1.0f;
  Ref<VPWheelerEnemy> sculptureBase;
  Ref<ExtendingArms> stretchAttack;
  Vec3 center;
  Ref<Transform> targetTrans;
  bool _isAttacking = false;
  DirState dirState = DirState::Front;
};
VP_ENUM(YSculptureAttackAction::DirState, Front, Back, Right, Left);

}  // namespace vp
