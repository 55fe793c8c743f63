/*
 * Walks the scene tree to change, search, name, create and destroy objects. The recursive setters
 * share one walk, and the searches by term share another that takes the name test as a callback.
 * Most overloads for scene objects or components only fetch the transform or object and pass the
 * call on. The only state kept between calls is the table of collision masks, which fills as
 * layers are asked for.
 */
#include "game/core/scene/hierarchy_helpers.h"

#include <array>
#include <optional>

#include "engine/scene/scene.h"
#include "game/core/text/text_helpers.h"

namespace vp::ZoExtensions {
namespace {

/// An entry is empty until its layer is first asked for.
std::array<std::optional<LayerMask>, Layers::kCount> masksPerLayer;

// Visits an object before its descendants, inactive ones included, and recurses once per level of
// the tree.
void ForEachInTree(Ref<SceneObject> top, FunctionRef<void(SceneObject&)> visit) {
  if (!top) return;
  visit(*top);
  for (const Ref<Transform> child : top->GetTransform()->GetChildren())
    ForEachInTree(child->GetSceneObject(), visit);
}

// Tests all children of one node, then descends into them one by one, which is not a search level
// by level. With a depth of 3, a match at A/C/X is found before one at B/X if A comes before B,
// because A's branch is searched to the full depth first.
Ref<Transform> FindDescendant(const Transform& parent, int depth,
                              FunctionRef<bool(const std::string&)> nameMatches) {
  const std::vector<Ref<Transform>> children = parent.GetChildren();
  for (const Ref<Transform> child : children) {
    if (nameMatches(child->GetName())) return child;
  }
  // The children have been tested by now, so a depth of 0 or less acts like 1.
  if (depth <= 1) return nullptr;
  for (const Ref<Transform> child : children) {
    if (const Ref<Transform> found = FindDescendant(*child, depth - 1, nameMatches)) return found;
  }
  return nullptr;
}

}  // namespace

void SetActiveGentle(SceneObject& obj, bool active) {
  // The object's own flag is compared, not its state in the hierarchy: one that is switched on
  // under an inactive parent is left alone when asked to be active.
  if (obj.IsActiveSelf() != active) obj.SetActive(active);
}

void SetLayerRecursively(Ref<SceneObject> obj, int newLayer) {
  ForEachInTree(obj, [newLayer](SceneObject& node) { node.SetLayer(newLayer); });
}

void SetStaticRecursively(Ref<SceneObject> obj, bool isStatic) {
  ForEachInTree(obj, [isStatic](SceneObject& node) { node.SetStatic(isStatic); });
}

LayerMask GetCollisionMaskForLayer(int layerIndex) {
  // A layer outside the table, negative ones included, makes at() throw std::out_of_range.
  std::optional<LayerMask>& mask = masksPerLayer.at(layerIndex);
  if (!mask) mask = Layers::GetCollisionMask(layerIndex);
  return *mask;
}

LayerMask GetCollisionMask(const SceneObject& obj) {
  return GetCollisionMaskForLayer(obj.GetLayer());
}

bool DoesParentChainContain(const Transform& child, Ref<Transform> queryParent) {
  const Ref<Transform> parent = child.GetParent();
  // The test starts one level up, which keeps the transform itself out; a root or an absent query
  // gives false.
  return parent && queryParent && parent->IsChildOf(queryParent);
}

bool HasTagOnParent(const Transform& t, std::string_view tag, int maxLevelsToTraverse) {
  Ref<Transform> node = t;
  // With 1 level, the transform and its parent are tested; a negative limit tests nothing and
  // gives false.
  for (int level = 0; node && level <= maxLevelsToTraverse; ++level, node = node->GetParent()) {
    if (node->GetSceneObject()->HasTag(tag)) return true;
  }
  return false;
}

Ref<Transform> FindChildWithSearchTerm(const Transform& parent, std::string_view searchTerm,
                                       bool caseSensitive, int depth) {
  // The term is lowered once here, and each name as it is tested. An empty term is found in every
  // name, so the first child matches.
  const std::string term = caseSensitive ? std::string(searchTerm) : ToLowerCase(searchTerm);
  return FindDescendant(parent, depth, [&](const std::string& name) {
    return (caseSensitive ? name : ToLowerCase(name)).find(term) != std::string::npos;
  });
}

Ref<SceneObject> FindChildWithSearchTerm(const SceneObject& parent, std::string_view searchTerm,
                                         bool caseSensitive, int depth) {
  const Ref<Transform> found =
      FindChildWithSearchTerm(*parent.GetTransform(), searchTerm, caseSensitive, depth);
  return found ? found->GetSceneObject() : nullptr;
}

// There is no depth limit. If the first child holds a match somewhere below it, that one wins over
// a second child that bears the name itself, whereas the search by term would prefer the second
// child.
Ref<SceneObject> FindDescendantNamedDepthFirst(const SceneObject& parent, std::string_view name) {
  for (const Ref<Transform>& child : parent.GetTransform()->GetChildren()) {
    if (child->GetName() == name) return child->GetSceneObject();
    if (const Ref<SceneObject> found =
            FindDescendantNamedDepthFirst(*child->GetSceneObject(), name))
      return found;
  }
  return nullptr;
}

std::string GetFullHierarchyAsString(const SceneObject& obj) { return obj.GetPath() + "/"; }

std::string GetFullHierarchyAsString(const Component& obj) {
  return GetFullHierarchyAsString(*obj.GetSceneObject());
}

std::string GetHierarchyAsString(const SceneObject& obj, int maxParentLevels) {
  std::string path = obj.GetName() + "/";
  Ref<Transform> node = obj.GetTransform()->GetParent();
  // Parents are put in front while climbing: for C in A/B/C, 0 levels give "C/", 1 gives "B/C/",
  // and 2 or more give "A/B/C/".
  for (int level = 0; node && level < maxParentLevels; ++level, node = node->GetParent()) {
    path.insert(0, node->GetName() + "/");
  }
  return path;
}

std::string GetHierarchyAsString(const Component& obj, int maxParentLevels) {
  return GetHierarchyAsString(*obj.GetSceneObject(), maxParentLevels);
}

std::string GetNameSafe(Ref<Object> obj) { return obj ? obj->GetName() : "null"; }

const ClassInfo* GetTypeSafe(Ref<Object> obj) { return obj ? &obj->GetClass() : nullptr; }

bool IsPrefab(const SceneObject& obj) {
  const Ref<Scene> scene = obj.GetScene();
  if (!scene) return true;
  const std::vector<Ref<SceneObject>> tops = scene->GetTopObjects();
  return tops.empty() || tops.front().Get() == &obj;
}

bool IsPrefab(const Component& obj) { return IsPrefab(*obj.GetSceneObject()); }

Ref<SceneObject> EmptyChild(Transform& parent, std::string name) {
  return SceneObject::Create(std::move(name), parent);
}

Ref<SceneObject> EmptyChild(SceneObject& parent, std::string name) {
  return EmptyChild(*parent.GetTransform(), std::move(name));
}

Ref<SceneObject> CopiedChild(SceneObject& obj, SceneObject& other, std::string name) {
  const Ref<SceneObject> copy = Instantiate(Ref<SceneObject>(other));
  if (!name.empty()) copy->SetName(std::move(name));
  // Keeping the local pose makes the copy's position, rotation and scale count from the new
  // parent, so it usually moves in the world.
  copy->GetTransform()->SetParent(obj.GetTransform(), Keep::LocalPose);
  return copy;
}

void DestroyChildren(Transform& obj) {
  for (const Ref<Transform> child : obj.GetChildren()) {
    // Destroying one child may take a later one with it, hence the test before each.
    if (child) DestroyImmediately(child->GetSceneObject());
  }
}

void DestroyChildren(SceneObject& obj) { DestroyChildren(*obj.GetTransform()); }

}  // namespace vp::ZoExtensions

namespace vp::ExtensionMethods {

Ref<Transform> GetNewChild(Transform& parent, std::string name) {
  const Ref<Transform> child = SceneObject::Create(std::move(name), parent)->GetTransform();
  // Create places the child at the parent's pose, so the rotation has to be reset afterwards; the
  // position stays.
  child->SetRotation(Quat::Identity());
  return child;
}

}  // namespace vp::ExtensionMethods
