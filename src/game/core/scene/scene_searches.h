#pragma once

#include <vector>

#include "engine/content/class_info.h"
#include "engine/scene/scene.h"

/// Searches of whole scenes, in the order of their top-level objects and then depth first.
namespace vp::ZoUtil {

/// Nothing for a scene that is not loaded.
template <class T>
std::vector<Ref<T>> FindObjectsOfTypeInScene(Ref<Scene> scene, bool includeInactive) {
  std::vector<Ref<T>> found;
  if (!scene) return found;
  const Search search = includeInactive ? Search::IncludeInactive : Search::ActiveOnly;
  for (const Ref<SceneObject> top : scene->GetTopObjects()) {
    if (!includeInactive && !top->IsActiveInHierarchy()) continue;
    const std::vector<Ref<T>> below = top->FindAllInChildren<T>(search);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

/// Over all loaded scenes.
template <class T>
std::vector<Ref<T>> FindObjectsOfTypeIncludeInactive() {
  return FindAllInScenes<T>(Search::IncludeInactive);
}

template <class T>
std::vector<Ref<T>> GetAllObjectsOfType() {
  return FindObjectsOfTypeIncludeInactive<T>();
}

/// `func` takes a `T&`. It is spared the components that an earlier call destroyed.
template <class T, class Func>
void DoToAllCompononentsInScene(Scene& scene, bool includeInactive, const Func& func) {
  for (const Ref<T> component : FindObjectsOfTypeInScene<T>(scene, includeInactive)) {
    if (component) func(*component);
  }
}

/// For a class known only at run time.
inline void DoToAllCompononentsInScene(Scene& scene, const ClassInfo& type, bool includeInactive,
                                       FunctionRef<void(Component&)> func) {
  DoToAllCompononentsInScene<Component>(scene, includeInactive, [&](Component& component) {
    if (component.GetClass().IsA(type)) func(component);
  });
}

}  // namespace vp::ZoUtil
