/*
 * Holds the gamepad's buttons and axes twice: Feed changes the live state at any time, and
 * BeginFrame takes it over in the Input phase for the getters, so they agree throughout a frame.
 * The connection and the motor speeds have no second copy and change at once.
 */
#include "engine/input/gamepad.h"

#include <array>

#include "engine/input/button_bank.h"
#include "engine/scene/frame.h"

namespace vp::Gamepad {
namespace {

struct Axes {
  std::array<float, 2> triggers{};
  std::array<Vec2, 2> sticks{};
};

bool isConnected = false;
// Right is the last button, so its number plus one is the count: 15 + 1 = 16. A button added after
// it must take its place here.
ButtonBank<GamepadButton, ToInt(GamepadButton::Right) + 1> buttons;
Axes liveAxes;
Axes axes;
Motors motors;

void BeginFrame() {
  buttons.BeginFrame();
  axes = liveAxes;
}

const FrameTask kBeginFrame(FramePhase::Input, &BeginFrame);

}  // namespace

bool IsConnected() { return isConnected; }

bool IsHeld(GamepadButton button) { return buttons.IsHeld(button); }
bool WasPressed(GamepadButton button) { return buttons.WasPressed(button); }
bool WasReleased(GamepadButton button) { return buttons.WasReleased(button); }
float GetTrigger(Side side) { return axes.triggers.at(ToInt(side)); }
Vec2 GetStick(Side side) { return axes.sticks.at(ToInt(side)); }

void SetMotors(Motors speeds) {
  if (isConnected) motors = {Math::Clamp01(speeds.low), Math::Clamp01(speeds.high)};
}

Motors GetMotors() { return motors; }

void Feed::SetConnected(bool connected) {
  isConnected = connected;
  if (connected) return;
  // Only live state is cleared, so buttons and axes still read as before until the next
  // BeginFrame.
  buttons.ReleaseAll();
  liveAxes = {};
  motors = {};
}

void Feed::SetButton(GamepadButton button, bool isDown) {
  if (button == GamepadButton::LeftTrigger || button == GamepadButton::RightTrigger) {
    // Going through SetTrigger keeps axis and button in step: a press also reads as a full pull of
    // 1.
    SetTrigger(button == GamepadButton::LeftTrigger ? Side::Left : Side::Right, isDown ? 1 : 0);
  } else if (isConnected) {
    buttons.Set(button, isDown);
  }
}

void Feed::SetTrigger(Side side, float pull) {
  if (!isConnected) return;
  liveAxes.triggers.at(ToInt(side)) = Math::Clamp01(pull);
  buttons.Set(side == Side::Left ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger,
              pull >= kTriggerPressPoint);
}

void Feed::SetStick(Side side, Vec2 position) {
  if (isConnected) liveAxes.sticks.at(ToInt(side)) = ClampLength(position, 1.0f);
}

}  // namespace vp::Gamepad
