#pragma once

#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

/// Lets a scene event seat a character in the pilotable headset.
class HeadsetScanRoommate final : public Component {
 public:
  /// The co-pilot takes over the character's identity.
  void AddToHeadset();

 private:
  VP_DESCRIBED(HeadsetScanRoommate);

  PilotableHeadset::HeadsetPassengers passengerName{};
};

}  // namespace vp
