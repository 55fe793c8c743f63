#pragma once

#include "game/shell/menus/context/base_view.h"
#include "game/shell/menus/transitions/transition_args.h"
#include "game/shell/milestones/milestone_data.h"
#include "game/shell/queue/executable.h"

namespace vp {
class Camera;
class GridLayout;
class Text;
}  // namespace vp

namespace vp::Vennport::Menus {

class CallbackSelectable;
class ChapterSelectButtonTemplate;

/// Lists the unlocked chapters. It starts at most one each time it is opened.
class ChapterSelectView final : public BaseView {
 public:
  bool HasChapterLoadStarted() const { return _hasChapterLoadStarted; }
  void FlagChapterLoad() { _hasChapterLoadStarted = true; }

 private:
  VP_DESCRIBED(ChapterSelectView);

  void Internal_Init() override;
  void Internal_OnViewClosed() override;
  void WhenDestroyed() override { Internal_OnViewClosed(); }
  void CreateButtons();

  Ref<ChapterSelectButtonTemplate> _buttonTemplate;
  Ref<Transform> _buttonParent;
  Ref<GridLayout> _grid;
  Ref<ChapterInformationObject> _chapterInformations;

  std::vector<Ref<SceneObject>> _activeChapterButtons;
  bool _isInitialized = false;
  bool _hasChapterLoadStarted = false;
};

/// Starts its chapter in the active slot.
class ChapterSelectButtonTemplate final : public Component {
 public:
  void Populate(ChapterInformationObject::Chapter information, Ref<ChapterSelectView> view);
  /// Marks it as the chapter that the player is in.
  void SetIsActiveChapter();

 private:
  VP_DESCRIBED(ChapterSelectButtonTemplate);

  void OnSelect();
  void FadeOutMusic();

  Ref<Camera> _menuCamera;
  Ref<CallbackSelectable> _callbackSelectable;
  std::shared_ptr<Transitions::TransitionArgs> _transitionArgs =
      std::make_shared<Transitions::TransitionArgs>();
  Ref<Text> _labelText;
  Ref<Text> _indexText;
  Ref<SceneObject> _isActiveChapterRoot;

  ChapterInformationObject::Chapter _information;
  Ref<ChapterSelectView> _view;
  bool _hasFired = false;
};

/// Empties the active slot of all but the records that belong to no chapter.
class ChapterSelectSaveClear final : public IExecutable {
 public:
  RoutineHandle Execute() override;
};

}  // namespace vp::Vennport::Menus
