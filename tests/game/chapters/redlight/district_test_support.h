#pragma once

#include <algorithm>

#include "game/story/tasks/task_system.h"

namespace vp {

/// Completed, or on its way out of the task list.
inline bool IsTaskDone(AllTaksEnum task) {
  using enum TaskSystem::TaskState;
  const auto is = [task](const auto& listed) {
    return listed->myTaskEnum == task &&
           (listed->taskState == Completed || listed->taskState == Animated_Completed ||
            listed->taskState == InCompleteQueue);
  };
  return std::ranges::any_of(TaskSystem::I->GetArchivedTasks(), is) ||
         std::ranges::any_of(TaskSystem::I->GetTodoTasks(), is);
}

/// Listed and not done.
inline bool IsTaskListed(AllTaksEnum task) {
  return !IsTaskDone(task) &&
         std::ranges::any_of(TaskSystem::I->GetTodoTasks(),
                             [task](const auto& listed) { return listed->myTaskEnum == task; });
}

/// The components of a box that the mech sets off, for the district's test scenes.
constexpr char kMechTriggerBox[] =
    R"("components": {"BoxCollider": {"isTrigger": true, "size": [4, 4, 4]}, "MechCollisionTrigger": {}})";

}  // namespace vp
