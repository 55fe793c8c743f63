#pragma once

#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"

namespace vp {

/// Of all that hold a control, only the first moves it and feels it. Empty when none does, which
/// can be so even in a hold hook: an earlier listener may have dropped the object.
inline Ref<IGrabber> GetDrivingGrabber(const VPObject& control) {
  return control.grabbers.empty() ? nullptr : control.grabbers.front();
}

}  // namespace vp
