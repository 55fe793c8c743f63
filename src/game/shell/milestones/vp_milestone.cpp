/*
 * Takes the first listed value above the given one by binary search, so the list must ascend: 70
 * gives 75.
 */
#include "game/shell/milestones/vp_milestone.h"

#include <algorithm>

namespace vp {

VPMilestone VPMilestoneExtentions::GetNext(VPMilestone milestone) {
  if (milestone == VPMilestone::NONE) return milestone;
  static const std::vector<VPMilestone> all = EnumValues<VPMilestone>();
  const auto next = std::ranges::upper_bound(all, milestone);
  return next == all.end() ? VPMilestone::NONE : *next;
}

}  // namespace vp
