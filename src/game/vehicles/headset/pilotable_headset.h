#pragma once

#include "engine/scene/component.h"

namespace vp {

/// The flying headset that the player can sit in.
// TODO(vehicles): boarding and flight.
class PilotableHeadset final : public Component {
 public:
  /// What enemies and characters aim at while the player is inside.
  Ref<Transform> forwardTransform;

  bool IsPlayerInside() const { return playerInside; }
  bool IsHeadsetOn() const { return isHeadsetOn; }

 private:
  VP_DESCRIBED(PilotableHeadset);

  bool playerInside = false;
  bool isHeadsetOn = false;
};

}  // namespace vp
