#pragma once

#include "game/shell/milestones/milestone_promise.h"

namespace vp {

/// Once past its milestone, the player has been admitted to the arena.
class LarvaeArenaPromise final : public BaseMilestonePromise {
 public:
  void OnBeginMilestone() override {}
  void ForceFulfillPromise() override;
  bool IsPromiseFulfilled() const override;

 private:
  VP_DESCRIBED(LarvaeArenaPromise);
};

}  // namespace vp
