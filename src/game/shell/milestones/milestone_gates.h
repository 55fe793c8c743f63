#pragma once

#include "engine/scene/component.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/scenes/detach_controller.h"

namespace vp {

/// Follows whether the current milestone lies in a range, from its wake on and also while inactive.
class BaseMilestoneCheckObj : public Component {
 protected:
  /// After every milestone change, and when enabled.
  virtual void OnRefreshMilestone(bool isInRange) = 0;

  void WhenWoken() override;
  void WhenEnabled() override { OnRefreshMilestone(_cachedIsInRange); }

 private:
  VP_DESCRIBED(BaseMilestoneCheckObj);

  void OnMilestoneChanged();

  VPMilestone _earliestMilestone = VPMilestone::START;
  VPMilestone _latestMilestone = VPMilestone::END;

  bool _cachedIsInRange = false;
};

/// Keeps one object, by default its own, active only within the range.
class InMilestoneActivationObj final : public BaseMilestoneCheckObj, public IVPDetachController {
 public:
  std::vector<Ref<Transform>> GetStaticDetachables() override;
  std::vector<Ref<Transform>> GetDynamicDetachables() override;
  std::vector<Ref<Transform>> GetIntactRoots() override;
  std::vector<Ref<Transform>> GetUndetachables() override { return {}; }

 private:
  VP_DESCRIBED(InMilestoneActivationObj);

  void OnRefreshMilestone(bool isInRange) override;

  Ref<SceneObject> _root;
};

/// Keeps several objects active only within the range.
class MilestoneActivationGroup final : public BaseMilestoneCheckObj {
 private:
  VP_DESCRIBED(MilestoneActivationGroup);

  void WhenStarted() override;
  void OnRefreshMilestone(bool isInRange) override;

  std::vector<Ref<SceneObject>> _objectsToActivate;

  bool _missingObjectWarningAlreadyLogged = false;
};

}  // namespace vp
