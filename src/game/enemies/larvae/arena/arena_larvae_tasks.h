#pragma once

#include "engine/behaviour/behavior_tree_variable.h"
#include "game/enemies/larvae/tasks/bt_larvae_action.h"
#include "game/enemies/larvae/tasks/larva_eating_tasks.h"

namespace vp {

class ContestLarvaeBrain;

/// The footing of the arena's own tasks: it also knows the contestant.
class BTArenaLarvaeAction : public BTLarvaeAction {
 public:
  void OnAwake() override;

 protected:
  Ref<ContestLarvaeBrain> arenaBrain;

 private:
  VP_DESCRIBED(BTArenaLarvaeAction);
};

/// Sits out a bomb's stun: clears the flag that led here, idles with its stars for `stunDuration`
/// seconds of game time, then succeeds.
class BtlTask_ArenaStunned final : public BTArenaLarvaeAction {
 public:
  void OnAwake() override { BTArenaLarvaeAction::OnAwake(); }
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_ArenaStunned);

  SharedBool stunFlag;
  float stunDuration = 5.0f;  ///< Seconds.
  float taskStartTime = 0.0f;
};

/// Gives up the chase of a puppet glob, and succeeds.
class BtlTask_ArenaClearPupTarget final : public BTArenaLarvaeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlTask_ArenaClearPupTarget);
};

/// The nearest of the arena's food and bombs; the contestant hears of each choice.
class BtlTask_ArenaFindEatTarget final : public BtlTask_FindEatTarget {
 protected:
  void LockInTarget(Ref<VPObject> found) override;
  bool ShouldConsiderInfestTarget(Ref<VPObject> obj) override;

 private:
  VP_DESCRIBED(BtlTask_ArenaFindEatTarget);
};

}  // namespace vp
