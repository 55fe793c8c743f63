#pragma once

#include "engine/behaviour/behavior_tree_variable.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/brain/bt_board_mech_task.h"

namespace vp {

/// Keeps the player while the boss has not attacked often enough yet, or the player is near; else
/// loses the player.
class BtbmTask_CheckLosePlayer final : public BTBoardMechAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtbmTask_CheckLosePlayer);

  SharedInt numAttacksPerformedBtVar;
  SharedBool isAggroedBtVar;
  int minConsecutiveAttacksPhase1 = 2;
  int minConsecutiveAttacksPhase2 = 3;
  float losePlayerRadius = 60.0f;
};

/// Picks an attack that the brain allows and that differs from the last one; the mallet first when
/// the player is near a trap during the attack on the backboard.
class BtbmTask_ChooseAttack final : public BTBoardMechAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtbmTask_ChooseAttack);

  bool IsPermitted(BoardMechBossBrain::AttackType type) const;
  BehaviorTreeStatus Choose(BoardMechBossBrain::AttackType type);

  SharedInt chosenAttack;
  BoardMechBossBrain::AttackType lastAttackType = BoardMechBossBrain::AttackType::None;
};

/// Walks the boss to a target, looking at it, until it arrives or the time runs out. It succeeds
/// however the walk ends.
class BtbmTask_GoToTarget final : public BTBoardMechAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedStatusResult; }

 private:
  VP_DESCRIBED(BtbmTask_GoToTarget);

  Routine C_Move(VPSpatialTarget goal);

  SharedVariable target;
  float reachRadiusOverride = -1.0f;
  /// Negative: none.
  float timeoutDuration = -1.0f;
  float inFrontOfTargetOffset = 30.0f;
  float speedMultiplier = 1.0f;
  float minFaceDegreesToFinish = 181.0f;
  BehaviorTreeStatus queuedStatusResult = BehaviorTreeStatus::Inactive;
};

/// Turns on the player and closes in for a while, focusing its eye.
class BtbmTask_NoticePlayer final : public BTBoardMechAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedStatus; }

 private:
  VP_DESCRIBED(BtbmTask_NoticePlayer);

  Routine C_Notice();

  float minApproachPlayerTime = 3.0f;
  float maxApproachPlayerTime = 9.0f;
  BehaviorTreeStatus queuedStatus = BehaviorTreeStatus::Inactive;
};

/// Lets the boss hang its head for a few seconds between attacks.
class BtbmTask_Rest final : public BTBoardMechAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedStatus; }
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtbmTask_Rest);

  Routine C_Rest();

  float restDuration = 4.0f;
  BehaviorTreeStatus queuedStatus = BehaviorTreeStatus::Inactive;
};

}  // namespace vp
