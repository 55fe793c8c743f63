#pragma once

#include <concepts>
#include <functional>
#include <vector>

#include "game/core/routines/global_coroutine_container.h"

namespace vp::ZoUtil {

/// Runs the routines side by side, all bound to `owner`. The handle ends once they all have, in
/// whatever way. Stopping it does not stop them.
RoutineHandle GroupRoutine(std::vector<Routine> routines, Ref<Component> owner);
Routine C_GroupRoutine(std::vector<Routine> routines, Ref<Component> owner);
/// Runs `routine` on the runner and calls `callback`, if there is one, after it has ended.
Routine C_RoutineWithCalback(Routine routine, Ref<Component> owner, std::function<void()> callback);

/// Routines cannot be copied out of a braced list: `GroupRoutine(RoutineList(C_A(), C_B()),
/// *this)`.
template <std::same_as<Routine>... Routines>
std::vector<Routine> RoutineList(Routines... routines) {
  std::vector<Routine> list;
  (list.push_back(std::move(routines)), ...);
  return list;
}

}  // namespace vp::ZoUtil
