#pragma once

#include <cstddef>
#include <memory>

#include "engine/base/block_pool.h"
#include "engine/scene/routine.h"

namespace vp {

/// What a tree action has set going on its enemy's body: the body tasks and routines it registered
/// during a run, which all end with that run. The bases of the enemies' tree actions derive from
/// it. `TaskPtr` is the body's shared task record, which has `TryAbort`.
template <class TaskPtr>
class BTBodyWork {
 public:
  BTBodyWork() {
    activeBodyTasks.reserve(kInitialCapacity);
    activeCoroutines.reserve(kInitialCapacity);
  }

  template <class T>
  std::shared_ptr<T> RegisterTask(std::shared_ptr<T> task) {
    activeBodyTasks.push_back(task);
    return task;
  }
  RoutineHandle RegisterCoroutine(RoutineHandle routine) {
    activeCoroutines.push_back(routine);
    return routine;
  }

  /// Aborts the tasks and stops the routines. Aborting a task runs its finish callbacks, which may
  /// register more: the lists are walked by index, so those end too.
  void EndRegisteredWork() {
    for (size_t i = 0; i < activeBodyTasks.size(); ++i) {
      const TaskPtr task = activeBodyTasks[i];
      if (task) task->TryAbort();
    }
    activeBodyTasks.clear();
    for (size_t i = 0; i < activeCoroutines.size(); ++i) {
      const RoutineHandle routine = activeCoroutines[i];
      routine.StopIfActive();
    }
    activeCoroutines.clear();
  }

  size_t RegisteredTaskCount() const { return activeBodyTasks.size(); }
  size_t RegisteredRoutineCount() const { return activeCoroutines.size(); }

 private:
  static constexpr size_t kInitialCapacity = 4;

  // From the block pool: every action of every enemy's new tree has these.
  PooledVector<TaskPtr> activeBodyTasks;
  PooledVector<RoutineHandle> activeCoroutines;
};

}  // namespace vp
