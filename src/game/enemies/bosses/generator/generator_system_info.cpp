#include "game/enemies/bosses/generator/generator_system_info.h"

#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/generator/base_collection.h"
#include "game/enemies/bosses/generator/spawn_object_provider.h"
#include "game/enemies/bosses/generator/spawn_object_template.h"

namespace vp {

VP_DESCRIBE(GeneratorSystemInfo, Component) {
  VP_FIELDS(_templatePool, _maxSpawnerDepth, _rootObjectProvider, _collections);
  VP_OPERATIONS(Init);
}

void GeneratorSystemInfo::Init() {
  if (_templatePool) return;
  _templatePool =
      ZoExtensions::EmptyChild(*GetSceneObject(), "Pool")->AddComponent<SpawnObjectTemplatePool>();
  _templatePool->Init();
}

void GeneratorSystemInfo::CopyInfoFrom(const IGeneratorInfo& info) {
  if (!_rootObjectProvider) _rootObjectProvider = info.GetObjectProvider();
  _maxSpawnerDepth = info.GetMaxSpawnerDepth();
}

Ref<BaseCollectionBase> GeneratorSystemInfo::FindCollection(CollectionTest test) const {
  for (const Ref<BaseCollectionBase>& collection : _collections) {
    if (collection && test(*collection)) return collection;
  }
  return nullptr;
}

}  // namespace vp
