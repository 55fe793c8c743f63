#pragma once

#include "game/npc/body/vp_npc.h"

namespace vp {

/// The character Vuzi.
// TODO(characters): his own way of waking, walking a path and merging.
class VPBushNPC final : public VPNpc {
 private:
  VP_DESCRIBED(VPBushNPC);
};

}  // namespace vp
