/*
 * Holds what a generated area's spawners share, and builds the missing pieces as child objects.
 * Init is the path in play and makes just the pool, while DebugSetup also finds or creates the
 * collections and the provider. Its helpers look for an existing component before adding one, so
 * set-up reuses what is already in the scene.
 */
#include "game/enemies/bosses/generator/generator_system_info.h"

#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/generator/base_collection.h"
#include "game/enemies/bosses/generator/spawn_object_provider.h"
#include "game/enemies/bosses/generator/spawn_object_template.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(GeneratorSystemInfo, Component) {
  VP_FIELDS(_templatePool, _maxSpawnerDepth, _rootObjectProvider, _collections);
  VP_OPERATIONS(Init, DebugSetup);
}

namespace {

// Maps an element type to the concrete class to add, because BaseCollection itself is abstract. A
// type without a specialisation does not compile.
template <class T>
struct CollectionKind;
template <>
struct CollectionKind<Color> {
  using Type = ColorCollection;
};
template <>
struct CollectionKind<Ref<Material>> {
  using Type = MaterialCollection;
};

template <class T>
constexpr std::string_view kChildName = "";
template <>
constexpr std::string_view kChildName<SpawnObjectTemplatePool> = "SpawnObjectTemplatePool";
template <>
constexpr std::string_view kChildName<SpawnObjectProvider> = "SpawnObjectProvider";
template <>
constexpr std::string_view kChildName<ColorCollection> = "ColorCollection";
template <>
constexpr std::string_view kChildName<MaterialCollection> = "MaterialCollection";

}  // namespace

template <class T>
Ref<T> GeneratorSystemInfo::CheckForChildOrAddAsChild() {
  const Ref<Transform> self = GetTransform();
  for (int i = 0; i < self->GetChildCount(); ++i) {
    for (const Ref<Component>& component : self->GetChild(i)->GetSceneObject()->GetComponents()) {
      if (const Ref<T> found = component.As<T>()) return found;
    }
  }
  return ZoExtensions::EmptyChild(*self, std::string(kChildName<T>))->template AddComponent<T>();
}

// Tries the registered list first, then the objects beneath this one, and creates a collection
// last. The middle search matters because DebugSetup moves collections below "Collections", where
// a look at immediate children would miss them.
template <class T>
Ref<BaseCollection<T>> GeneratorSystemInfo::FindOrMakeCollection() {
  Ref<BaseCollection<T>> collection;
  if (TryGetCollection<T>(collection)) return collection;
  collection = GetSceneObject()->FindInChildren<BaseCollection<T>>();
  if (collection) return collection;
  return CheckForChildOrAddAsChild<typename CollectionKind<T>::Type>();
}

void GeneratorSystemInfo::DebugSetup() {
  // An existing VPTimeInfo instance is taken to mean that the game is running.
  if (VPTimeInfo::I) {
    Log::Error("Don't Use this Debug method in play mode or release!");
    return;
  }
  if (!_templatePool) _templatePool = CheckForChildOrAddAsChild<SpawnObjectTemplatePool>();
  Ref<Transform> collections;
  const Ref<Transform> self = GetTransform();
  for (int i = 0; i < self->GetChildCount() && !collections; ++i) {
    if (self->GetChild(i)->GetSceneObject()->GetName() == "Collections") {
      collections = self->GetChild(i);
    }
  }
  if (!collections) collections = ZoExtensions::EmptyChild(*self, "Collections")->GetTransform();
  const Ref<BaseCollection<Ref<Material>>> materials = FindOrMakeCollection<Ref<Material>>();
  const Ref<BaseCollection<Color>> colours = FindOrMakeCollection<Color>();
  materials->GetTransform()->SetParent(collections);
  colours->GetTransform()->SetParent(collections);
  // Replaces the whole list, so other entries registered earlier are dropped.
  _collections = {materials, colours};
  if (!_rootObjectProvider) _rootObjectProvider = CheckForChildOrAddAsChild<SpawnObjectProvider>();
  // Unlike the steps above, this does not look for an existing child: each call adds another
  // template.
  ZoExtensions::EmptyChild(*_rootObjectProvider->GetTransform(), "SpawnObjectTemplate")
      ->AddComponent<SpawnObjectTemplate>();
  _rootObjectProvider->DebugRefresh();
}

void GeneratorSystemInfo::Init() {
  // An assigned pool ends the method here, whether it came from the scene or from an earlier call.
  if (_templatePool) return;
  _templatePool =
      ZoExtensions::EmptyChild(*GetSceneObject(), "Pool")->AddComponent<SpawnObjectTemplatePool>();
  _templatePool->Init();
}

void GeneratorSystemInfo::CopyInfoFrom(const IGeneratorInfo& info) {
  // The provider is taken just to fill a gap, but the depth is overwritten every time. The pool
  // and the collections stay this info's own.
  if (!_rootObjectProvider) _rootObjectProvider = info.GetObjectProvider();
  _maxSpawnerDepth = info.GetMaxSpawnerDepth();
}

Ref<BaseCollectionBase> GeneratorSystemInfo::FindCollection(CollectionTest test) const {
  // The first match wins, so list order decides between two collections that both pass the test.
  // Null entries are skipped.
  for (const Ref<BaseCollectionBase>& collection : _collections) {
    if (collection && test(*collection)) return collection;
  }
  return nullptr;
}

}  // namespace vp
