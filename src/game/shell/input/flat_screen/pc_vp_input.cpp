#include "game/shell/input/flat_screen/pc_vp_input.h"

#include "engine/input/input.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(PcVPInput, FlatScreenInput) {}

void PcVPInput::OnSetSingleton() {
  TurnHeadsetRenderingOff();
  _keyMappingsLeft = {
      {Intent::SwapPerspective, Key::P},
      {Intent::MenuButton, Key::Tab},
      {Intent::Speak, Key::O},
  };
  _keyMappingsRight = {
      {Intent::SwapPerspective, Key::P},
      {Intent::Grab, Key::E},
      {Intent::PrimaryToolAction, Key::Space},
  };
  _keyMappings = {
      {Intent2D::Jump, Key::Space},
      {Intent2D::BoostButton, Key::LeftShift},
      {Intent2D::ToggleRunAndWalk, Key::Z},
      {Intent2D::NotificationMenu, Key::N},
  };
  CaptureCursor();
}

bool PcVPInput::TestKey(Intent action, Hand hand, bool (*test)(Key)) const {
  if (hand == Hand::left) return TestMapped(_keyMappingsLeft, action, test);
  return hand == Hand::right && TestMapped(_keyMappingsRight, action, test);
}

bool PcVPInput::Internal_GetButtonDown(Intent action, Hand hand) {
  return TestKey(action, hand, &Input::WasKeyPressed);
}

bool PcVPInput::Internal_GetButtonUp(Intent action, Hand hand) {
  return TestKey(action, hand, &Input::WasKeyReleased);
}

bool PcVPInput::Internal_GetButton(Intent action, Hand hand) {
  return TestKey(action, hand, &Input::IsKeyHeld);
}

Vec2 PcVPInput::Internal_GetTouchPos(Hand hand) {
  using enum Input::Axis;
  if (hand == Hand::right) return {Input::GetAxis(MouseX), Input::GetAxis(MouseY)};
  return {Input::GetAxis(Horizontal), Input::GetAxis(Vertical)};
}

Vec2 PcVPInput::Internal_GetTouchpadVelocity(Hand) {
  return {0.0f, Input::GetAxis(Input::Axis::MouseWheel)};
}

bool PcVPInput::Get2DButtonDown(Intent2D intent) {
  return TestMapped(_keyMappings, intent, &Input::WasKeyPressed);
}

bool PcVPInput::Get2DButton(Intent2D intent) {
  return TestMapped(_keyMappings, intent, &Input::IsKeyHeld);
}

bool PcVPInput::Get2DButtonUp(Intent2D intent) {
  return TestMapped(_keyMappings, intent, &Input::WasKeyReleased);
}

}  // namespace vp
