#pragma once

#include "engine/scene/component.h"
#include "game/shell/milestones/vp_milestone.h"

namespace vp {

/// Tells the scene change which milestone a scene stands for, and which to preload behind it.
class VPSceneMilestone : public Component {
 public:
  /// Whether an authoring tool shows `_milestoneKey`.
  virtual bool ShowSingleKey() const { return true; }
  virtual VPMilestone GetMilestoneKey() { return _milestoneKey; }
  virtual bool ShouldPreloadNextMilestone(VPMilestone& nextMilestone);

  /// Makes its milestone the current one, which saves the game.
  void SetMilestone();

 protected:
  VPMilestone _milestoneKey = VPMilestone::START;

 private:
  VP_DESCRIBED(VPSceneMilestone);

  bool _overridePreloadMilestone = false;
  VPMilestone _preloadMilestoneOverrideKey = VPMilestone::NONE;
};

/// For a scene that serves several milestones: it stands for the first of them that the story has
/// not yet passed, and preloads the next one of another scene.
class VPMultiSceneMilestone : public VPSceneMilestone {
 public:
  bool ShowSingleKey() const override { return false; }
  VPMilestone GetMilestoneKey() override;
  bool ShouldPreloadNextMilestone(VPMilestone& nextMilestone) override;

  /// The last of them, when the milestone is past them all.
  VPMilestone GetFirstSceneMilestoneEqualOrAfter(VPMilestone milestone);
  bool MilestoneIsInThisScene(VPMilestone milestone) const;

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(VPMultiSceneMilestone);

  std::vector<VPMilestone> _milestonesInScene;
};

/// The destroyed plaza, which also takes the player back from its two side scenes.
class PlazaDestroyedVPMilestone final : public VPMultiSceneMilestone {
 public:
  VPMilestone GetMilestoneKey() override;
  bool ShouldPreloadNextMilestone(VPMilestone& nextMilestone) override;

 private:
  VP_DESCRIBED(PlazaDestroyedVPMilestone);
};

}  // namespace vp
