/*
 * Maps each key to a list of objects in the order in which they registered, held by one manager
 * component that is created on demand. An object enters its list when it is enabled, and look-ups
 * walk the list from the front, skipping entries whose object is gone.
 */
#include "game/core/scene/base_keyed_object.h"

#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/core/collections/collection_helpers.h"

namespace vp {

VP_DESCRIBE(BaseKeyedObject, Component) {}

VP_DESCRIBE(BaseKeyedObjectManager, Component) {}

void BaseKeyedObject::WhenEnabled() {
  const Ref<IKeyed> keyed = FindComponent<IKeyed>();
  if (!keyed) Fail("Add a component that has a key to this object");
  // The key is read only here, so a later change to it takes effect at the next enabling.
  _key = keyed->GetKey();
  BaseKeyedObjectManager::RegisterKeyedObject(_key, *this);
}

Ref<BaseKeyedObjectManager> BaseKeyedObjectManager::GetInstance() {
  if (!_instance) {
    const Ref<SceneObject> holder = SceneObject::Create("BaseKeyedObjectManager");
    _instance = holder->AddComponent<BaseKeyedObjectManager>();
    _instance->Initialize();
    Scenes::KeepAcrossLoads(*holder);
  }
  return _instance;
}

void BaseKeyedObjectManager::RegisterKeyedObject(const std::string& key, BaseKeyedObject& obj) {
  GetInstance()->_keyedObjDictionary[key].emplace_back(obj);
}

void BaseKeyedObjectManager::DeresiterKeyedObject(const std::string& key,
                                                  Ref<BaseKeyedObject> obj) {
  auto& dictionary = GetInstance()->_keyedObjDictionary;
  const auto found = dictionary.find(key);
  if (found == dictionary.end()) return;
  ExtensionMethods::SafeRemove(found->second, obj);
  // Dropping an emptied list keeps unused keys from piling up in the map.
  if (found->second.empty()) dictionary.erase(found);
}

Ref<SceneObject> BaseKeyedObjectManager::GetKeyedObject(const std::string& key) {
  for (const Ref<BaseKeyedObject> entry : GetEntries(key)) {
    if (entry) return entry->GetSceneObject();
  }
  return nullptr;
}

// The span views the stored list: registering or removing under the same key during a walk can
// invalidate it.
std::span<const Ref<BaseKeyedObject>> BaseKeyedObjectManager::GetEntries(const std::string& key) {
  const auto& dictionary = GetInstance()->_keyedObjDictionary;
  const auto found = dictionary.find(key);
  if (found == dictionary.end()) return {};
  return found->second;
}

}  // namespace vp
