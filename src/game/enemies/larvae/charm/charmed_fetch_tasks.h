#pragma once

#include <array>

#include "game/core/math/min_max_range.h"
#include "game/enemies/larvae/tasks/bt_larvae_action.h"

namespace vp {

class ShopVacTool;
class VPObject;
class vaDov;

/// Looks now and then for loose goo or enemy shards that nobody fetches yet, away from the rally
/// point, and claims the nearest: Success while the variable holds something to fetch.
class BtlCon_QueryFetchTarget : public BTLarvaeConditional {
 public:
  static constexpr int k_hitLimit = 32;

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;

 protected:
  virtual Ref<VPObject> TryFindFetchTarget();

  SharedObject fetchTarget;
  float queryTargetInterval = 1.0f;  ///< Seconds of game time.
  float searchRadius = 10.0f;        ///< Metres around the head.

 private:
  VP_DESCRIBED(BtlCon_QueryFetchTarget);

  bool IsFetchable(Ref<VPObject> object, Vec3 rallyPoint) const;

  float nextQueryTimestamp = 0.0f;
  /// In the order first met; emptied and reused by every search.
  PooledVector<Ref<VPObject>> fetchCandidates = Reserved();
  std::array<Ref<Collider>, k_hitLimit> possibleTargets;

  static PooledVector<Ref<VPObject>> Reserved();
};

/// Runs to the object, leaping at it when it lies up on something, carries it in its mouth to the
/// rally point and, while the mech stands, holds it up to the puppet before dropping it. Fails when
/// someone else takes it.
class BtlTask_FetchObject final : public BTLarvaeAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  /// Lets go, gives up the claim and puts back the fall handler that it found.
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_FetchObject);

  static Routine C_Fetch(std::weak_ptr<BehaviorTreeTask> weak);
  LarvaeBody::MoveTaskPtr Approach();
  LarvaeBody::MoveTaskPtr ReturnToRallyPoint();
  bool IsTakenFromMouth() const;
  bool CanPresent() const;
  void OnFallOffWorld();
  void OnPresentedSucked(ShopVacTool& vacuum, float distance);
  void StopListeningToSuck();

  SharedObject fetchTarget;
  float moveStuckFailTime = 5.0f;     ///< Seconds.
  float jumpDistance = 4.0f;          ///< Metres, horizontally, from which a leap is considered.
  float queryHeightInterval = 0.25f;  ///< Seconds of game time.
  MinMaxRange presentFetchedDuration{0.75f, 2.0f};    ///< Seconds.
  MinMaxRange standAfterDroppedDuration{1.5f, 2.5f};  ///< Seconds.

  BehaviorTreeStatus queuedStatusResult = BehaviorTreeStatus::Running;
  Ref<VPObject> fetchVpObject;
  Ref<vaDov> fetchGoo;
  int followLoopSfxHandle = -1;
  int fetchLoopSfxHandle = -1;
  RoutineHandle fetchRoutine;
  std::optional<ListenerToken> vacuumSuckToken;
  std::function<void()> foundFallKillOverride;
};

}  // namespace vp
