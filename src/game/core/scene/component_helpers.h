#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace vp::ZoExtensions {

/// `obj` is a scene object or a component.
template <class T, class Holder>
Ref<T> GetOrAddComponenet(Holder& obj) {
  return obj.template FindOrAddComponent<T>();
}

/// The nearest, on its own object or an active ancestor.
template <class T>
Ref<T> GetComponentInParentOrSelf(const Component& comp) {
  return comp.FindInParents<T>();
}

/// The nearest within that many levels, active or not.
template <class T>
Ref<T> GetComponentInParentOrSelf(const Component& comp, int maxLevelsToTraverse) {
  Ref<Transform> node = comp.GetTransform();
  for (int level = 0; node && level <= maxLevelsToTraverse; ++level, node = node->GetParent()) {
    if (const Ref<T> found = node->FindComponent<T>()) return found;
  }
  return nullptr;
}

/// At most one per child. A child is judged by its own active flag.
template <class T>
std::vector<Ref<T>> GetComponentsInImmediateChildren(const Transform& t,
                                                     bool inactiveChildren = false) {
  std::vector<Ref<T>> found;
  for (const Ref<Transform> child : t.GetChildren()) {
    if (!inactiveChildren && !child->GetSceneObject()->IsActiveSelf()) continue;
    if (const Ref<T> component = child->FindComponent<T>()) found.push_back(component);
  }
  return found;
}

/// At most one per object, depth first, leaving out every branch that begins with a `TStop`.
template <class T, class TStop>
std::vector<Ref<T>> GetComponentsInChildrenUntilType(const Transform& t,
                                                     bool includeInactive = false,
                                                     bool includeSelf = false) {
  std::vector<Ref<T>> found;
  if (const Ref<T> own = t.FindComponent<T>(); own && includeSelf) found.push_back(own);
  for (const Ref<Transform> child : t.GetChildren()) {
    if (!includeInactive && !child->GetSceneObject()->IsActiveInHierarchy()) continue;
    if (child->FindComponent<TStop>()) continue;
    const auto below = GetComponentsInChildrenUntilType<T, TStop>(*child, includeInactive, true);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

}  // namespace vp::ZoExtensions

namespace vp::ExtensionMethods {

/// Copies the described fields that their class itself declares, and none that it inherits. False,
/// copying nothing, when the classes differ.
bool CopyOwnFields(Component& from, Component& to);

/// Gives `comp` the own fields of `other` and answers it; nothing when the classes differ.
template <class T>
Ref<T> GetCopyOf(Component& comp, T& other) {
  return CopyOwnFields(other, comp) ? Ref<Component>(comp).As<T>() : nullptr;
}

/// Adds a `T` with the own fields of `toAdd`. On an active object it wakes before it gets them.
template <class T>
Ref<T> AddComponent(SceneObject& go, T& toAdd) {
  return GetCopyOf(*go.AddComponent<T>(), toAdd);
}

}  // namespace vp::ExtensionMethods

namespace vp::InterfaceExtensionMethods {

template <class T>
constexpr void RequireInterface() {
  static_assert(std::is_polymorphic_v<T> && !std::is_base_of_v<Object, T>,
                "Specified type is not an interface!");
}

/// `gObj` is a scene object or a component. Disabled components count.
template <class T, class Holder>
Ref<T> GetInterface(const Holder& gObj) {
  RequireInterface<T>();
  return gObj.template FindComponent<T>();
}

template <class T, class Holder>
std::vector<Ref<T>> GetInterfaces(const Holder& gObj) {
  RequireInterface<T>();
  return gObj.template FindComponents<T>();
}

/// Over the object and its descendants, as far as they are active in the hierarchy.
template <class T>
std::vector<Ref<T>> GetInterfacesInChildren(const SceneObject& gObj) {
  RequireInterface<T>();
  return gObj.IsActiveInHierarchy() ? gObj.FindAllInChildren<T>() : std::vector<Ref<T>>();
}

template <class T>
Ref<T> GetInterfaceInChildren(const SceneObject& gObj) {
  RequireInterface<T>();
  return gObj.IsActiveInHierarchy() ? gObj.FindInChildren<T>() : nullptr;
}

}  // namespace vp::InterfaceExtensionMethods

namespace vp::ZoUtil {

/// Replaces a component that is no `T` by the `T` on its object, or by nothing.
template <class T>
void EnforceComponentReferenceType(Ref<Component>& toAssign) {
  if (toAssign && !toAssign.As<T>())
    toAssign = toAssign->FindComponent<T>().template As<Component>();
}

}  // namespace vp::ZoUtil
