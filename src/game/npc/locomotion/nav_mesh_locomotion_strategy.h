#pragma once

#include <memory>

#include "engine/navigation/nav_agent.h"
#include "game/npc/locomotion/base_locomotion_strategy.h"

namespace vp {

class InteriorElevator;

/// Walks on the navigation mesh, and rides the mech's elevators on the way. The agent only steers:
/// the strategy moves the root.
class NavMeshLocomotionStrategy final
    : public BaseLocomotionStrategy,
      public std::enable_shared_from_this<NavMeshLocomotionStrategy> {
 public:
  void SetAgent(Ref<NavAgent> newAgent) { agent = newAgent; }

  Vec3 GetVelocity() const override { return agent->GetVelocity(); }
  LocomotionStrategy GetStrategy() const override { return LocomotionStrategy::NavMesh; }
  void OnBaseSpeedChange(float newBaseSpeed) override;
  bool OnInitialized() override;
  void StartLocomotion(const VPSpatialTarget& goal, bool followIndefinitely) override;
  bool IsValid(Vec3 goal, Vec3& intermediateGoal) override;
  void GetStatus(bool& isStrategyFinished, bool& didReachTarget) override;
  void CleanUp() override;
  void UpdateLocomotion(Quat& meshVerticalLocalRot) override;

  void CalculatePathWithAgent(Vec3 startPos, Vec3 targetPos, NavPath& path) const;
  /// A partial path will do, but not one that leads nowhere beyond the stopping distance.
  bool IsPathValid(const NavPath& path, Vec3 queryStartPosition) const;

  /// Stops a moving cab from carrying the character, which is about to leave by other means.
  void LeaveCab();

  /// When off, the agent takes the locomotion's base speed.
  bool UseAgentSpeed = true;

 private:
  bool TryCachePath(Vec3 start, Vec3 goal, float searchRadius);
  std::optional<NavHit> FindMeshBelow(float searchRadius) const;
  void StartAgent();
  bool IsInMovingCab() const;
  void ExecuteAgentMotion(Quat& meshVerticalLocalRot);
  void FollowAgentHeight();
  Routine RideElevatorSequence(NavCrossing link);
  Routine BoardElevator(bool isAtTop);
  Routine WalkTo(VPSpatialTarget point);
  void ReleaseElevator();

  Ref<NavAgent> agent;
  NavPath pathCache;  // from the last acceptance test
  RoutineHandle rideElevatorRoutine;
  Ref<InteriorElevator> activeElevator;
  // The latest trip, which goes on when its ride is stopped.
  Ref<Transform> cab;
  Ref<Transform> parentBeforeTrip;
  bool isWaitingToLand = false;  // started during such a trip
  VPSpatialTarget lastGoal;
  bool followIndefinitely = false;
  // How the last walk ended.
  Vec3 velocityAtStop;
  int frameOfStop = -1;
};

}  // namespace vp
