#pragma once

#include "engine/scene/object.h"

namespace vp {

class BaseCollectionBase;
template <class T>
class BaseCollection;
class SpawnObjectProvider;
class SpawnObjectTemplatePool;

/// What the spawners and randomised elements of one generated area see of its shared set-up.
class IGeneratorInfo {
 public:
  virtual Ref<SpawnObjectProvider> GetObjectProvider() const = 0;
  virtual int GetMaxSpawnerDepth() const = 0;
  virtual Ref<SpawnObjectTemplatePool> GetPool() const = 0;
  /// Takes the other's provider when this has none, and always its depth.
  virtual void CopyInfoFrom(const IGeneratorInfo& info) = 0;

  /// The first shared collection of values of type T; null when there is none.
  template <class T>
  Ref<BaseCollection<T>> GetCollection() const {
    return FindCollection(&IsCollectionOf<T>).template As<BaseCollection<T>>();
  }
  template <class T>
  bool TryGetCollection(Ref<BaseCollection<T>>& collection) const {
    collection = GetCollection<T>();
    return static_cast<bool>(collection);
  }

 protected:
  ~IGeneratorInfo() = default;

  using CollectionTest = bool (*)(const BaseCollectionBase& collection);
  /// The first shared collection that passes the test.
  virtual Ref<BaseCollectionBase> FindCollection(CollectionTest test) const = 0;

 private:
  template <class T>
  static bool IsCollectionOf(const BaseCollectionBase& collection) {
    return dynamic_cast<const BaseCollection<T>*>(&collection) != nullptr;
  }
};

}  // namespace vp
