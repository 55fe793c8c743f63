#pragma once

#include "game/shell/menus/transitions/base_transition.h"
#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/queue/executable.h"

namespace vp {

/// What a chapter triggers at its end: the load of a milestone between two screen transitions. It
/// works once, and not while another one's load is under way.
class LoadMilestoneAction final : public Component {
 public:
  /// After the view is covered, just before the scenes change.
  Event<> OnTransitionOutComplete;

  VPMilestone GetMilestone() const { return _milestone; }
  void SetMilestone(VPMilestone milestone) { _milestone = milestone; }
  /// For authoring: aims at the milestone after that of the scene above.
  void InferNextMilestoneFromScene();

  /// `onTransitionOut` is called just before `OnTransitionOutComplete`.
  void LoadMilestone(std::function<void()> onTransitionOut = nullptr);
  void GoToNext() { LoadMilestone(); }
  /// Once it has asked for its load, it asks no more.
  bool IsTriggered() const { return _isTriggered; }
  /// From the moment one of them starts to leave its level until the load it asked for has ended.
  static bool IsLoadingMilestone() { return _isLoadingMilestone; }

 private:
  VP_DESCRIBED(LoadMilestoneAction);

  using Style = Vennport::Transitions::BaseTransition::Style;
  using TransitionArgs = Vennport::Transitions::TransitionArgs;

  std::shared_ptr<IExecutable> MakeLoadStep() const;

  static inline bool _isLoadingMilestone = false;

  VPMilestone _milestone = VPMilestone::START;
  Style _transitionStyle = Style::Fade;
  std::shared_ptr<TransitionArgs> _transitionArgs = std::make_shared<TransitionArgs>();
  bool _useDifferentArgsForTransitionIn = false;
  Style _transitionInStyle = Style::Fade;
  std::shared_ptr<TransitionArgs> _transitionInArgs = std::make_shared<TransitionArgs>();
  bool _useTransitionOut = false;
  bool _useTransitionIn = true;
  bool _enterLoadingSpace = true;
  bool _holdBetweenLevels = false;
  bool _reloadMech = true;
  float _betweenLevelHoldDuration = 0.0f;  // seconds
  bool _inferNextMilestoneFromCurrent = false;

  bool _isTriggered = false;
};

/// Opens a chapter in the chapter select, and saves.
class UnlockChapterAction final : public Component {
 public:
  void UnlockChapter();

 private:
  VP_DESCRIBED(UnlockChapterAction);

  std::string _chapterName;
};

}  // namespace vp
