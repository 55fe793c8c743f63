#pragma once

#include "engine/scene/component.h"

namespace vp {

/// The base of a component `T` of which only one may exist. A second one destroys itself, silently.
template <class T>
class SingletonKestrel : public Component {
 public:
  /// Never cleared: it tests false once destroyed, and the next to wake takes its place.
  static inline Ref<T> Instance;

  static bool IsSingletonSet() { return static_cast<bool>(Instance); }

  /// Calls back with the instance (or without arguments): now if there is one, else once when the
  /// next wakes, unless `owner` is gone by then. A method waits only once however often it asks.
  template <class Owner, class Callback>
  static bool IsSingletonSet(Owner&& owner, Callback onSingletonSet) {
    constexpr bool kIsMethod = std::is_member_function_pointer_v<Callback>;
    if (Instance) {
      if constexpr (kIsMethod) {
        CallWithInstance(onSingletonSet, owner);
      } else {
        CallWithInstance(onSingletonSet);
      }
      return true;
    }
    if constexpr (kIsMethod) _onSingletonSet.Remove(owner, onSingletonSet);
    _onSingletonSet.Add(owner, std::move(onSingletonSet));
    return false;
  }

 protected:
  /// Runs on the component that has just become `Instance`, before the waiting callbacks.
  virtual void OnSetSingleton() = 0;

  void WhenWoken() override {
    if (Instance) {
      Destroy(this);
      return;
    }
    Instance = static_cast<T*>(this);
    OnSetSingleton();
    if (!Instance) return;
    _onSingletonSet.Raise(*Instance);
    _onSingletonSet.Clear();
  }

 private:
  template <class Callback, class... Self>
  static void CallWithInstance(Callback& callback, Self&... self) {
    if constexpr (std::is_invocable_v<Callback&, Self&..., T&>) {
      std::invoke(callback, self..., *Instance);
    } else {
      std::invoke(callback, self...);
    }
  }

  static inline Event<T&> _onSingletonSet;
};

}  // namespace vp
