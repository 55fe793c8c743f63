#pragma once

#include "engine/scene/component.h"

namespace vp {

/// A newer sculpture enemy's vulnerable point, a part that the mech's weapons and thrown objects hurt. The headset's crosshair takes it for a target.
// TODO(sculptures): report hits to the enemy and drop objects when destroyed.
class VPVulnerableSculpture : public Component {
 private:
  VP_DESCRIBED(VPVulnerableSculpture);
};

}  // namespace vp
