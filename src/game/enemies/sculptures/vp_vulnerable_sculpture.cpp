/*
 * Describes the component to the engine, with no fields listed.
 */
#include "game/enemies/sculptures/vp_vulnerable_sculpture.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(VPVulnerableSculpture, Component) {}

}  // namespace vp
