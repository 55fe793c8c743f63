/*
 * Describes the template's weight and weight curve to the engine, and a pool without fields.
 */
#include "game/enemies/bosses/spawn_object_template.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(SpawnObjectTemplate, Component) { VP_FIELDS(_weight, _weightCurve); }

VP_DESCRIBE(SpawnObjectTemplatePool, Component) {}

}  // namespace vp
