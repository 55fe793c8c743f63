/*
 * Merges the platform's pause and the pause menu into one flag. Each handler stores the state of
 * its own source and calls Refresh, which calls back only when the merged flag changes.
 */
#include "game/shell/menus/pause/pause_state_helper.h"

#include "game/shell/menus/pause/platform_pause_controller.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"

namespace vp {

using Vennport::Menus::VPPauseMenuController;

std::shared_ptr<PauseStateHelper> PauseStateHelper::Create(
    std::function<void(bool)> onPauseStateChange) {
  const auto helper = std::make_shared<PauseStateHelper>();
  PauseStateHelper& self = *helper;
  // The callback has to be in place before the subscription below, which calls
  // OnPlatformPauseChanged at once. Refresh may then need shared_from_this, so the helper must
  // already belong to a shared_ptr.
  self._onPauseStateChange = std::move(onPauseStateChange);
  PlatformPauseController::SubscribeToOnPauseStateChange(self,
                                                         &PauseStateHelper::OnPlatformPauseChanged);
  VPPauseMenuController::onEnteredPauseMenu.Add(self, [&self] { self.OnMenuChanged(true); });
  VPPauseMenuController::onResumeFromPauseMenu.Add(self, [&self] { self.OnMenuChanged(false); });
  return helper;
}

void PauseStateHelper::Dispose() {
  PlatformPauseController::UnsubscribeFromOnPauseStateChange(
      *this, &PauseStateHelper::OnPlatformPauseChanged);
  VPPauseMenuController::onEnteredPauseMenu.RemoveAll(*this);
  VPPauseMenuController::onResumeFromPauseMenu.RemoveAll(*this);
}

void PauseStateHelper::OnPlatformPauseChanged(bool isPaused) {
  _wasPausedPlatform = isPaused;
  Refresh();
}

void PauseStateHelper::OnMenuChanged(bool isOpen) {
  if (_useActiveStatePausing) _wasPausedMenu = isOpen;
  Refresh();
}

void PauseStateHelper::Refresh() {
  const bool isPaused = _wasPausedMenu || _wasPausedPlatform;
  // If focus is lost while the menu is open, nothing is called; the callback hears false only when
  // both have ended.
  if (isPaused == _isCurrentlyPaused) return;
  // Set before the callback, so that IsCurrentlyPaused agrees with its argument.
  _isCurrentlyPaused = isPaused;
  const auto keepAlive = shared_from_this();  // the callback may drop its helper
  if (_onPauseStateChange) _onPauseStateChange(isPaused);
}

}  // namespace vp
