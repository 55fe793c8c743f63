#pragma once

#include "game/shell/menus/actions/base_menu_action.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/scenes/vp_scene.h"

// The actions that change which scenes run. None covers or uncovers the view.

namespace vp {
class VPSceneNode;
}

namespace vp::Vennport::Menus {

/// Changes to the scene of the active slot's milestone.
class ContinueGameMenuAction final : public BaseMenuAction {
 public:
  Routine DoAction() override;

 private:
  VP_DESCRIBED(ContinueGameMenuAction);
};

class LoadMilestoneMenuAction final : public BaseMenuAction {
 public:
  Routine DoAction() override;

  VPMilestone GetMilestone() const { return _milestone; }
  void SetMilestone(VPMilestone milestone) { _milestone = milestone; }
  /// Whether the previous milestone below is used.
  void SetSetPreviousMilestone(bool isUsed) { _setPreviousMilestone = isUsed; }
  void SetPreviousMilestone(VPMilestone milestone) { _previousMilestone = milestone; }

 private:
  VP_DESCRIBED(LoadMilestoneMenuAction);

  VPMilestone _milestone = VPMilestone::START;
  bool _setPreviousMilestone = false;
  VPMilestone _previousMilestone = VPMilestone::START;
};

class ResumeGameMenuAction final : public BaseMenuAction {
 public:
  Routine DoAction() override;

 private:
  VP_DESCRIBED(ResumeGameMenuAction);
};

/// Unloads the scenes one after another.
class ClearLoadedScenesMenuAction final : public BaseMenuAction {
 public:
  Routine DoAction() override;

 private:
  VP_DESCRIBED(ClearLoadedScenesMenuAction);

  std::vector<Ref<VPSceneNode>> _scenesToIgnore;
};

class DeactivateScenesMenuAction final : public BaseMenuAction {
 public:
  Routine DoAction() override;

 private:
  VP_DESCRIBED(DeactivateScenesMenuAction);

  VPScene _sceneToDeactivate;
};

/// Only takes a frame: the loading space places the player by itself.
class SendPlayerToLoadingSpotMenuAction final : public BaseMenuAction {
 public:
  Routine DoAction() override;

 private:
  VP_DESCRIBED(SendPlayerToLoadingSpotMenuAction);
};

}  // namespace vp::Vennport::Menus
