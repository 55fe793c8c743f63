/*
 * Holds three small helpers for the main menu: one preloads a milestone, one puts the menu's
 * environment over that of the rooms, and one shows or hides a secret part of a view. The first
 * two act when enabled, and the environment entry is taken off again when its component is
 * disabled.
 */
#include "game/shell/menus/views/main_menu_components.h"

#include "engine/scene/prelude.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/menus/context/base_view.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_load_milestone.h"

namespace vp::Vennport::Menus {
namespace {

// Names the entry in the room manager's stack; adding and removing must use the same name and
// component.
constexpr const char* kPostProcessName = "MainMenuEnvironment";
constexpr int kPostProcessOrder = 10;

}  // namespace

VP_DESCRIBE(MainMenuPreloader, Component) {}

void MainMenuPreloader::WhenEnabled() {
  if (VPPauseMenuController::IS_PAUSE_MENU_OPEN) return;
  const VPMilestone current = MilestoneManager::CurrentMilestone();
  // NONE and START both mean that no game has begun, and then _010_Survey is preloaded; any other
  // milestone is preloaded itself.
  const bool hasBegun = current != VPMilestone::NONE && current != VPMilestone::START;
  VPPreloadMilestone(hasBegun ? current : VPMilestone::_010_Survey).StartPreload();
}

VP_DESCRIBE(MainMenuEnvironmentController, Component) { VP_FIELDS(_environmentProperties); }

void MainMenuEnvironmentController::WhenEnabled() {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (!rooms) return;
  // Inside and outside get the same values, so the menu looks alike in either. The callback reads
  // through this component, so it must not stay on the stack after the component is gone.
  const auto replace = [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
    inside.CopyFrom(*_environmentProperties);
    outside.CopyFrom(*_environmentProperties);
  };
  rooms->AddPostProcessToStack(*this, kPostProcessName, replace, kPostProcessOrder);
}

void MainMenuEnvironmentController::WhenDisabled() {
  if (const auto rooms = VPRoomManager::GetInstance())
    rooms->RemovePostProcessFromStack(*this, kPostProcessName);
}

VP_DESCRIBE(SecretMenuParent, Component) {
  VP_FIELDS(_root, _parentView, _isOpened);
  VP_OPERATIONS(SetOpen);
}

void SecretMenuParent::WhenWoken() {
  if (_parentView) _parentView->viewClosed.Add(*this, [this] { Show(false); });
  // If _isOpened is already true, the root keeps the active state it has.
  if (!_isOpened) Show(false);
}

void SecretMenuParent::Show(bool isOpened) {
  _isOpened = isOpened;
  _root->SetActive(isOpened);
}

}  // namespace vp::Vennport::Menus
