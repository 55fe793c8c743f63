#include "game/enemies/bosses/boardmech/brain/bt_board_mech_task.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

namespace {

constexpr size_t kInitialCapacity = 4;

}  // namespace

VP_DESCRIBE(BTBoardMechAction, BehaviorTreeAction) {}
VP_DESCRIBE(BTBoardMechConditional, BehaviorTreeConditional) {}

void BTBoardMechAction::OnAwake() {
  bossBrain = GetComponent<BoardMechBossBrain>();
  body = bossBrain->body;
  bossSequence = bossBrain->bossSequence;
  activeBodyTasks.reserve(kInitialCapacity);
  activeCoroutines.reserve(kInitialCapacity);
  BehaviorTreeAction::OnAwake();
}

void BTBoardMechAction::OnEnd() {
  BehaviorTreeAction::OnEnd();
  if (VPTimeInfo::HasApplicationQuit()) return;
  for (const BoardMechBody::TaskPtr& task : activeBodyTasks) task->TryAbort();
  activeBodyTasks.clear();
  for (const RoutineHandle& routine : activeCoroutines) routine.StopIfActive();
  activeCoroutines.clear();
}

RoutineHandle BTBoardMechAction::StartRoutine(Routine routine) {
  return RegisterCoroutine(GlobalCoroutineContainer::AddThread(std::move(routine), body));
}

bool BTBoardMechAction::IsBeforeBackPlate() const {
  // Without a fight running the boss counts as in its first stage.
  return !bossSequence || bossSequence->IsBeforeBackPlate();
}

void BTBoardMechConditional::OnAwake() {
  bossBrain = GetComponent<BoardMechBossBrain>();
  body = bossBrain->body;
  BehaviorTreeConditional::OnAwake();
}

}  // namespace vp
