/*
 * Runs two pause buttons. The in-world one subscribes to a physical button's press event, opens
 * the menu and briefly swaps its icon. The wrist one measures the left fingertip's distance each
 * frame while it is enabled, and keeps the result as a flag for others to read.
 */
#include "game/shell/input/presentation/pause_buttons.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"

namespace vp {
namespace {

// Seconds.
constexpr float kPressedIconTime = 0.35f;
constexpr float kFlickerTime = 0.5f;
constexpr float kTouchCooldown = 0.5f;

/// From the left hand's fingertip, in that hand's own scale; infinite without a hand.
float GetFingertipDistance(Ref<Transform> to) {
  // The globals may not exist yet, so they are checked before the player is reached.
  const Ref<MindHandTool> hand =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->player->leftMindHand : nullptr;
  if (!hand) return Math::kInfinity;
  // Dividing by the hand's scale keeps the reach in proportion to the hand: 0.04 world units at
  // scale 0.5 count as 0.08.
  return Distance(hand->fingerTipTransform->GetPosition(), to->GetPosition()) /
         hand->GetTransform()->GetLossyScale().x;
}

}  // namespace

VP_DESCRIBE(InWorldPauseButton, Component) {
  VP_FIELDS(button, defaultHamburger, pressHamburger);
  VP_OPERATIONS(InitButton, OpenPauseMenu);
}

void InWorldPauseButton::WhenStarted() { InitButton(true); }

// False returns before subscribing, and does not undo an earlier subscription; that lasts until
// `WhenDestroyed`.
void InWorldPauseButton::InitButton(bool enabled) {
  if (!enabled) {
    GetSceneObject()->SetActive(false);
    return;
  }
  button->OnButtonPress.AddUnique(*this, &InWorldPauseButton::OpenPauseMenu);
  pressHamburger->SetActive(false);
}

void InWorldPauseButton::WhenDestroyed() {
  if (button) button->OnButtonPress.RemoveAll(*this);
}

void InWorldPauseButton::OpenPauseMenu() {
  Vennport::Menus::VPPauseMenuController::I->OpenMainMenu(/*isEndGame=*/false);
  // Run by the global container rather than by this component, so the routine can still be waiting
  // when the component is gone.
  GlobalCoroutineContainer::AddGlobalThread(C_ShowPress());
}

Routine InWorldPauseButton::C_ShowPress() {
  defaultHamburger->SetActive(false);
  pressHamburger->SetActive(true);
  co_yield GlobalCoroutineContainer::SafeWaitForSecondsGlobal(kPressedIconTime);
  // The button may have been destroyed during the wait, and its fields must not be touched then.
  if (!IsAlive()) co_return;
  defaultHamburger->SetActive(true);
  pressHamburger->SetActive(false);
}

VP_DESCRIBE(WristPauseButton, Component) {
  VP_FIELDS(disableRoot, touchRoot, touchSqDist, unpressedButtonBack, pressedButtonBack,
            minTimeBetweenPresses);
  VP_OPERATIONS(InitButton, TogglePauseMenu);
}

void WristPauseButton::WhenStarted() { InitButton(false); }

void WristPauseButton::InitButton(bool enabled) {
  if (disableRoot) disableRoot->SetActive(enabled);
  if (enabled) {
    ShowPressed(false);
  } else {
    SetEnabled(false);
  }
}

void WristPauseButton::EveryFrame() { fingerInTrigger = IsTouched(); }

bool WristPauseButton::IsTouched() const {
  if (Time::Now() - timeLastPressed < kTouchCooldown) return false;
  // Without a hand the distance is infinite, so this is false.
  return GetFingertipDistance(touchRoot) < touchSqDist;
}

Routine WristPauseButton::C_Flicker() {
  ShowPressed(true);
  co_yield GlobalCoroutineContainer::SafeWaitForSecondsGlobal(kFlickerTime);
  ShowPressed(false);
}

// Keeps the two backs opposite, so that one shows at a time; either may be left unset.
void WristPauseButton::ShowPressed(bool isPressed) {
  if (pressedButtonBack) pressedButtonBack->SetActive(isPressed);
  if (unpressedButtonBack) unpressedButtonBack->SetActive(!isPressed);
}

}  // namespace vp
