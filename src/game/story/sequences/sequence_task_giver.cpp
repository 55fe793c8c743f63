/*
 * Hands one configured task to the task system: a fresh completion stamps it with the current
 * time, a scene start after an earlier viewing with the restored marker.
 */
#include "game/story/sequences/sequence_task_giver.h"

#include "engine/scene/prelude.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(SequenceTaskGiver, BaseSequenceEventListener) { VP_FIELDS(task); }

void SequenceTaskGiver::WhenStarted() {
  if (_sequence->IsSeen()) TaskSystem::AddTask(task, TaskSystem::kRestored, TaskSystem::kAppend);
}

void SequenceTaskGiver::OnSequenceCompleted() {
  TaskSystem::AddTask(task, Time::Now(), TaskSystem::kAppend);
}

}  // namespace vp
