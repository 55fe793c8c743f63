#include "game/enemies/bosses/generator/base_object_spawner.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(BaseObjectSpawner, Component) {}

}  // namespace vp
