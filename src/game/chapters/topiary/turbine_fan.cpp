/*
 * Registers the fan component with the engine, without fields or operations.
 */
#include "game/chapters/topiary/turbine_fan.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(TurbineFan, Component) {}

}  // namespace vp
