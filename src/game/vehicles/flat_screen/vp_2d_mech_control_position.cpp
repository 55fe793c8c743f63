/*
 * Treats each analog trigger as a switch: start-up records where the pulleys rest, and each active
 * frame puts both back there before lowering those whose trigger is pressed, so no pulled state is
 * carried over.
 */
#include "game/vehicles/flat_screen/vp_2d_mech_control_position.h"

#include "engine/input/gamepad.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/prelude.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/input/vp_input.h"
#include "game/vehicles/flat_screen/vp_2d_data_body_controller.h"

namespace vp {

VP_DESCRIBE(VP2DMechControlPosition, Component) {
  VP_FIELDS(_jumpButton, _leftPulley, _rightPulley, _goalPullyDistance, _isActive);
}

VP2DMechControlPosition::PullyObj VP2DMechControlPosition::PullyObj::AtRest(VPObject& pulley) {
  return {pulley, pulley.GetTransform()->GetLocalPosition().y};
}

void VP2DMechControlPosition::PullyObj::SetHeight(float localY) const {
  Transform& pulley = *_pully->GetTransform();
  pulley.SetLocalPosition(pulley.GetLocalPosition().WithY(localY));
}

void VP2DMechControlPosition::PullyObj::Rest() const {
  SetHeight(_startY);
  _pully->GrabFixedUpdate();
}

// The resting heights are read once, here, so the pulleys must not be pulled yet.
void VP2DMechControlPosition::WhenStarted() {
  _leftPulleyObj = PullyObj::AtRest(*_leftPulley);
  _rightPulleyObj = PullyObj::AtRest(*_rightPulley);
  _2Dplayer = FindInScenes<VP2DDataBodyController>(Search::IncludeInactive);
}

void VP2DMechControlPosition::EveryFrame() {
  if (!_isActive) return;
  _2Dplayer->GetController()->SetEnabled(false);
  // Must come before the triggers are read: with a goal of -0.1, a pulley resting at 0.2 drops to
  // -0.1 while its trigger is held, and the first active frame after that returns it to 0.2.
  _leftPulleyObj.Rest();
  _rightPulleyObj.Rest();

  using Hand = VPInput::Hand;
  if (VPInput::GetTrigger(Hand::right) >= Gamepad::kTriggerPressPoint) {
    _rightPulleyObj.SetHeight(_goalPullyDistance);
  }
  if (VPInput::GetTrigger(Hand::left) >= Gamepad::kTriggerPressPoint) {
    _leftPulleyObj.SetHeight(_goalPullyDistance);
  }
  // Null if the current input offers no flat-screen buttons; the jump is then skipped.
  const auto input = VPInput::instance.As<IVP2DInput>();
  if (input && input->Get2DButtonDown(Intent2D::Jump)) _jumpButton->DoPress();
}

}  // namespace vp
