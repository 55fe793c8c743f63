#pragma once

#include "game/npc/body/vp_npc.h"

namespace vp {

/// The mech seen from outside, walked by its onboard AI. It is a character only for its identity,
/// its voice and its gaze.
class RoroNpc final : public VPNpc {
 private:
  VP_DESCRIBED(RoroNpc);
};

}  // namespace vp
