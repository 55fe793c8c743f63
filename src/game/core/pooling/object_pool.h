#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/scene_object.h"
#include "game/core/collections/collection_helpers.h"

namespace vp::Vennport::ObjectPooling {

class IPooledObject {
 public:
  virtual ~IPooledObject() = default;
  /// The child goes back to its own pool together with this one, and before it.
  virtual void AddChild(std::shared_ptr<IPooledObject> child) = 0;
  virtual void ReturnToPool() = 0;
};

class ObjectPoolItemBase : public IPooledObject {
 public:
  void AddChild(std::shared_ptr<IPooledObject> child) override {
    _children.push_back(std::move(child));
  }
  virtual Ref<Component> GetBaseValue() const = 0;
  void ReturnToPool() override {
    for (const auto& child : std::exchange(_children, {})) child->ReturnToPool();
  }

 private:
  std::vector<std::shared_ptr<IPooledObject>> _children;
};

template <class T>
class ObjectPoolItem;

/// Reuses copies of one template. `T` is a component class. The pool grows without limit and resets
/// nothing. Copies of a pool share its contents.
template <class T>
class ObjectPool {
 public:
  /// No pool yet: every operation throws, as after `DestroyPool`.
  ObjectPool() = default;
  /// Deactivates the template's object and parks `initialSize` copies under `poolParent`.
  ObjectPool(Ref<T> original, Ref<Transform> poolParent, int initialSize)
      : _template(original), _poolParent(poolParent), lists(std::make_shared<Lists>()) {
    _template->GetSceneObject()->SetActive(false);
    for (int i = 0; i < initialSize; ++i) lists->_idlePool.push_back(GetNewItem());
  }

  /// The copy that was parked longest, or a new one: active, and still under the pool's parent.
  Ref<T> GetInstance() {
    std::vector<Ref<T>>& idle = GetLists()._idlePool;
    if (idle.empty()) idle.push_back(GetNewItem());
    const Ref<T> item = idle.front();
    idle.erase(idle.begin());
    lists->_activeItems.push_back(item);
    item->GetSceneObject()->SetActive(true);
    return item;
  }

  std::shared_ptr<ObjectPoolItem<T>> GetPoolInstance() {
    return std::make_shared<ObjectPoolItem<T>>(GetInstance(), *this);
  }

  std::vector<std::shared_ptr<ObjectPoolItem<T>>> GetInstances(int count) {
    std::vector<std::shared_ptr<ObjectPoolItem<T>>> items;
    for (int i = 0; i < count; ++i) items.push_back(GetPoolInstance());
    return items;
  }

  /// An inactive copy that the pool does not list.
  Ref<T> GetNewItem() const { return Instantiate(_template, _poolParent); }
  /// The live list, which taking and returning change.
  const std::vector<Ref<T>>& GetActiveItems() const { return GetLists()._activeItems; }

  /// Parks it, whether or not it was out. Returning it twice parks it twice.
  void Return(Ref<T> item) {
    item->GetSceneObject()->SetActive(false);
    item->GetTransform()->SetParent(_poolParent);
    GetLists()._idlePool.push_back(item);
    ExtensionMethods::SafeRemove(lists->_activeItems, item);
  }

  void ClearAllActive() {
    for (const Ref<T> item : std::vector(GetActiveItems())) Return(item);
  }

  /// Destroys the objects of all copies, those that are out too.
  void DestroyPool() {
    ClearAllActive();
    for (const Ref<T> item : lists->_idlePool) {
      if (item) Destroy(item->GetSceneObject());
    }
    *lists = {.isDestroyed = true};
  }

 private:
  struct Lists {
    std::vector<Ref<T>> _idlePool;
    std::vector<Ref<T>> _activeItems;
    bool isDestroyed = false;
  };

  Lists& GetLists() const {
    if (!lists || lists->isDestroyed)
      Fail("The object pool was never built, or has been destroyed");
    return *lists;
  }

  Ref<T> _template;
  Ref<Transform> _poolParent;
  std::shared_ptr<Lists> lists;
};

/// An object that was handed out, with its way back.
template <class T>
class ObjectPoolItem final : public ObjectPoolItemBase {
 public:
  ObjectPool<T> Pool;

  ObjectPoolItem(Ref<T> value, ObjectPool<T> pool) : Pool(std::move(pool)), _value(value) {}

  Ref<T> GetValue() const { return _value; }
  Ref<Component> GetBaseValue() const override { return _value; }
  void ReturnToPool() override {
    ObjectPoolItemBase::ReturnToPool();
    Pool.Return(_value);
  }

 private:
  Ref<T> _value;
};

}  // namespace vp::Vennport::ObjectPooling
