/*
 * Gathers strengths per priority level during a frame, then sends their clamped sum and resets for
 * the next.
 */
#include "game/shell/input/player_haptics_handler.h"

#include "engine/scene/time.h"
#include "game/shell/input/drivers/vr_driver.h"

namespace vp {

void VPInput::PlayerHapticsHandler::TriggerHaptic(float strength, HapticsPriority priority) {
  const int level = ToInt(priority);
  if (level < _highestPriorityOverwriteThisFrame) return;
  if (level % 2 == 1) {
    _hapticsAccumulators.at(level) = strength;
    // Raising the floor also drops what lower levels had gathered: 0.4 at level 2, then 0.7 at
    // level 3, sums to 0.7.
    _highestPriorityOverwriteThisFrame = level;
  } else {
    _hapticsAccumulators.at(level) += strength;
  }
}

void VPInput::PlayerHapticsHandler::FinalizeHapticsOnEndOfFrame(
    PlatformInput::VrDriver::IVrDriver& driver) {
  float sum = 0.0f;
  for (int level = ToInt(HapticsPriority::_LENGTH) - 1; level >= _highestPriorityOverwriteThisFrame;
       --level) {
    sum += _hapticsAccumulators[level];
  }
  driver.TrySendHapticImpulse(_hand, Math::Clamp01(sum), Time::GetPhysicsStep());
  _hapticsAccumulators = {};
  _highestPriorityOverwriteThisFrame = 0;
}

}  // namespace vp
