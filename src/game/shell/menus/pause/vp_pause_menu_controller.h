#pragma once

#include "game/shell/menus/transitions/base_transition.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {
class VPSceneNode;
enum class VPSpaces;
}  // namespace vp

namespace vp::Vennport::Menus {

/// Opens the main menu in the middle of play, on the left menu button. It switches off every scene
/// that is not global and pauses their sound; the time scale stays as it is.
class VPPauseMenuController final : public Component {
 public:
  static inline Ref<VPPauseMenuController> I;
  /// Whenever the menu scene is active, the first time too.
  static inline bool IS_PAUSE_MENU_OPEN = false;
  static inline bool HAS_EVER_ENTERED_PAUSE_MENU = false;
  static inline bool IS_PAUSED_FROM_END_GAME = false;

  /// On the request, which may still be abandoned.
  static Event<> onEnteringPauseMenu;
  /// Once the view is covered.
  static Event<> onEnteredPauseMenu;
  static Event<> onResumeFromPauseMenu;

  /// Is abandoned during a screen transition. After the end of the game there is no resuming.
  void OpenMainMenu(bool isEndGame = false);
  /// Answers an empty handle when there is nothing to resume, or the menu is opening or closing.
  RoutineHandle ResumeGame();
  /// For the scene change: drops the pause, and resumes neither scenes nor sounds.
  void LeavePauseMenuFromOther();
  /// Forgets the paused scenes, so that resuming is refused.
  void ClearPauseMenu() { _previouslyActiveScenes.clear(); }
  /// The game is back but the view is still being uncovered: what the player must see to play,
  /// such as a song's notes, waits for the end of it.
  static bool IsUncoveringTheView() { return I && I->running.IsActive() && !IS_PAUSE_MENU_OPEN; }

 private:
  VP_DESCRIBED(VPPauseMenuController);

  void WhenStarted() override;
  void EveryFrame() override;

  Routine C_OpenMenu();
  void SuspendScenes();
  Routine C_ShowMenuScene();
  Routine C_Resume();

  Ref<VPSceneNode> _menuScene;
  Transitions::BaseTransition::Style _transitionStyle{};  // to open; resuming is always a circle
  std::shared_ptr<Transitions::TransitionArgs> _openMenuArgs =
      std::make_shared<Transitions::TransitionArgs>();

  std::vector<VPScene> _previouslyActiveScenes;
  RoutineHandle running;
  int _lastOpenAttempt = 0;   // frames for which the button is still ignored
  bool pressWaiting = false;  // pressed while the menu was opening or closing
  VPSpaces _previousSpace{};
  bool calledFromGameEnd = false;
};

}  // namespace vp::Vennport::Menus
