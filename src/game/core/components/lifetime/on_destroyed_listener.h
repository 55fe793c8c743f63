#pragma once

#include <memory>
#include <vector>

#include "engine/scene/scene_object.h"

namespace vp {

/// Calls back once when the scene object of a watched component is destroyed.
class OnDestroyedListener final : public Component {
 public:
  template <class T>
  using Callback = void (*)(Ref<T> component);

  /// Ignores an absent component. The object must have been active for the call to come.
  template <class T>
  static void Subscribe(Ref<T> component, Callback<T> onDestroyed) {
    if (!component) return;
    component->template FindOrAddComponent<OnDestroyedListener>()->AddSub(component, onDestroyed);
  }

  /// Lists each callback once. Of several components of one type, the first stays the watched one.
  template <class T>
  void AddSub(Ref<T> component, Callback<T> onDestroyed) {
    for (const auto& held : _referenceHolders) {
      if (auto* holder = dynamic_cast<TypedReferenceHolder<T>*>(held.get())) {
        std::erase(holder->_onDestroyed, onDestroyed);
        holder->_onDestroyed.push_back(onDestroyed);
        return;
      }
    }
    _referenceHolders.push_back(std::make_unique<TypedReferenceHolder<T>>(component, onDestroyed));
  }

 private:
  VP_DESCRIBED(OnDestroyedListener);

  struct OnDestroyedReferenceHolder {
    virtual ~OnDestroyedReferenceHolder() = default;
    virtual void OnDestroyed() = 0;
  };

  template <class T>
  struct TypedReferenceHolder final : OnDestroyedReferenceHolder {
    TypedReferenceHolder(Ref<T> component, Callback<T> callback)
        : _reference(component), _onDestroyed{callback} {}

    void OnDestroyed() override {
      for (Callback<T> callback : std::exchange(_onDestroyed, {})) callback(_reference);
    }

    Ref<T> _reference;
    std::vector<Callback<T>> _onDestroyed;
  };

  void WhenDestroyed() override;

  std::vector<std::unique_ptr<OnDestroyedReferenceHolder>> _referenceHolders;  // one for each type
};

}  // namespace vp
