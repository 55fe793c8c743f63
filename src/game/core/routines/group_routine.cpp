/*
 * Runs a list of routines at once by wrapping each one so that it raises a shared count when it
 * ends, which the group routine polls once a frame.
 */
#include "game/core/routines/group_routine.h"

namespace vp::ZoUtil {

RoutineHandle GroupRoutine(std::vector<Routine> routines, Ref<Component> owner) {
  return GlobalCoroutineContainer::AddThread(C_GroupRoutine(std::move(routines), owner), owner);
}

Routine C_GroupRoutine(std::vector<Routine> routines, Ref<Component> owner) {
  // Shared, because the members go on when the group is stopped.
  const auto completed = std::make_shared<size_t>(0);
  // Moving the elements out leaves the vector's size as it was for the test below.
  for (Routine& routine : routines) {
    GlobalCoroutineContainer::AddThread(
        C_RoutineWithCalback(std::move(routine), owner, [completed] { ++*completed; }), owner);
  }
  while (*completed < routines.size()) co_yield Wait::NextFrame();
}

Routine C_RoutineWithCalback(Routine routine, Ref<Component> owner,
                             std::function<void()> callback) {
  co_yield GlobalCoroutineContainer::AddThread(std::move(routine), owner);
  if (callback) callback();
}

}  // namespace vp::ZoUtil
