/*
 * Describes the component to the engine without any fields.
 */
#include "game/enemies/sculptures/sculpture_rotation.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(SculptureRotation, Component) {}

}  // namespace vp
