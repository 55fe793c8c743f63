/*
 * Registers RoroNpc as a VPNpc without fields of its own.
 */
#include "game/characters/roro/roro_npc.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(RoroNpc, VPNpc) {}

}  // namespace vp
