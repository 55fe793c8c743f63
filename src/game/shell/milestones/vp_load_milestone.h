#pragma once

#include <optional>

#include "engine/scene/scene.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/queue/executable.h"

namespace vp {

/// Changes to the root scene of a milestone. One that has no scene is an error and changes nothing.
class VPLoadMilestone final : public IExecutable {
 public:
  // See `VPChangeScenes`.
  bool EnterLoadingSpace = true;
  bool ReloadMech = true;
  float NonLoadingSpaceHoldDuration = 0.0f;

  explicit VPLoadMilestone(VPMilestone milestone = VPMilestone::NONE,
                           std::optional<VPMilestone> previous = {},
                           std::optional<VPMilestone> subMilestoneFlag = {})
      : _milestone(milestone), _previousMilestone(previous), _subMilestoneFlag(subMilestoneFlag) {}

  /// The player counts as coming from there. It stands as the latest milestone until the new scene
  /// sets its own, so a scene of several milestones chooses by it.
  void SetPreviousMilestone(VPMilestone previous) { _previousMilestone = previous; }

  RoutineHandle Execute() override;

 private:
  VPMilestone _milestone;
  std::optional<VPMilestone> _previousMilestone;
  std::optional<VPMilestone> _subMilestoneFlag;
};

/// Takes the player back to a milestone's scene from a side area and fades the view in once the
/// scene is there, since the loading space leaves it covered for whoever loaded.
void LoadMilestoneAndFadeIn(VPMilestone milestone);

/// Loads a milestone's scene in the background, at the lowest priority. The scene stays inactive.
class VPPreloadMilestone {
 public:
  explicit VPPreloadMilestone(VPMilestone milestone) : _milestone(milestone) {}

  void StartPreload();
  /// Null unless `StartPreload` began a load.
  std::shared_ptr<SceneOperation> GetAsyncOperation() const { return _asyncOperation; }

 private:
  static constexpr Scenes::LoadPriority _myThreadPriority = Scenes::LoadPriority::Low;

  VPMilestone _milestone;
  std::shared_ptr<SceneOperation> _asyncOperation;
};

}  // namespace vp
