/*
 * Decides whether a stick is pushed far enough along one axis and turns that into the turning and
 * vac intents. It keeps no state, so a held push stays true on every call.
 */
#include "game/shell/input/drivers/joystick_flick_detector.h"

namespace vp::PlatformInput::VrDriver::Util::JoystickFlickDetector {
namespace {

using Intent = VPInput::Intent;

// The push must reach 0.35 along the direction and stray at most 0.25 to either side: for right,
// (0.5, 0.2) passes and (0.6, 0.3) fails.
bool IsPushed(VPInput::Hand hand, Vec2 direction) {
  const Vec2 stick = VPInput::GetTouchPos(hand);
  return Dot(stick, direction) >= K_StickFlickGestureThreshold &&
         Math::Abs(Dot(stick, Perpendicular(direction))) <= K_StickFlickGestureMaxPerpendicular;
}

}  // namespace

bool TryQuickTurn(Intent intent, VPInput::Hand hand, bool& quickTurnValue) {
  quickTurnValue = false;
  if (intent != Intent::QuickTurnLeft && intent != Intent::QuickTurnRight) return false;
  quickTurnValue =
      IsPushed(hand, intent == Intent::QuickTurnRight ? Vec2::Right() : Vec2::Left()) &&
      VPInput::DoesHandQuickTurn(hand);
  // True means the intent was handled here, even with the stick at rest or a hand that does not
  // turn.
  return true;
}

bool TryVerticalFlick(Intent intent, VPInput::Hand hand, bool& flickValue) {
  flickValue = false;
  if (intent != Intent::VacDirectionOut && intent != Intent::VacDirectionIn) return false;
  flickValue = IsPushed(hand, intent == Intent::VacDirectionOut ? Vec2::Up() : Vec2::Down());
  return true;
}

}  // namespace vp::PlatformInput::VrDriver::Util::JoystickFlickDetector
