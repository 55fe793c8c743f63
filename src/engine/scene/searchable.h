#pragma once

#include <vector>

#include "engine/base/function_ref.h"
#include "engine/scene/object.h"

namespace vp {

class Component;
class SceneObject;

/// Whether a search also looks at inactive objects. The object that it starts from always counts,
/// and so do disabled components.
enum class Search { ActiveOnly, IncludeInactive };

namespace detail {

enum class Reach { Self, Children, Parents, Scenes };

/// Calls `visit` on the components within reach, depth first, until it answers true.
void VisitComponents(const SceneObject* origin, Reach reach, Search search,
                     FunctionRef<bool(Component&)> visit);
void AttachComponent(SceneObject& object, Component& component);

template <class T>
Ref<T> FindFirst(const SceneObject* origin, Reach reach, Search search) {
  T* found = nullptr;
  VisitComponents(origin, reach, search, [&](auto& c) { return (found = dynamic_cast<T*>(&c)); });
  return found;
}

template <class T>
void FillAll(std::vector<Ref<T>>& found, const SceneObject* origin, Reach reach, Search search) {
  found.clear();
  VisitComponents(origin, reach, search, [&](auto& component) {
    if (T* match = dynamic_cast<T*>(&component)) found.emplace_back(match);
    return false;
  });
}

template <class T>
std::vector<Ref<T>> FindAll(const SceneObject* origin, Reach reach, Search search) {
  std::vector<Ref<T>> found;
  FillAll(found, origin, reach, search);
  return found;
}

}  // namespace detail

/// The look-ups that a scene object and each of its components offer alike. `T` is a component
/// class or an interface. Searches of children and parents begin with the object itself.
template <class Self>
class Searchable {
 public:
  template <class T>
  Ref<T> FindComponent() const {
    return detail::FindFirst<T>(Origin(), detail::Reach::Self, Search::ActiveOnly);
  }
  template <class T>
  std::vector<Ref<T>> FindComponents() const {
    return detail::FindAll<T>(Origin(), detail::Reach::Self, Search::ActiveOnly);
  }
  template <class T>
  Ref<T> FindInChildren(Search search = Search::ActiveOnly) const {
    return detail::FindFirst<T>(Origin(), detail::Reach::Children, search);
  }
  template <class T>
  std::vector<Ref<T>> FindAllInChildren(Search search = Search::ActiveOnly) const {
    return detail::FindAll<T>(Origin(), detail::Reach::Children, search);
  }
  /// The same matches into `found`, which is emptied first and keeps its room: for searches that
  /// run every frame.
  template <class T>
  void FindAllInChildren(std::vector<Ref<T>>& found, Search search = Search::ActiveOnly) const {
    detail::FillAll(found, Origin(), detail::Reach::Children, search);
  }
  template <class T>
  Ref<T> FindInParents(Search search = Search::ActiveOnly) const {
    return detail::FindFirst<T>(Origin(), detail::Reach::Parents, search);
  }
  template <class T>
  std::vector<Ref<T>> FindAllInParents(Search search = Search::ActiveOnly) const {
    return detail::FindAll<T>(Origin(), detail::Reach::Parents, search);
  }

  /// On an active object, the component wakes and is enabled before this returns.
  template <class T>
  Ref<T> AddComponent() {
    SceneObject& object = *Origin();
    const Ref<T> component = Create<T>();
    detail::AttachComponent(object, *component);
    return component;
  }
  template <class T>
  Ref<T> FindOrAddComponent() {
    const Ref<T> found = FindComponent<T>();
    return found ? found : AddComponent<T>();
  }

 private:
  SceneObject* Origin() const { return &static_cast<const Self*>(this)->GetSearchOrigin(); }
};

/// The first match in all loaded scenes, in load order.
template <class T>
Ref<T> FindInScenes(Search search = Search::ActiveOnly) {
  return detail::FindFirst<T>(nullptr, detail::Reach::Scenes, search);
}

template <class T>
std::vector<Ref<T>> FindAllInScenes(Search search = Search::ActiveOnly) {
  return detail::FindAll<T>(nullptr, detail::Reach::Scenes, search);
}

}  // namespace vp
