/*
 * Holds the pointer to the installed headset, falls back to the simulated one while it is null,
 * and samples whichever is in use during the input phase.
 */
#include "engine/xr/headset.h"

#include "engine/scene/frame.h"
#include "engine/xr/simulated_headset.h"

namespace vp {
namespace {

Headset* installed = nullptr;

const FrameTask kSample(FramePhase::Input, [] { Headset::Get().BeginFrame(); });

}  // namespace

Headset& Headset::Get() { return installed ? *installed : SimulatedHeadset::Get(); }

void Headset::Install(Headset* headset) { installed = headset; }

Headset::~Headset() {
  // Destroying a headset that is not the installed one leaves the installed one in place.
  if (installed == this) installed = nullptr;
}

void Headset::SetVibration(Side side, Vibration vibration) {
  vibrations.at(ToInt(side)) = {Math::Clamp01(vibration.frequency),
                                Math::Clamp01(vibration.amplitude)};
}

}  // namespace vp
