#pragma once

#include <functional>
#include <memory>

#include "engine/animation/name_hash.h"
#include "engine/scene/component.h"
#include "game/core/logging/wren_channel_handle.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class Animator;
class MoveWithPhysics;
class NpcLocomotion;

/// The body of an older sculpture enemy: a rolling base part with a top part riding above it,
/// moved by an NPC locomotion or by a physics mover. It moves nothing itself; it keeps what movers
/// need, holds the top part up and offers one move task at a time.
class NPCBase : public Component {
 public:
  enum class AnimState { Idle, Walking, Running, COUNT };
  enum class TaskState { Running, Success, Failure };

  /// A body task: running until it is reached, aborted or replaced.
  struct npcMoveTask {
    virtual ~npcMoveTask() = default;
    /// Calls `onAbort` while the task runs.
    virtual void TryAbort();

    TaskState state = TaskState::Running;
    std::function<void(npcMoveTask&)> onAbort;
  };

  struct MoveTask final : npcMoveTask {
    VPSpatialTarget goal;
    std::function<void(bool wasReached)> onFinishCallback;
    float reachRadius = 0.0f;  // metres, on the ground plane
  };

  static inline const NameHash k_animatorWalkHash{"Walk"};
  static inline const NameHash k_animatorIdleHash{"Idle"};
  static inline const NameHash k_animatorRunHash{"Run"};

  bool _movesWithPhysics = false;
  Ref<SceneObject> bodyPartTop;
  Ref<SceneObject> rollingPart;
  Ref<SceneObject> smallWanderSphere;
  Ref<MoveWithPhysics> moveWithPhysics;
  float yOffset = 2.0f;  // metres of the top part above the rolling part
  bool _moveWithNav = false;
  Ref<Transform> body;
  Ref<Animator> animator;
  float reachTargetThreshold = 0.1f;  // metres

  Ref<NpcLocomotion> GetNavigator() const { return _navigator; }
  Vec3 GetHomePos() const { return _homePos; }
  float GetOMaxForce() const { return oMaxForce; }
  float GetORotation() const { return oRotation; }
  float GetOCounter() const { return oCounterForce; }
  float GetOReduction() const { return oReduction; }

  std::shared_ptr<MoveTask> AssignMovementTask(VPSpatialTarget goal,
                                               std::function<void(bool)> onTaskFinishCallback);
  /// A radius of 0 or below takes `reachTargetThreshold`.
  std::shared_ptr<MoveTask> AssignMovementTask(VPSpatialTarget goal, float overrideReachRadius,
                                               std::function<void(bool)> onTaskFinishCallback);
  void CancelMovement();
  bool HasMoveTask() const { return moveTask != nullptr; }
  /// Height is ignored. Needs a current task.
  bool HasReachedMoveTarget() const;
  void SetAnimation(AnimState state);

 protected:
  void WhenWoken() override;
  void WhenStarted() override;
  void WhenEnabled() override {}
  void WhenDisabled() override {}
  void EveryFrame() override;

  WrenChannelHandle wChannel;

 private:
  VP_DESCRIBED(NPCBase);

  void HandleMoveAbort(npcMoveTask& abortedTask);
  /// The task is gone before its callback runs, so the callback may assign the next one.
  void FinishMovementTask(bool wasSuccess);

  Ref<NpcLocomotion> _navigator;
  float oMaxForce = 0.0f;
  float oRotation = 0.0f;
  float oCounterForce = 0.0f;
  float oReduction = 0.0f;
  Vec3 _homePos;
  std::shared_ptr<MoveTask> moveTask;
};
VP_ENUM(NPCBase::AnimState, Idle, Walking, Running, COUNT);
VP_ENUM(NPCBase::TaskState, Running, Success, Failure);

}  // namespace vp
