#pragma once

#include "engine/behaviour/behavior_tree_variable.h"
#include "game/enemies/bosses/boardmech/brain/bt_board_mech_task.h"

namespace vp {

/// Whether the boss sees the player: in its spotlight's cone and within reach, unless it lost the
/// player lately or is swinging. Once seen, the player stays seen while the aggro flag is set.
class BtbmCon_CanSeePlayer final : public BTBoardMechConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtbmCon_CanSeePlayer);

  SharedBool isAggroedBtVar;
  float perceptionDistance = 80.0f;
  /// Seconds after losing the player in which it sees nothing.
  float minimumStealthTime = 10.0f;
};

/// Whether the boss has exactly this many weak spots left.
class BtbmCon_CompareHealth final : public BTBoardMechConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtbmCon_CompareHealth);

  int healthValue = 0;
};

/// Holds the boss while a cutscene pauses it, but never in the middle of a swing.
class BtbmCon_IsCutscenePaused final : public BTBoardMechConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtbmCon_IsCutscenePaused);

  SharedBool pausedFlag;
};

}  // namespace vp
