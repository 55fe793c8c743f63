#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

/// The companion creature.
// TODO(characters): follow the player, talk, and react to being grabbed.
class Razoze final : public VPObjectBehavior {
 private:
  VP_DESCRIBED(Razoze);
};

}  // namespace vp
