/*
 * Registers the segment's settings as fields and adds no behaviour, so spawning runs the base
 * routine, which places nothing.
 */
#include "game/vehicles/autowalk/segments/junk_path_autowalk_segment.h"

#include "engine/scene/prelude.h"
#include "game/enemies/bosses/generator/spawn_object_provider.h"
#include "game/vehicles/autowalk/base_autowalk_path.h"

namespace vp {

VP_DESCRIBE(JunkPathAutowalkSegment, BaseAutowalkSegment) {
  VP_FIELDS(_path, _spawnDelay, _maxSpawns, _spawnOffset, _objectProvider);
}

}  // namespace vp
