#pragma once

#include <string>
#include <string_view>

#include "engine/scene/scene_object.h"

namespace vp::ZoExtensions {

/// Touches the object only when its own flag differs.
void SetActiveGentle(SceneObject& obj, bool active);
/// Both ignore an absent object.
void SetLayerRecursively(Ref<SceneObject> obj, int newLayer);
void SetStaticRecursively(Ref<SceneObject> obj, bool isStatic);

/// Reads the collision matrix once per layer and run: later changes to it are not seen.
LayerMask GetCollisionMaskForLayer(int layerIndex);
LayerMask GetCollisionMask(const SceneObject& obj);
/// The layer is taken modulo 32.
constexpr bool Contains(LayerMask mask, int layer) {
  return mask.Contains(layer & (Layers::kCount - 1));
}

/// A transform is not in its own chain.
bool DoesParentChainContain(const Transform& child, Ref<Transform> queryParent);
/// With 0 levels, only `t` itself is tested.
bool HasTagOnParent(const Transform& t, std::string_view tag, int maxLevelsToTraverse);
/// The first descendant whose name contains the term, all of a node's children before anything
/// below them. A depth of 1 tests only the children.
Ref<Transform> FindChildWithSearchTerm(const Transform& parent, std::string_view searchTerm,
                                       bool caseSensitive = true, int depth = 1);
Ref<SceneObject> FindChildWithSearchTerm(const SceneObject& parent, std::string_view searchTerm,
                                         bool caseSensitive = true, int depth = 1);
/// The first descendant, active or not, named exactly `name`: each child's whole subtree before
/// the next child. The parent itself is not tested.
Ref<SceneObject> FindDescendantNamedDepthFirst(const SceneObject& parent, std::string_view name);

/// "A/B/C/".
std::string GetFullHierarchyAsString(const SceneObject& obj);
std::string GetFullHierarchyAsString(const Component& obj);
std::string GetHierarchyAsString(const SceneObject& obj, int maxParentLevels);
std::string GetHierarchyAsString(const Component& obj, int maxParentLevels);
/// "null" for an absent object.
std::string GetNameSafe(Ref<Object> obj);
/// Null for an absent object.
const ClassInfo* GetTypeSafe(Ref<Object> obj);

/// "{None}" for no objects.
template <class Range>
std::string ConcatenateNames(const Range& objs) {
  if (objs.empty()) return "{None}";
  std::string names;
  std::string_view separator;
  for (const auto& obj : objs) {
    names.append(separator).append(GetNameSafe(obj));
    separator = ", ";
  }
  return names;
}

/// True for a template, and also for the first top-level object of a loaded scene.
bool IsPrefab(const SceneObject& obj);
bool IsPrefab(const Component& obj);

/// A new object at the parent's pose and scale.
Ref<SceneObject> EmptyChild(Transform& parent, std::string name = "EmptyChild");
Ref<SceneObject> EmptyChild(SceneObject& parent, std::string name = "EmptyChild");
/// A copy of `other` whose local values now count relative to `obj`. An empty name keeps the old.
Ref<SceneObject> CopiedChild(SceneObject& obj, SceneObject& other, std::string name = {});
/// Destroys them before it returns.
void DestroyChildren(Transform& obj);
void DestroyChildren(SceneObject& obj);

/// `parent` is a transform or a scene object.
template <class T, class Parent>
Ref<T> CreateEmptyScriptObject(Parent& parent, std::string name) {
  return EmptyChild(parent, std::move(name))->template AddComponent<T>();
}

}  // namespace vp::ZoExtensions

namespace vp::ExtensionMethods {

/// A new child at the parent's position that keeps the world's axes.
Ref<Transform> GetNewChild(Transform& parent, std::string name);

}  // namespace vp::ExtensionMethods
