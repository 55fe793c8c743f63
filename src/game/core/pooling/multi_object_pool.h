#pragma once

#include <deque>
#include <map>
#include <memory>

#include "engine/scene/scene_object.h"

namespace vp::Vennport::ObjectPooling {

/// Starts a global routine that destroys one of the objects per frame.
void DestroyOnePerFrame(std::vector<Ref<Object>> objects);

/// Reuses copies of any number of templates, told apart by name. `T` is a component class. The pool
/// grows without limit and resets nothing. Copies of a pool share its contents.
template <class T>
class MultiObjectPool {
 public:
  class Item;

  /// Objects are parked under `parentObj`, and handed out there too.
  explicit MultiObjectPool(Ref<Transform> parentObj = nullptr) : _parentObj(parentObj) {}

  /// The copy that was parked longest, or a new one, active. Nothing for an absent template.
  Ref<T> GetInstanceRaw(Ref<T> original) {
    if (!original) return nullptr;
    Parked& parked = (*_allObjectPools)[original->GetName()];
    Ref<T> instance;
    if (parked.empty()) {
      instance = CreateNewInstance(original);
    } else {
      instance = parked.front();
      parked.pop_front();
    }
    Place(*instance, true);
    return instance;
  }
  Ref<T> GetInstance(Ref<T> original) { return GetInstanceRaw(original); }
  Item GetInstanceItem(Ref<T> original) { return Item(GetInstanceRaw(original), *this); }

  /// Parks it under its present name. Returning it twice parks it twice.
  void Return(Ref<T> instance) {
    (*_allObjectPools)[instance->GetName()].push_back(instance);
    Place(*instance, false);
  }

  Ref<T> CreateNewInstance(Ref<T> original) const { return Instantiate(original); }

  /// Empties the pool now, and destroys the parked components (not their objects) one per frame.
  void ClearPool() {
    if (_allObjectPools->empty()) return;
    std::vector<Ref<Object>> doomed;
    for (const auto& [name, parked] : *_allObjectPools)
      doomed.insert(doomed.end(), parked.begin(), parked.end());
    _allObjectPools->clear();
    DestroyOnePerFrame(std::move(doomed));
  }

 private:
  using Parked = std::deque<Ref<T>>;

  void Place(T& instance, bool active) const {
    const Ref<Transform> transform = instance.GetTransform();
    transform->SetParent(_parentObj);
    transform->GetSceneObject()->SetActive(active);
  }

  std::shared_ptr<std::map<std::string, Parked>> _allObjectPools =
      std::make_shared<std::map<std::string, Parked>>();
  Ref<Transform> _parentObj;
};

/// An object that was handed out, with its way back.
template <class T>
class MultiObjectPool<T>::Item {
 public:
  Item() = default;
  Item(Ref<T> instance, const MultiObjectPool& pool) : _instance(instance), _pool(pool) {}

  Ref<T> GetInstance() const { return _instance; }
  void Return() { _pool.Return(_instance); }

 private:
  Ref<T> _instance;
  MultiObjectPool _pool;
};

/// The same for whole scene objects. Its template must exist.
class MultiObjectPoolBase : private MultiObjectPool<SceneObject> {
 public:
  using MultiObjectPool::Item;

  explicit MultiObjectPoolBase(Ref<Transform> parentObj = nullptr) : MultiObjectPool(parentObj) {}

  Ref<SceneObject> GetInstanceRaw(SceneObject& original) {
    return MultiObjectPool::GetInstanceRaw(original);
  }
  Item GetInstance(SceneObject& original) { return GetInstanceItem(original); }
  using MultiObjectPool::CreateNewInstance;
  using MultiObjectPool::Return;
};

}  // namespace vp::Vennport::ObjectPooling
