#pragma once

#include "engine/base/enum.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class BaseNpcLocomotion;

enum class LocomotionStrategy { Idle, NavMesh, DirectFlight, Teleport, CharacterController, Other };
VP_ENUM(LocomotionStrategy, Idle, NavMesh, DirectFlight, Teleport, CharacterController, Other);

/// One way for a character to travel. Its locomotion owns it, and asks its strategies in turn
/// until one takes the goal on.
class BaseLocomotionStrategy {
 public:
  virtual ~BaseLocomotionStrategy() = default;

  /// False drops the strategy for good.
  bool Initialize(Ref<BaseNpcLocomotion> locomotion) {
    Locomotion = locomotion;
    return OnInitialized();
  }

  virtual Vec3 GetVelocity() const { return _velocity; }
  virtual LocomotionStrategy GetStrategy() const { return LocomotionStrategy::Other; }
  virtual void OnNewTaskAssigned() { HasFailedThisGoal = false; }
  virtual void OnBaseSpeedChange(float /*newBaseSpeed*/) {}
  virtual bool OnInitialized() { return true; }
  /// Gets the goal itself, never an intermediate point.
  virtual void StartLocomotion(const VPSpatialTarget& /*goal*/, bool /*followIndefinitely*/) {}
  /// Whether it can serve the goal. When it declines, the strategies after it are asked about
  /// `intermediateGoal`.
  virtual bool IsValid(Vec3 goal, Vec3& intermediateGoal) {
    intermediateGoal = goal;
    return true;
  }
  virtual void GetStatus(bool& isStrategyFinished, bool& didReachTarget) {
    isStrategyFinished = true;
    didReachTarget = true;
  }
  virtual void CleanUp() {}
  /// Moves the root for one frame, and may say how the body should lean.
  virtual void UpdateLocomotion(Quat& /*meshVerticalLocalRot*/) {}

  /// It gave up, and is passed over until there is a new goal.
  bool HasFailedThisGoal = false;
  Ref<BaseNpcLocomotion> Locomotion;

 protected:
  /// Gives up on the goal, and answers true, once the character has been stuck for too long.
  bool GiveUpIfStuck();
  /// Pitches by `share` of the slope of a direction, up to a limit.
  static Quat LeanToward(Vec3 direction, float share);

  Vec3 _velocity;
};

}  // namespace vp
