#pragma once

#include "game/shell/menus/actions/base_menu_action.h"
#include "game/shell/menus/transitions/base_transition.h"
#include "game/shell/menus/transitions/transition_args.h"

// The actions that stay within the menu.

namespace vp {
class Camera;
class ChapterInformationObject;
class VPAudioEvent;
}  // namespace vp

namespace vp::Vennport::Menus {

class BaseView;

/// Runs actions strictly one after another.
class MenuActionCollection final : public BaseMenuAction {
 public:
  Routine DoAction() override;

 private:
  VP_DESCRIBED(MenuActionCollection);

  std::vector<Ref<BaseMenuAction>> _actions;
  bool _dontDestroyOnLoad = false;  // its object leaves the menu, with the actions at and below it
  bool _destroyOnComplete = false;
};

/// Does not wait for the view to open.
class OpenViewAction final : public BaseMenuAction {
 public:
  Routine DoAction() override;

 private:
  VP_DESCRIBED(OpenViewAction);

  bool _closeOpenViews = true;
  Ref<BaseView> _view;
};

class DoTransitionMenuAction final : public BaseMenuAction {
 public:
  Routine DoAction() override;

 private:
  VP_DESCRIBED(DoTransitionMenuAction);

  Transitions::BaseTransition::Style _transitionStyle = Transitions::BaseTransition::Style::Fade;
  std::shared_ptr<Transitions::TransitionArgs> _args;
  bool _isTransitionOut = false;
  Ref<Camera> _setTransitionCamera;
};

class PlayOneShotSoundMenuAction final : public BaseMenuAction {
 public:
  Routine DoAction() override;

 private:
  VP_DESCRIBED(PlayOneShotSoundMenuAction);

  Ref<VPAudioEvent> _clip;
};

class UnlockAllChaptersMenuAction final : public BaseMenuAction {
 public:
  Routine DoAction() override;

 private:
  VP_DESCRIBED(UnlockAllChaptersMenuAction);

  void WhenWoken() override { HideCheckMark(); }
  void HideCheckMark();

  Ref<ChapterInformationObject> _chapterInformationObject;
  Ref<SceneObject> _checkMarkObj;
};

}  // namespace vp::Vennport::Menus
