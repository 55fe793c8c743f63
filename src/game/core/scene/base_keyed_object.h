#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace vp {

class IKeyed {
 public:
  virtual ~IKeyed() = default;
  virtual std::string GetKey() const = 0;
};

/// Registers its object, each time it is enabled, under the key of the `IKeyed` beside it.
class BaseKeyedObject : public Component {
 public:
  /// The key under which it last registered.
  const std::string& GetKey() const { return _key; }

 protected:
  void WhenEnabled() override;

 private:
  VP_DESCRIBED(BaseKeyedObject);

  std::string _key;
};

/// Finds scene objects by key. Several may share one, and the first to register wins. An entry
/// stays until it is deregistered; look-ups pass over those that were destroyed.
class BaseKeyedObjectManager final : public Component {
 public:
  /// Made on first use, and kept across scene loads.
  static Ref<BaseKeyedObjectManager> GetInstance();

  /// Does not look for duplicates.
  static void RegisterKeyedObject(const std::string& key, BaseKeyedObject& obj);
  /// Removes its first entry under the key.
  static void DeresiterKeyedObject(const std::string& key, Ref<BaseKeyedObject> obj);

  static Ref<SceneObject> GetKeyedObject(const std::string& key);
  /// The first `T` on any of the key's objects.
  template <class T>
  static Ref<T> GetKeyedObject(const std::string& key) {
    for (const Ref<BaseKeyedObject> entry : GetEntries(key)) {
      if (const Ref<T> found = entry ? entry->FindComponent<T>() : nullptr) return found;
    }
    return nullptr;
  }

  void Initialize() { _keyedObjDictionary.clear(); }

 private:
  VP_DESCRIBED(BaseKeyedObjectManager);

  static std::span<const Ref<BaseKeyedObject>> GetEntries(const std::string& key);

  static inline Ref<BaseKeyedObjectManager> _instance;

  std::map<std::string, std::vector<Ref<BaseKeyedObject>>> _keyedObjDictionary;
};

}  // namespace vp
