#include "game/characters/razoze/razoze.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(Razoze, VPObjectBehavior) {}

}  // namespace vp
