#pragma once

#include <optional>

#include "game/core/pooling/multi_object_pool.h"

namespace vp::Vennport::ObjectPooling {

/// A pool that parks its copies under its own object. Everything throws before `Init`.
template <class T>
class MultiObjectPoolComponent : public Component {
 public:
  /// A second call starts a new pool, and leaves what the old one parked in the scene.
  void Init() { _objectPool.emplace(GetTransform()); }

  Ref<T> GetInstance(Ref<T> original) { return GetPool().GetInstance(original); }
  typename MultiObjectPool<T>::Item GetInstanceItem(Ref<T> original) {
    return GetPool().GetInstanceItem(original);
  }
  void Return(Ref<T> instance) { GetPool().Return(instance); }
  void ClearPool() { GetPool().ClearPool(); }

 private:
  MultiObjectPool<T>& GetPool() {
    if (!_objectPool) Fail("{} is used before its Init", GetLabel());
    return *_objectPool;
  }

  std::optional<MultiObjectPool<T>> _objectPool;
};

}  // namespace vp::Vennport::ObjectPooling
