/*
 * Gives larva tasks their references on awake and takes down what an action set up when it ends.
 * OnEnd drops the listeners first and then ends the registered body tasks and routines, so a sense
 * raised by that ending no longer reaches the task.
 */
#include "game/enemies/larvae/tasks/bt_larvae_action.h"

#include "engine/content/describe.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/larvae/body/larvae_perception.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(BTLarvaeAction, BehaviorTreeAction) {}

void BTLarvaeAction::OnAwake() {
  BehaviorTreeAction::OnAwake();
  brain = GetComponent<EnemyLarvaeBrain>();
  larvae = brain->body;
  perception = brain->perception;
  lManager = LarvaeManager::I();
  interiorBrain = GetComponent<InteriorLarvaeBrain>();
}

void BTLarvaeAction::OnEnd() {
  BehaviorTreeAction::OnEnd();
  // Removing a listener calls nothing, so the list keeps its room for the next run.
  for (const Listener& listener : listeners) {
    // The event lives inside the perception component, so its pointer is followed only while that
    // component still exists.
    if (listener.senses) listener.sense->Remove(listener.token);
  }
  listeners.clear();
  if (!VPTimeInfo::HasApplicationQuit()) EndRegisteredWork();
}

VP_DESCRIBE(BTLarvaeConditional, BehaviorTreeConditional) {}

void BTLarvaeConditional::OnAwake() {
  brain = GetComponent<EnemyLarvaeBrain>();
  larvae = brain->body;
  lManager = LarvaeManager::I();
}

}  // namespace vp
