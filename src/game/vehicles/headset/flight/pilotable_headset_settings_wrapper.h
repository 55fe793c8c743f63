#pragma once

#include "engine/scene/object.h"

namespace vp {

/// Factors on the flight of the pilotable headset, for a level or a region of it. The flight reads
/// `forwardSpeed`, `decelerationMod` and `canBoost`; the rotation factors are carried along unread.
struct PilotableHeadsetSettingsWrapper {
  float forwardSpeed = 1.0f;
  float forwardRotationSpeed = 1.0f;
  float upRotationSpeed = 1.0f;
  float rightRotationSpeed = 1.0f;
  float decelerationMod = 1.0f;
  bool canBoost = true;

  VP_DESCRIBED(PilotableHeadsetSettingsWrapper);
};

}  // namespace vp
