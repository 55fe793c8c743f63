/*
 * Two behaviour tree tasks serve a wheeled sculpture: one copies its current target into a tree
 * variable, the other rolls to a side of a target and spins its arms there. OnAwake fills in
 * references that weren't assigned, and OnStart sets the starting status and, for the attack, the
 * goal. The attack's OnUpdate then watches the distance between smallWanderSphere and rollingPart
 * and counts time toward success or failure.
 */
#include "game/enemies/sculptures/brains/wheeler_tasks.h"

#include "engine/animation/animator.h"
#include "engine/content/describe.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/enemies/sculptures/kinds/wheeler_enemy.h"
#include "game/enemies/sculptures/parts/spinning_parts.h"

namespace vp {

VP_DESCRIBE(BTTaskFindBallWheeler, BTNPCAction) { VP_FIELDS(outVpObject, wheelerSculpt); }

VP_DESCRIBE(YSculptureAttackAction, BTNPCAction) {
  VP_FIELDS(target, attackTime, failTime, rollDistanceAttack, minDistancefromTarget, sculptureBase,
            stretchAttack);
}

void BTTaskFindBallWheeler::OnAwake() {
  // An assigned reference wins; the search, which also covers inactive children, is only the
  // fallback.
  if (!wheelerSculpt && GetSceneObject()) {
    wheelerSculpt = GetSceneObject()->FindInChildren<VPWheelerEnemy>(Search::IncludeInactive);
  }
  BTNPCAction::OnAwake();
}

void BTTaskFindBallWheeler::OnStart() {
  BTNPCAction::OnStart();
  // A missing sculpture or target stores null and still reports Success, so whatever reads the
  // variable next has to cope with null.
  outVpObject.Set(wheelerSculpt ? Ref<Object>(wheelerSculpt->target) : nullptr);
  queuedTaskStatus = BehaviorTreeStatus::Success;
}

void YSculptureAttackAction::OnAwake() {
  if (!sculptureBase && GetSceneObject()) {
    sculptureBase = GetSceneObject()->FindInChildren<VPWheelerEnemy>(Search::IncludeInactive);
  }
  // This lookup goes through sculptureBase, so it must follow the search above.
  if (!stretchAttack && sculptureBase && sculptureBase->body) {
    stretchAttack = sculptureBase->body->GetSceneObject()->FindComponent<ExtendingArms>();
  }
  BTNPCAction::OnAwake();
}

void YSculptureAttackAction::OnStart() {
  VPBTreeUtility::TryGetTransformFromVar(target.GetVariable(), targetTrans);
  // RollAround and IsReadyToAttack use sculptureBase unchecked and rely on this test, with
  // OnUpdate stopping at the Failure.
  if (!targetTrans || !sculptureBase) {
    queuedTaskStatus = BehaviorTreeStatus::Failure;
    return;
  }
  queuedTaskStatus = BehaviorTreeStatus::Running;
  BTNPCAction::OnStart();
  if (sculptureBase->animator) {
    sculptureBase->SetEyeAnimation(VPSculptureEnemyBase::EyeAnimState::Watching);
  }
  center = targetTrans->GetPosition();
  failTimeCount = 0.0f;
  // Left is never drawn.
  RollAround(Random::Range(0, 3));
}

void YSculptureAttackAction::RollAround(int dirS) {
  if (!sculptureBase->smallWanderSphere || !targetTrans) return;
  // Sides follow the target's own axes, so front is where it faces when the roll begins. With the
  // default distance of 5, side 1 puts the sphere 5 units behind center.
  Vec3 axis = targetTrans->GetForward();
  if (dirS == 1) axis = -targetTrans->GetForward();
  if (dirS == 2) axis = targetTrans->GetRight();
  if (dirS == 3) axis = -targetTrans->GetRight();
  sculptureBase->smallWanderSphere->GetTransform()->SetPosition(center + axis * rollDistanceAttack);
}

// More than a query: when it finds the part within reach and no attack running, it also starts the
// attack routine.
bool YSculptureAttackAction::IsReadyToAttack() {
  if (!sculptureBase->smallWanderSphere || !sculptureBase->rollingPart) return false;
  if (Distance(sculptureBase->smallWanderSphere->GetTransform()->GetPosition(),
               sculptureBase->rollingPart->GetTransform()->GetPosition()) >=
      minDistancefromTarget) {
    return false;
  }
  if (!_isAttacking) {
    startTime = 0.0f;
    // Left to run past the task's end, like the spin it starts.
    GlobalCoroutineContainer::AddThread(AttackSettings(attackTime), sculptureBase);
  }
  return true;
}

void YSculptureAttackAction::StartAttack(float time) {
  if (sculptureBase) GlobalCoroutineContainer::AddThread(AttackSettings(time), sculptureBase);
}

Routine YSculptureAttackAction::AttackSettings(float time) {
  if (stretchAttack) stretchAttack->StartSpinning(attackTime);
  if (sculptureBase) {
    for (Ref<WheelerArm> arm : sculptureBase->GetArms()) {
      if (arm && arm->GetRotation()) arm->GetRotation()->SpinFastNow(attackTime);
    }
  }
  // While this is set, IsReadyToAttack, called each frame, doesn't start another routine on top of
  // the running one.
  _isAttacking = true;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(time, sculptureBase);
  _isAttacking = false;
}

BehaviorTreeStatus YSculptureAttackAction::OnUpdate() {
  if (queuedTaskStatus == BehaviorTreeStatus::Failure) return BehaviorTreeStatus::Failure;
  if (IsReadyToAttack()) {
    startTime += Time::Delta();
    return startTime > attackTime ? BehaviorTreeStatus::Success : BehaviorTreeStatus::Running;
  }
  // Only frames out of reach count here, and they add up across approaches: 5 seconds away, a
  // spell in reach and just over 3 more away pass the default failTime of 8.
  failTimeCount += Time::Delta();
  return failTimeCount > failTime ? BehaviorTreeStatus::Failure : BehaviorTreeStatus::Running;
}

}  // namespace vp
