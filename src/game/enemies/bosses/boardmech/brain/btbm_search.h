#pragma once

#include <array>
#include <limits>

#include "game/core/math/min_max_range.h"
#include "game/enemies/bosses/boardmech/brain/bt_board_mech_task.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class BoardMechDestructible;
class Collider;

/// Patrols the arena ring with its spotlight sweeping, heads for the player once the player has
/// hidden for long enough, and now and then smashes a prop on the way. It runs until the tree ends
/// it.
class BtbmTask_SearchForPlayer final : public BTBoardMechAction {
 public:
  static constexpr int kSmashCandidates = 64;

  /// Pause-friendly time at which the boss last lost the player.
  static inline float lastLosePlayerTimestamp = 0.0f;

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedStatus; }
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtbmTask_SearchForPlayer);

  Routine C_Search();
  Vec3 ChoosePatrolPoint();
  Ref<BoardMechDestructible> FindSmashTarget();
  Vec3 SweepLookPoint();
  float SearchSpeed() const;

  /// Metres from the arena's centre.
  MinMaxRange searchRadii{40.0f, 80.0f};
  float changeDirectionChance = 0.2f;
  float searchSpeedModifierPhase1 = 0.33f;
  float searchSpeedModifierPhase2 = 0.5f;
  float favorPlayerDurationIntro = 30.0f;
  float favorPlayerDurationPhase1 = 18.0f;
  float favorPlayerDurationPhase2 = 10.0f;
  MinMaxRange approachPlayerDist{40.0f, 60.0f};
  float smashObjectChance = 0.5f;
  float idealTargetDistance = 40.0f;
  BehaviorTreeStatus queuedStatus = BehaviorTreeStatus::Inactive;
  float lastSearchDegrees = std::numeric_limits<float>::quiet_NaN();
  /// 0 until the first leg, then -1 or +1.
  int searchDir = 0;
  VPSpatialTarget sweepingSpatialTarget;
  bool hasDoneFirstSearch = false;
  float lookaheadDist = 0.0f;
  float nextChangeLookaheadDistTs = -1.0f;
  std::array<Ref<Collider>, kSmashCandidates> hitAlloc{};
  RoutineHandle searchRoutine;
  // The sweep's own state.
  Vec3 lastSweepPoint;
  float sweepStartTime = 0.0f;
};

}  // namespace vp
