#pragma once

#include <array>

#include "game/shell/input/vp_input.h"

namespace vp {
namespace PlatformInput::VrDriver {
class IVrDriver;
}

/// Sums one hand's requests of a frame by priority, and sends one amplitude at its end.
class VPInput::PlayerHapticsHandler final : public IHapticsHandler {
 public:
  constexpr explicit PlayerHapticsHandler(Hand hand) : _hand(hand) {}

  /// Throws for a priority outside 0..6.
  void TriggerHaptic(float strength, HapticsPriority priority) override;
  /// A frame without requests sends 0, which ends the vibration.
  void FinalizeHapticsOnEndOfFrame(PlatformInput::VrDriver::IVrDriver& driver);

 private:
  Hand _hand;
  std::array<float, ToInt(HapticsPriority::_LENGTH)> _hapticsAccumulators{};
  int _highestPriorityOverwriteThisFrame = 0;  // lower priorities no longer count
};

}  // namespace vp
