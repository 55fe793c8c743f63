/*
 * Shows one of three buttons on the menu's front page, chosen from the current milestone and the
 * pause menu's static flags. Internal_Init hides the other two, then decides whether the menu
 * music plays.
 */
#include "game/shell/menus/views/menu_landing_view.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/milestones/milestone_manager.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(MenuLandingView, BaseView) {
  VP_FIELDS(_firstTimeButton, _continueGameButton, _returnFromMenuButton, _firstTimeMenuMusic);
}

void MenuLandingView::Internal_Init() {
  constexpr float kMusicFadeSeconds = 0.2f;
  const Ref<SceneObject> chosen = ChooseButton();
  for (Ref<SceneObject> button : {_firstTimeButton, _continueGameButton, _returnFromMenuButton}) {
    button->SetActive(button == chosen);
  }

  const bool isInPlay = VPPauseMenuController::HAS_EVER_ENTERED_PAUSE_MENU &&
                        !VPPauseMenuController::IS_PAUSED_FROM_END_GAME;
  // Stays silent once the pause menu has been entered, unless the pause came from the end of the
  // game.
  if (!isInPlay && _firstTimeMenuMusic) _firstTimeMenuMusic->PlayMusic(kMusicFadeSeconds);
}

Ref<SceneObject> MenuLandingView::ChooseButton() const {
  const VPMilestone milestone = MilestoneManager::Instance->GetCurrentMilestone();
  // Tested before the pause flag, so an end-game pause offers the first-time button even though
  // the pause menu has been entered.
  if (milestone == VPMilestone::NONE || milestone == VPMilestone::START ||
      VPPauseMenuController::IS_PAUSED_FROM_END_GAME) {
    return _firstTimeButton;
  }
  return VPPauseMenuController::HAS_EVER_ENTERED_PAUSE_MENU ? _returnFromMenuButton
                                                            : _continueGameButton;
}

}  // namespace vp::Vennport::Menus
