#include "game/enemies/sculptures/behaviourtree/bt_locomotion.h"

#include <type_traits>
#include <vector>

#include "engine/base/immortal.h"
#include "engine/content/describe.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/vp_spatial_target.h"

namespace vp::Vennport::BT {

namespace {

/// The walking tasks that live, by slot. A request's callback may come after its task was freed, so
/// it holds the task's slot and the request's number rather than the task: plain to copy and small
/// enough for the callback to hold without the heap. A freed slot is empty until another task takes
/// it, whose requests have other numbers.
struct MoveToSlots {
  std::vector<BTLocomotion_MoveTo*> tasks;
  std::vector<uint32_t> freeSlots;
  uint32_t lastRequest = 0;
};

MoveToSlots& Slots() { return Immortal<MoveToSlots>(); }

}  // namespace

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

BTLocomotion_MoveTo::BTLocomotion_MoveTo() {
  MoveToSlots& slots = Slots();
  if (slots.freeSlots.empty()) {
    slot = static_cast<uint32_t>(slots.tasks.size());
    slots.tasks.push_back(this);
  } else {
    slot = slots.freeSlots.back();
    slots.freeSlots.pop_back();
    slots.tasks[slot] = this;
  }
}

BTLocomotion_MoveTo::~BTLocomotion_MoveTo() {
  MoveToSlots& slots = Slots();
  slots.tasks[slot] = nullptr;
  slots.freeSlots.push_back(slot);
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
  runNumber = ++Slots().lastRequest;
  const auto onFinish = [slot = slot, request = runNumber](bool wasSuccess) {
    if (BTLocomotion_MoveTo* const task = Slots().tasks[slot]) {
      task->OnTaskFinishCallback(wasSuccess, request);
    }
  };
  // The callback keeps in place what is plain to copy and no bigger than two pointers.
  static_assert(std::is_trivially_copyable_v<decltype(onFinish)> &&
                sizeof(onFinish) <= 2 * sizeof(void*));
  locomotion.AssignMovementTask(VPSpatialTarget(_setGoal), _projectOnNavMesh, onFinish, false,
                                false);
  return BehaviorTreeStatus::Running;
}

void BTLocomotion_MoveTo::OnTaskFinishCallback(bool, uint32_t request) {
  if (_started && request == runNumber) _completed = true;
}

void BTLocomotion_MoveTo::OnEnd() {
  _started = false;
  _completed = false;
}

}  // namespace vp::Vennport::BT
