#pragma once

#include "game/core/math/min_max_range.h"
#include "game/enemies/larvae/tasks/bt_larvae_action.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

/// Roams to a random point on the ground nearby.
class BtlTask_LarvaeWander final : public BTLarvaeAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlTask_LarvaeWander);

  bool TryFindPoint(Vec3& point) const;

  MinMaxRange radiusRange{5.0f, 12.0f};  ///< Metres.
  float timeoutDuration = 10.0f;         ///< Seconds.
  float maxFindPointAttempts = 3.0f;
  bool disallowChangeVpRoom = false;

  float startTime = 0.0f;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
};

/// Slithers to what a variable holds: an object, a component or a point.
class BtlTask_GoToTarget final : public BTLarvaeAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override { return queuedTaskStatus; }

 private:
  VP_DESCRIBED(BtlTask_GoToTarget);

  SharedVariable target;
  float reachRadiusOverride = -1.0f;
  float stuckFailTime = -1.0f;

  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
};

/// Leaps at what a variable holds; succeeds when it comes down on it or close to it. A leap that
/// comes down nowhere near it (on a crate, on another larva) counts as a miss after 6 s.
class BtlTask_LeapAtTarget final : public BTLarvaeAction {
 public:
  static constexpr float kLeapTimeout = 6.0f;  ///< Seconds.

  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void OnEnd() override;

 private:
  VP_DESCRIBED(BtlTask_LeapAtTarget);

  static Routine C_AwaitLanding(std::weak_ptr<BehaviorTreeTask> weak,
                                std::shared_ptr<LarvaeBody::LeapTask> leap);
  bool IsLandingOnTarget(Ref<Collider> collider) const;
  void OnCollision(LarvaeBody& larva, const Collision& collision);

  SharedObject leapTarget;
  float overrideReachRadius = -1.0f;
  bool shouldPlayLeapSound = false;

  bool isJumpMidair = false;
  VPSpatialTarget leapSpatialTarget;
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
};

/// Closes in on the mech; while there is no ground between them it circles on the spot.
class BtlTask_ApproachMech final : public BTLarvaeAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlTask_ApproachMech);

  bool HasPathToMech() const;
  void Approach();
  bool IsTooFarFromMech() const;
  static Routine C_WaitForPath(std::weak_ptr<BehaviorTreeTask> weak);

  float idleCircleRadius = 0.75f;  ///< Metres.
  float reachRadiusOverride = -1.0f;
  float stuckFailTime = -1.0f;
  float abandonAggroRadius = 35.0f;  ///< Metres.

  float startTs = 0.0f;  ///< Pause-friendly seconds.
  BehaviorTreeStatus queuedTaskStatus = BehaviorTreeStatus::Inactive;
};

/// Notices the mech within its radius, or when the brain was told to; then aggroes.
class BtlCon_CanSeeMech final : public BTLarvaeConditional {
 public:
  void OnAwake() override;
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlCon_CanSeeMech);

  float radius = 10.0f;  ///< Metres.

  Ref<Transform> mechRoot;
  int lastSuccessAggroFrame = -1;
};

/// Compares the larva's age, in seconds, with a value.
class BtlCon_CompareAge final : public BTLarvaeConditional {
 public:
  enum class Operator { LowerThan, Equal, GreaterThan };

  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BtlCon_CompareAge);

  SharedFloat compareValue;
  Operator comparisonOperator = Operator::LowerThan;
};
VP_ENUM(BtlCon_CompareAge::Operator, LowerThan, Equal, GreaterThan);

namespace LarvaHunting {

/// Runs small circles where the larva is, until its move is replaced.
std::shared_ptr<LarvaeBody::MoveTask> StartIdleCircling(LarvaeBody& larva, float radius,
                                                        bool bindToLarva);
/// About 0.2 s near the mech and 1 s away from it, in scaled time while the larva is active.
RoutineHandle WaitForBetterMoment(LarvaeBody& larva);
/// The mech's eye, where a jump at it aims.
Vec3 GetMechEyePoint();

}  // namespace LarvaHunting

}  // namespace vp
