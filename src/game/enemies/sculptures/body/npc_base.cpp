/*
 * Keeps one move task for a sculpture's body and ends it when the body comes within reach, when it
 * is cancelled or when another is assigned. These endings go through FinishMovementTask, which
 * empties the slot, sets the state and then calls back with the result. EveryFrame checks for
 * arrival and afterwards places the top part over the rolling one.
 */
#include "game/enemies/sculptures/body/npc_base.h"

#include "engine/animation/animator.h"
#include "engine/content/describe.h"
#include "engine/scene/prelude.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/objects/behaviors/move_with_physics.h"

namespace vp {

VP_DESCRIBE(NPCBase, Component) {
  VP_FIELDS(_movesWithPhysics, bodyPartTop, rollingPart, smallWanderSphere, moveWithPhysics,
            yOffset, _moveWithNav, _navigator, body, animator, reachTargetThreshold);
  VP_READOUT("hasMoveTask", self.HasMoveTask());
}

void NPCBase::npcMoveTask::TryAbort() {
  if (state != TaskState::Running) return;
  if (onAbort) onAbort(*this);
}

std::shared_ptr<NPCBase::MoveTask> NPCBase::AssignMovementTask(
    VPSpatialTarget goal, std::function<void(bool)> onTaskFinishCallback) {
  return AssignMovementTask(std::move(goal), -1.0f, std::move(onTaskFinishCallback));
}

std::shared_ptr<NPCBase::MoveTask> NPCBase::AssignMovementTask(
    VPSpatialTarget goal, float overrideReachRadius,
    std::function<void(bool)> onTaskFinishCallback) {
  // A running task ends here, callback included, before the new one takes its place.
  if (moveTask && moveTask->state == TaskState::Running) moveTask->TryAbort();
  auto task = std::make_shared<MoveTask>();
  moveTask = task;
  task->onFinishCallback = std::move(onTaskFinishCallback);
  task->goal = std::move(goal);
  // The task is shared with the caller and may outlive this body, hence the check on self.
  task->onAbort = [self = Ref<NPCBase>(this)](npcMoveTask& aborted) {
    if (self) self->HandleMoveAbort(aborted);
  };
  task->reachRadius = overrideReachRadius > 0.0f ? overrideReachRadius : reachTargetThreshold;
  return task;
}

void NPCBase::CancelMovement() {
  if (moveTask && moveTask->state == TaskState::Running) moveTask->TryAbort();
}

bool NPCBase::HasReachedMoveTarget() const {
  Vec3 offset = moveTask->goal.GetPosition() - body->GetPosition();
  // Only ground distance counts, compared as squares to spare a root. With radius 0.1 an offset of
  // (0.06, 5, 0.07) gives 0.0085, below 0.01, so the goal is reached; a distance equal to the
  // radius is not enough.
  offset.y = 0.0f;
  return offset.LengthSquared() < moveTask->reachRadius * moveTask->reachRadius;
}

void NPCBase::SetAnimation(AnimState state) {
  if (!animator) return;
  switch (state) {
    case AnimState::Idle:
      return animator->SetTrigger(k_animatorIdleHash);
    case AnimState::Walking:
      return animator->SetTrigger(k_animatorWalkHash);
    case AnimState::Running:
      return animator->SetTrigger(k_animatorRunHash);
    case AnimState::COUNT:
      return;
  }
}

void NPCBase::WhenWoken() { wChannel = WrenChannelHandle(*this, 0); }

void NPCBase::WhenStarted() {
  _homePos = GetTransform()->GetPosition();
  if (moveWithPhysics) {
    // Copies the mover's starting settings, which the getters go on returning if the mover is
    // changed later.
    oMaxForce = moveWithPhysics->_maxForce;
    oRotation = moveWithPhysics->rotationStrength;
    oCounterForce = moveWithPhysics->_counterForce;
    oReduction = moveWithPhysics->_reductionFactor;
  }
}

void NPCBase::EveryFrame() {
  if (moveTask && HasReachedMoveTarget()) FinishMovementTask(true);
  if (bodyPartTop) {
    const Vec3 base = rollingPart->GetTransform()->GetPosition();
    bodyPartTop->GetTransform()->SetPosition({base.x, base.y + yOffset, base.z});
  }
}

void NPCBase::HandleMoveAbort(npcMoveTask& abortedTask) {
  // A caller may still hold an older task, and aborting that must not end the current one.
  if (&abortedTask != moveTask.get()) return;
  // An abort within the reach radius still counts as a success.
  FinishMovementTask(HasReachedMoveTarget());
}

void NPCBase::FinishMovementTask(bool wasSuccess) {
  const std::shared_ptr<MoveTask> finished = std::exchange(moveTask, nullptr);
  finished->state = wasSuccess ? TaskState::Success : TaskState::Failure;
  if (finished->onFinishCallback) finished->onFinishCallback(wasSuccess);
}

}  // namespace vp
