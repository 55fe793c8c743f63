/*
 * The search runs on the first request only; its result is kept even when empty, so later
 * additions go unnoticed.
 */
#include "game/shell/milestones/milestone_promise.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(BaseMilestonePromise, Component) {}

VP_DESCRIBE(MilestonePromiseContainer, Component) {}

const std::vector<Ref<BaseMilestonePromise>>& MilestonePromiseContainer::GetPromises() {
  if (!promises) promises = FindComponents<BaseMilestonePromise>();
  return *promises;
}

}  // namespace vp
