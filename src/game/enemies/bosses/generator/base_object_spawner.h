#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Places copies of spawn templates in its own area, and runs the spawners inside them one level
/// deeper. Autowalk segments and the endless grid run one per segment.
// TODO(bosses): its kinds, template sources, delays and ground snap, and the spawn pass DoSpawn and
// UnSpawn.
class BaseObjectSpawner : public Component {
 private:
  VP_DESCRIBED(BaseObjectSpawner);
};

}  // namespace vp
