#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/curve.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/layers.h"
#include "game/core/logging/wren_channel_handle.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/body/transform_target_rocket.h"
#include "game/npc/locomotion/base_locomotion_strategy.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class BaseLocomotionVisuals;
class NavObstacle;
class NpcAttentionController;
class StuckDetector;
class VPNpc;
class WaypointPath;
namespace SimpleNavMap {
class NavPath;
}

/// Moves one character, one task at a time, by the first of its strategies that can serve the goal.
/// Without a task it turns the character toward what it looks at. It sits on the character's root.
///
/// A task ends exactly once: its callback hears true at the goal, and false when the task is
/// cancelled, replaced or hopeless. The task is over by then, so the callback may assign the next.
/// A callback can outlive whoever gave it, so it captures objects by `Ref`.
class BaseNpcLocomotion : public Component {
  /// A chain of tasks, kept alive by the task of its present leg.
  struct Walk;

 public:
  enum class LocomotionStatus { InProgress, Failed, ReachedIntermediate, ReachedGoal };
  using FinishCallback = std::function<void(bool wasSuccess)>;
  using WaypointCallback = std::function<void(int index)>;
  using StrategyList = std::vector<std::shared_ptr<BaseLocomotionStrategy>>;

  struct LocomotionTask {
    bool isAssigned = false;
    Vec3 goalPos;  ///< Where the goal was at the assignment, projected if that was asked for.
    VPSpatialTarget goalTarget;
    FinishCallback OnFinishCallback;
    bool followIndefinitely = false;
    bool forceTeleport = false;
    /// Of a leg of a walk, which hears the end in place of a callback: held here, it takes nothing
    /// from the heap as a callback that holds it would.
    std::shared_ptr<Walk> walk;
  };

  BaseNpcLocomotion();

  void InitializeFromNpc(Ref<VPNpc> npc);

  /// Ends the present task and answers the new one's index. When no strategy takes it, the callback
  /// hears false before this returns. Throws for a forced teleport that the character cannot do.
  virtual int AssignMovementTask(VPSpatialTarget goal, bool projectTargetOnNav = false,
                                 FinishCallback OnTaskFinishCallback = nullptr,
                                 bool followIndefinitely = false, bool forceTeleport = false);
  /// The handle ends with the task and holds its outcome. Stopping it leaves the task running.
  TypedRoutineHandle<bool> AssignAndAwaitMovementTask(
      VPSpatialTarget goal, bool projectTargetOnNav = false,
      FinishCallback OnTaskFinishCallback = nullptr);
  TypedRoutineHandle<bool> AssignAndAwaitMovementTask(
      VPSpatialTarget goal, int& taskIdx, bool projectTargetOnNav,
      FinishCallback OnTaskFinishCallback = nullptr);
  void CancelTask();
  /// Only if that task is still the one under way.
  void CancelTaskById(int taskId);
  void FinishTask(bool wasSuccess);
  bool HasTask() const { return activeTask.isAssigned; }
  /// Unset without a task.
  const VPSpatialTarget& GetCurrentGoal() const { return activeTask.goalTarget; }
  /// Where that goal was at the assignment.
  Vec3 GetCurrentGoalPos() const { return activeTask.goalPos; }

  /// A task goes on from the new place.
  void WarpNpc(Vec3 position);
  /// An instant one always lands on the navigation mesh if it can, and leaves the task running.
  virtual void TeleportToLocation(VPSpatialTarget goal, bool projectTargetOnNav, bool instant);
  /// Without a point of the mesh nearby, `navGoal` is the goal.
  virtual bool TryProjectOnNav(Vec3 goal, Vec3& navGoal);

  /// A task for each point in turn; any other task ends the walk as failed. Answers the walk's id.
  /// Throws for a path without points.
  int AssignWaypointPathTask(Ref<WaypointPath> waypointPath, bool projectTargetOnNav,
                             FinishCallback onTaskFinishCallback = nullptr,
                             WaypointCallback onHitWaypointCallback = nullptr);
  /// Stays true after the walk has ended, until another task is assigned.
  bool IsRunningWaypointPathWithId(int id) const;
  void CancelWaypointPathById(int id);
  /// The same over a route of a path graph. A null route fails at once.
  void AssignSimpleNavPathTask(std::shared_ptr<SimpleNavMap::NavPath> navPath,
                               bool projectTargetOnNav, FinishCallback onTaskFinishCallback,
                               WaypointCallback onHitWaypointCallback);
  void AssignSimpleNavPathTask(std::shared_ptr<SimpleNavMap::NavPath> navPath,
                               FinishCallback onTaskFinishedCallback);

  /// Metres a second.
  float GetBaseSpeed() const { return _baseSpeed; }
  void SetNewBaseSpeed(float newBaseSpeed);
  /// Falls from 1 as the physical body lags behind the mesh pivot.
  float GetSpeedMultiplier() const;
  Vec3 GetVelocity() const { return _activeStrat ? _activeStrat->GetVelocity() : Vec3(); }
  LayerMask GetCollissionLayerMask() const;
  AreaMask GetNavigationLayerMask() const;
  /// Also ticks the detector, so ask at most once a frame.
  bool IsStuck();

