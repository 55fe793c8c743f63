#pragma once

#include "game/core/scene/component_helpers.h"

namespace vp {

/// A moment that spawns objects.
class IObjectSpawner {
 public:
  using Callback = std::function<void(SceneObject&)>;

  virtual ~IObjectSpawner() = default;
  /// The subscription lapses with its owner.
  virtual ListenerToken SubscribeToOnSpawned(const ListenerOwner& owner, Callback callback) = 0;
  virtual void UnsubscribeToOnSpawned(ListenerToken subscription) = 0;
};

/// While enabled, is handed the `T` of each object that a spawner makes. Each derived class lists
/// `_iObjectSpawner` in its description.
template <class T>
class BaseOnSpawnedObjectHandler : public Component {
 public:
  virtual void OnSpawned(T& component) = 0;
  /// Ignores an object without a `T`.
  void OnSpawnedObject(SceneObject& spawned) {
    if (const Ref<T> component = spawned.FindComponent<T>()) OnSpawned(*component);
  }

 protected:
  void WhenEnabled() override {
    _spawner = _iObjectSpawner.template As<IObjectSpawner>();
    if (!_spawner) _spawner = ZoExtensions::GetComponentInParentOrSelf<IObjectSpawner>(*this, 1);
    if (!_spawner) return;
    subscription = _spawner->SubscribeToOnSpawned(
        *this, [this](SceneObject& spawned) { OnSpawnedObject(spawned); });
  }
  void WhenDisabled() override {
    if (_spawner) _spawner->UnsubscribeToOnSpawned(subscription);
  }

  /// When unset, the spawner on its own object or on the parent.
  Ref<Component> _iObjectSpawner;

 private:
  Ref<IObjectSpawner> _spawner;
  ListenerToken subscription{};
};

}  // namespace vp
