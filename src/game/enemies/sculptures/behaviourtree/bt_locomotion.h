#pragma once

#include "engine/behaviour/behavior_tree_task.h"

namespace vp {
class BaseNpcLocomotion;
}

namespace vp::Vennport::BT {

/// A task that moves an NPC through the locomotion on its object or below.
class BaseBTLocomotion : public BehaviorTreeAction {
 public:
  void OnAwake() override;
  /// `ResultOnNull` without a locomotion, else the locomotion's own update.
  BehaviorTreeStatus OnUpdate() final;

  Ref<BaseNpcLocomotion> GetLocomotion() const { return _locomotion; }

 protected:
  virtual BehaviorTreeStatus ResultOnNull() const { return BehaviorTreeStatus::Failure; }
  virtual BehaviorTreeStatus OnUpdate(BaseNpcLocomotion& locomotion) = 0;

 private:
  VP_DESCRIBED(BaseBTLocomotion);

  Ref<BaseNpcLocomotion> _locomotion;
};

/// Walks to a transform's place, or a point, fixed as the run starts; succeeds when the NPC came
/// within `_lateralSuccessDistance` of it on the ground plane.
class BTLocomotion_MoveTo final : public BaseBTLocomotion {
 public:
  using BaseBTLocomotion::OnUpdate;

  void OnEnd() override;
  /// Counts only for the run that made the request.
  void OnTaskFinishCallback(bool wasSuccess, int run);

 protected:
  BehaviorTreeStatus OnUpdate(BaseNpcLocomotion& locomotion) override;

 private:
  VP_DESCRIBED(BTLocomotion_MoveTo);

  SharedTransform _target;
  bool _allowTargetPos = false;
  SharedVector3 _targetPos;
  float _lateralSuccessDistance = 0.1f;  // metres
  bool _projectOnNavMesh = true;

  bool _started = false;
  bool _completed = false;
  Vec3 _setGoal;
  int runNumber = 0;  // of the run whose request is the current one
};

}  // namespace vp::Vennport::BT
