#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/routine.h"

namespace vp {

/// What a tree action has set going on its enemy's body: the body tasks and routines it registered
/// during a run, which all end with that run. `TaskPtr` is the body's shared task record, which has
/// `TryAbort`.
template <class TaskPtr>
class BTBodyWork {
 public:
  BTBodyWork() {
    tasks.reserve(kInitialCapacity);
    routines.reserve(kInitialCapacity);
  }

  template <class T>
  std::shared_ptr<T> Register(std::shared_ptr<T> task) {
    tasks.push_back(task);
    return task;
  }
  RoutineHandle Register(RoutineHandle routine) {
    routines.push_back(routine);
    return routine;
  }

  /// Aborts the tasks and stops the routines. Aborting a task runs its finish callbacks, which may
  /// register more: the lists are walked by index, so those end too.
  void EndAll() {
    for (size_t i = 0; i < tasks.size(); ++i) {
      const TaskPtr task = tasks[i];
      if (task) task->TryAbort();
    }
    tasks.clear();
    for (size_t i = 0; i < routines.size(); ++i) {
      const RoutineHandle routine = routines[i];
      routine.StopIfActive();
    }
    routines.clear();
  }

  size_t TaskCount() const { return tasks.size(); }
  size_t RoutineCount() const { return routines.size(); }

 private:
  static constexpr size_t kInitialCapacity = 4;

  std::vector<TaskPtr> tasks;
  std::vector<RoutineHandle> routines;
};

}  // namespace vp
