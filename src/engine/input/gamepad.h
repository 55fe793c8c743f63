#pragma once

#include "engine/input/side.h"
#include "engine/math/vector.h"

namespace vp {

enum class GamepadButton {
  North,
  South,
  East,
  West,
  LeftShoulder,
  RightShoulder,
  LeftTrigger,
  RightTrigger,
  LeftStick,
  RightStick,
  Start,
  Select,
  Up,
  Down,
  Left,
  Right,
};
VP_ENUM(GamepadButton, North, South, East, West, LeftShoulder, RightShoulder, LeftTrigger,
        RightTrigger, LeftStick, RightStick, Start, Select, Up, Down, Left, Right);

/// The current gamepad, as of the start of this frame. Without one, all reads released and zero.
namespace Gamepad {

/// A trigger pulled this far counts as a held button.
inline constexpr float kTriggerPressPoint = 0.5f;

bool IsConnected();

bool IsHeld(GamepadButton button);
bool WasPressed(GamepadButton button);
bool WasReleased(GamepadButton button);
/// 0..1.
float GetTrigger(Side side);
/// Right and up are positive; the length is at most 1.
Vec2 GetStick(Side side);

/// The speeds of the two rumble motors, 0..1.
struct Motors {
  float low = 0.0f;
  float high = 0.0f;

  bool operator==(const Motors&) const = default;
};
/// The motors keep their speeds until the next call, or until the gamepad is unplugged.
void SetMotors(Motors speeds);
Motors GetMotors();

/// How the window, a script or a test plays the gamepad. Plugging shows at once, everything else
/// from the next frame on.
namespace Feed {

void SetConnected(bool connected);
void SetButton(GamepadButton button, bool isDown);
void SetTrigger(Side side, float pull);
void SetStick(Side side, Vec2 position);

}  // namespace Feed
}  // namespace Gamepad
}  // namespace vp
