/*
 * Registers the blade component, which exposes no fields or operations.
 */
#include "game/chapters/topiary/turbine_fan_blade.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(TurbineFanBlade, Component) {}

}  // namespace vp
