#pragma once

#include <optional>

#include "engine/behaviour/behavior_tree_variable.h"
#include "game/enemies/bosses/boardmech/brain/bt_board_mech_task.h"

namespace vp {

class BoardMechMalletTrap;

/// Lines up on the mech, warns, and charges past it on its treads, a few times over. A charge that
/// runs the mech over stops at once.
class BtbmTask_DashAttack final : public BTBoardMechAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedStatus; }
  void OnEnd() override;
  void OnTreadsHitPlayer();
  /// A point past the mech with ground under it and short of it; none when there is no ground.
  std::optional<Vec3> TryFindOvershotTarget(Vec3 mechPos) const;

 private:
  VP_DESCRIBED(BtbmTask_DashAttack);

  Routine C_Dash();
  Routine C_FireWarningParticles(Vec3 warningTarget);

  int numDashes = 3;
  float dashAlignSpeedMult = 1.5f;
  float dashSpeedMult = 4.0f;
  /// Metres past the mech.
  float dashOvershoot = 120.0f;
  /// Metres of ground needed short of the end point.
  float requiredLedgeMargin = 25.0f;
  BehaviorTreeStatus queuedStatus = BehaviorTreeStatus::Inactive;
  BoardMechBody::MoveTaskPtr dashTask;
  float defaultEaseSpeed = 0.0f;
};

/// Closes in, charges the laser, and sweeps the beam across the mech a few times.
class BtbmTask_LaserAttack final : public BTBoardMechAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedStatus; }
  void OnEnd() override;
  void HandleLaserHitMech();

 private:
  VP_DESCRIBED(BtbmTask_LaserAttack);

  Routine C_Laser();

  int numSweeps = 3;
  float sweepDuration = 3.0f;
  /// Metres to each side of the mech.
  float sweepRadius = 100.0f;
  float chargeDuration = 9.0f;
  BehaviorTreeStatus queuedStatus = BehaviorTreeStatus::Inactive;
};

/// Walks up to the mech and brings the mallet down on it, a few times. A mallet trap ahead makes
/// the task fail and tells the tree, which stuns the boss on it.
class BtbmTask_MalletAttack final : public BTBoardMechAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedStatus; }
  /// The trap in the box ahead of the boss, and the ground point 5 m in front of it.
  bool TryDetectMalletTrap(Ref<BoardMechMalletTrap>& trap, Vec3& inFrontPoint);
  /// The mallet's impact: hurts the mech and smashes what lies under it.
  void CastForDamage();

 private:
  VP_DESCRIBED(BtbmTask_MalletAttack);

  Routine C_MalletSwing();

  float approachSpeedModifier = 2.0f;
  int malletDamage = 55;
  /// Half-extents of the box that stands for the mallet's impact.
  Vec3 fakeMalletCastExtents{14.0f, 7.0f, 7.0f};
  float malletHitMass = 300.0f;
  float malletHitVelocity = 30.0f;
  int numSwings = 3;
  float minTimeBetweenSwings = 2.0f;
  Vec3 trapDetectorExtents{10.0f, 10.0f, 35.0f};
  SharedObject outMalletTrap;
  BehaviorTreeStatus queuedStatus = BehaviorTreeStatus::Inactive;
};

}  // namespace vp
