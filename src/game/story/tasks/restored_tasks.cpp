/*
 * On starting, passes every configured task to the task list with its own index as the wanted
 * position.
 */
#include "game/story/tasks/restored_tasks.h"

#include "engine/scene/prelude.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(RestoredTasks, Component) { VP_FIELDS(tasks); }

void RestoredTasks::WhenStarted() {
  for (size_t i = 0; i < tasks.size(); ++i) {
    TaskSystem::AddTask(tasks[i], TaskSystem::kRestored, static_cast<int>(i));
  }
}

}  // namespace vp
