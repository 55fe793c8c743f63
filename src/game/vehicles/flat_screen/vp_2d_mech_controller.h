#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Drives the mech in the flat-screen mode. Doors take its object for the mech.
// TODO(vehicles): walk and turn the mech from the flat-screen input.
class VP2DMechController final : public Component {
 private:
  VP_DESCRIBED(VP2DMechController);
};

}  // namespace vp
