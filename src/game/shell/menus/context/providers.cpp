/*
 * Picks a context's first view, either a fixed one or one chosen by a static flag of the pause
 * menu controller.
 */
#include "game/shell/menus/context/providers.h"

#include "engine/content/describe.h"
#include "game/shell/menus/context/base_view.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/selectables/base_selectable.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(DirectStartingViewProvider, Component) { VP_FIELDS(_startingView); }
VP_DESCRIBE(VPFirstTimeMenuStartingView, Component) { VP_FIELDS(_healthWarningView, _landingView); }
VP_DESCRIBE(DirectReferenceStartSelectableProvider, Component) { VP_FIELDS(_startSelectable); }

Ref<BaseView> VPFirstTimeMenuStartingView::GetStartingView() const {
  // OpenMainMenu sets the flag before it starts its coroutine, so the first opening from play
  // already gets the landing view.
  return VPPauseMenuController::HAS_EVER_ENTERED_PAUSE_MENU ? _landingView : _healthWarningView;
}

}  // namespace vp::Vennport::Menus
