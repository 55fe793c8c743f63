/*
 * Forwards presses of one cockpit button to the hand manager, which cycles the tool of the
 * configured side. The subscription lasts as long as the component is enabled, and each frame the
 * handle's state and the player's place decide whether the button is active.
 */
#include "game/mech/arms/mech_tool_switcher_button.h"

#include "engine/scene/prelude.h"
#include "game/mech/arms/mech_arm_handle.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(MechToolSwitcherButton, Component) {
  VP_FIELDS(button, handle, side);
  VP_OPERATIONS(ToolSwitch);
}

void MechToolSwitcherButton::WhenEnabled() {
  button->OnButtonPress.Add(*this, &MechToolSwitcherButton::ToolSwitch);
}

void MechToolSwitcherButton::WhenDisabled() {
  // Unlike in WhenEnabled, an absent button is tolerated here.
  if (button) button->OnButtonPress.Remove(*this, &MechToolSwitcherButton::ToolSwitch);
}

void MechToolSwitcherButton::EveryFrame() {
  const bool isUsable = handle->CurrentState != MechArmHandle::ArmState::Inactive &&
                        MechControlCenter::IsPlayerInControlArea;
  // SetButtonActive is called on a change only, not every frame.
  if (button->IsButtonActive() != isUsable) button->SetButtonActive(isUsable);
}

void MechToolSwitcherButton::ToolSwitch() {
  VPGlobals::GetMech()->handManager->IterateTool(side);
  Log::Info("toolSwitchButtonPressed");
}

}  // namespace vp
