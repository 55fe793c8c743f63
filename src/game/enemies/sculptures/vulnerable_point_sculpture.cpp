/*
 * Gives the engine the component's description, which has no fields.
 */
#include "game/enemies/sculptures/vulnerable_point_sculpture.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(VulnerablePointSculpture, Component) {}

}  // namespace vp
