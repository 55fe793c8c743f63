#pragma once

#include "engine/scene/component.h"

namespace vp {

/// An older sculpture's vulnerable point, a part that the mech's weapons and thrown objects hurt. The headset's crosshair takes it for a target.
// TODO(sculptures): report hits to the sculpture and drop loose pieces when hit.
class VulnerablePointSculpture : public Component {
 private:
  VP_DESCRIBED(VulnerablePointSculpture);
};

}  // namespace vp
