#include "game/enemies/sculptures/behaviourtree/bt_locomotion.h"

#include <type_traits>

#include "engine/content/describe.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/vp_spatial_target.h"

namespace vp::Vennport::BT {

VP_DESCRIBE(BaseBTLocomotion, BehaviorTreeAction) {}
VP_DESCRIBE(BTLocomotion_MoveTo, BaseBTLocomotion) {
  VP_FIELDS(_target, _allowTargetPos, _targetPos, _lateralSuccessDistance, _projectOnNavMesh);
}

void BaseBTLocomotion::OnAwake() {
  const Ref<SceneObject> owner = GetSceneObject();
  _locomotion = owner ? owner->FindInChildren<BaseNpcLocomotion>(Search::IncludeInactive) : nullptr;
}

BehaviorTreeStatus BaseBTLocomotion::OnUpdate() {
  if (!_locomotion) return ResultOnNull();
  return OnUpdate(*_locomotion);
}

BehaviorTreeStatus BTLocomotion_MoveTo::OnUpdate(BaseNpcLocomotion& locomotion) {
  if (_completed) {
    Vec3 offset = locomotion.GetRoot()->GetPosition() - _setGoal;
    offset.y = 0.0f;
    return offset.Length() < _lateralSuccessDistance ? BehaviorTreeStatus::Success
                                                     : BehaviorTreeStatus::Failure;
  }
  if (_started) return BehaviorTreeStatus::Running;

  _setGoal = _targetPos.Get();
  if (const Ref<Transform> target = _target.Get()) {
    _setGoal = target->GetPosition();
  } else if (!_allowTargetPos) {
    return BehaviorTreeStatus::Failure;
  }
  // The locomotion first ends its present move as failed, which may be this task's own from a run
  // that something else ended: each request answers to its own run only.
  _started = true;
  const int run = ++runNumber;
  const auto onFinish = [self = GetSelfRef(), run](bool wasSuccess) {
    if (BehaviorTreeTask* const task = self.Get()) {
      static_cast<BTLocomotion_MoveTo*>(task)->OnTaskFinishCallback(wasSuccess, run);
    }
  };
  // The callback keeps in place what is plain to copy and no bigger than two pointers.
  static_assert(std::is_trivially_copyable_v<decltype(onFinish)> &&
                sizeof(onFinish) <= 2 * sizeof(void*));
  locomotion.AssignMovementTask(VPSpatialTarget(_setGoal), _projectOnNavMesh, onFinish, false,
                                false);
  return BehaviorTreeStatus::Running;
}

void BTLocomotion_MoveTo::OnTaskFinishCallback(bool, int run) {
  if (_started && run == runNumber) _completed = true;
}

void BTLocomotion_MoveTo::OnEnd() {
  _started = false;
  _completed = false;
}

}  // namespace vp::Vennport::BT
