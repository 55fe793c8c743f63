#include "game/enemies/bosses/generator/generator_system_info.h"

#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/generator/spawn_object_provider.h"
#include "game/enemies/bosses/generator/spawn_object_template.h"

namespace vp {

VP_DESCRIBE(GeneratorSystemInfo, Component) {
  VP_FIELDS(_templatePool, _maxSpawnerDepth, _rootObjectProvider);
  VP_OPERATIONS(Init);
}

void GeneratorSystemInfo::Init() {
  if (!_templatePool) {
    _templatePool = ZoExtensions::EmptyChild(*GetSceneObject(), "Pool")
                        ->AddComponent<SpawnObjectTemplatePool>();
  }
  _templatePool->Init();
}

}  // namespace vp
