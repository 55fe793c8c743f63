#pragma once

#include "game/shell/input/vp_input.h"

namespace vp::PlatformInput::VrDriver::Util {

enum class FlickDirection { None, Up, Left, Down, Right };
VP_ENUM(FlickDirection, None, Up, Left, Down, Right);

/// Turns a stick pushed along one axis into an intent, held for as long as the push lasts. Each
/// operation answers whether the intent is one of its two.
namespace JoystickFlickDetector {

inline constexpr float K_StickFlickGestureThreshold = 0.35f;
inline constexpr float K_StickFlickGestureMaxPerpendicular = 0.25f;

/// `QuickTurnLeft` and `QuickTurnRight`, on a hand whose stick is set to turn.
bool TryQuickTurn(VPInput::Intent intent, VPInput::Hand hand, bool& quickTurnValue);
/// `VacDirectionOut` (forward) and `VacDirectionIn` (back), whatever the setting.
bool TryVerticalFlick(VPInput::Intent intent, VPInput::Hand hand, bool& flickValue);

}  // namespace JoystickFlickDetector
}  // namespace vp::PlatformInput::VrDriver::Util
