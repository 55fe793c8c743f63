#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/behaviour/behavior_tree_task.h"
#include "engine/scene/routine.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/enemies/framework/bt_body_work.h"

namespace vp {

class BoardMechBossBrain;
class BoardMechBossSequence;
class Collider;

/// The base of the board mech's tree actions: it finds the boss's brain, body and fight on its
/// object, and when a run ends it aborts the body tasks and stops the routines it registered.
class BTBoardMechAction : public BehaviorTreeAction, public BTBodyWork<BoardMechBody::TaskPtr> {
 public:
  static constexpr std::string_view k_boardMechTaskCategory = "Board Mech";

  void OnAwake() override;
  void OnEnd() override;

 protected:
  /// Starts a routine owned by the body and registers it.
  RoutineHandle StartRoutine(Routine routine);
  bool IsBeforeBackPlate() const;
  /// Where the mallet comes down under the left hand: plays the impact there and answers what lies
  /// in a box of these half-extents; nothing without ground under the hand.
  std::vector<Ref<Collider>> CastMalletImpact(Vec3 halfExtents) const;
  /// A hit receiver gets a mallet hit in this direction; an enemy is killed. Others are left.
  /// Answers whether the collider was either.
  bool StrikeWithMallet(Ref<Collider> collider, Vec3 direction) const;
  /// Along which the mallet knocks things: against the left wrist's right axis.
  Vec3 MalletHitDirection() const;

  Ref<BoardMechBody> body;
  Ref<BoardMechBossBrain> bossBrain;
  Ref<BoardMechBossSequence> bossSequence;

 private:
  VP_DESCRIBED(BTBoardMechAction);
};

/// The base of the board mech's tree conditions.
class BTBoardMechConditional : public BehaviorTreeConditional {
 public:
  static constexpr std::string_view k_boardMechTaskCategory = "Board Mech";

  void OnAwake() override;

 protected:
  Ref<BoardMechBody> body;
  Ref<BoardMechBossBrain> bossBrain;

 private:
  VP_DESCRIBED(BTBoardMechConditional);
};

}  // namespace vp