  // One frame's worth of walking or turning.
  virtual void TickWalkWithVel(Vec3 velocity, bool faceWalkDir);
  void TickRotateInDirection(Vec3 desiredForward);
  virtual void TickLookAt();

  Ref<Transform> GetRoot() const { return GetTransform(); }
  Ref<Transform> GetMeshPivot() const { return meshPivot; }
  Ref<Transform> GetMeshPivotFollower() const { return meshPivotFollower; }
  /// Empty for a character whose body does not trail a physical follower.
  Ref<TransformTargetRocket> GetTransformRocket() const { return transformRocket; }
  /// There from the waking on.
  Ref<NpcAttentionController> GetLookAt() const { return _lookAt; }
  Ref<BaseLocomotionVisuals> GetVisuals() const { return _visuals; }
  LocomotionStrategy GetLocomotionStrategy() const { return locomotionStrategy; }

  /// The first of that class among the strategies that the character can use.
  template <class T>
  bool TryGetStrategy(std::shared_ptr<T>& strategy) const {
    strategy = nullptr;
    if (_activeStrategies.empty()) Log::Info("No Active Strategies");
    for (const auto& candidate : _activeStrategies) {
      if ((strategy = std::dynamic_pointer_cast<T>(candidate))) return true;
    }
    return false;
  }

  bool IsMechInteriorNpc = false;
  /// Something else carries the character, so standing still is not being stuck.
  bool IsUnderExternalControl = false;
  /// The point that the active strategy was chosen to reach.
  Vec3 intermediateTarget;
  std::vector<Ref<Collider>> Colliders;
  /// Widens the arrival tolerances while the character is stuck.
  float ReachAcceptInflation = 1.0f;
  int LastMoveTaskIdx = 0;
  int LastWaypointPathTaskIdx = 0;
  // A navigation agent's own figures replace these three.
  float NpcAngularSpeed = 240.0f;  ///< Degrees a second.
  float NpcHeight = 1.0f;
  float StoppingDistance = 0.35f;

 protected:
  /// In the order in which they are tried. Asked once, at waking.
  virtual StrategyList SupportedStrategies() { return _defaultStrategies; }
  void WhenWoken() override;
  void EveryFrame() override;
  virtual void UpdateLocomotion();

  Ref<Transform> meshPivot;          // of the visible body
  Ref<Transform> meshPivotFollower;  // optional: a physical body that trails the pivot
  Ref<TransformTargetRocket> transformRocket;
  Ref<BaseLocomotionVisuals> _visuals;
  Ref<NpcAttentionController> _lookAt;
  float _baseSpeed = 1.3f;
  bool _lookAtRotateBody = true;
  RoutineHandle teleportRoutine;  // for derived classes
  LocomotionTask activeTask;
  WrenChannelHandle wChannel;

 private:
  VP_DESCRIBED(BaseNpcLocomotion);

  void CreateChannel();
  void SubscribeDialogueActions(VPNpc& npc);
  void DecideLocomotionStrategy(VPSpatialTarget goalTarget, bool isNewGoal, bool followIndefinitely,
                                bool forceTeleport);
  void AdvanceTask();
  LocomotionStatus CheckActiveLocomotionStatus();
  void UpdateIdle();
  void TurnMeshPivot(Quat localRotation);
  void CleanUpMoveState();
  void OnStartNewStrategy(LocomotionStrategy kind);
  void OnEndStrategy(LocomotionStrategy kind);
  Routine C_AwaitMovementTask(VPSpatialTarget goal, bool projectTargetOnNav,
                              FinishCallback callback, std::shared_ptr<bool> result);
  /// `AssignMovementTask`, for a leg of `walk` when that is set.
  int AssignTask(VPSpatialTarget goal, bool projectTargetOnNav, FinishCallback onTaskFinishCallback,
                 bool followIndefinitely, bool forceTeleport, std::shared_ptr<Walk> walk);
  void AssignLeg(const std::shared_ptr<Walk>& walk);
  void IncrementTaskCallback(const std::shared_ptr<Walk>& walk, bool wasSuccess);

  Curve springDistanceToSpeedMultiplier{{{0.0f, 1.0f}, {0.1f, 1.0f}, {0.25f, 0.0f}}};
  Ref<NavObstacle> _nmObstacle;  // optional; on an object of its own, which is active while idle
  Ref<StuckDetector> stuckDetector;
  float stuckDetectionSecondsThreshold = 2.0f;
  float maxStuckAcceptanceInflation = 2.0f;

  StrategyList _defaultStrategies;
  StrategyList _activeStrategies;
  std::shared_ptr<BaseLocomotionStrategy> _activeStrat;
  LocomotionStrategy locomotionStrategy = LocomotionStrategy::Idle;
  int lastWaypointIndividualMoveTaskIdx = 0;
  TransformTargetRocket::ForceOrVel cachedTtrRotationMode{};
};
VP_ENUM(BaseNpcLocomotion::LocomotionStatus, InProgress, Failed, ReachedIntermediate, ReachedGoal);

}  // namespace vp
