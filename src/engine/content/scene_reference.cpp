/*
 * Follows the textual references of content from a scene object to the object, component or asset
 * they name. `FollowReference` sends "@" references to `Content` and splits others at the first
 * colon: `FollowPath` walks the part before it, and `FindComponentBySelector` picks a component by
 * the part after it. `FollowPath` reports a dead end as null, which `FollowReference` turns into
 * an error, while an ambiguous "#Name" throws at once.
 */
#include "engine/content/scene_reference.h"

#include "engine/content/class_info.h"
#include "engine/content/content.h"
#include "engine/scene/kernel.h"

namespace vp {
namespace {

Ref<SceneObject> TopOf(const SceneObject& object) {
  Ref<Transform> top = object.GetTransform();
  while (top->GetParent()) top = top->GetParent();
  return top->GetSceneObject();
}

Ref<SceneObject> FindNamedBelow(const SceneObject& top, std::string_view name) {
  Ref<SceneObject> found;
  int count = 0;
  Kernel::Visit(top, Search::IncludeInactive, [&](SceneObject& object) {
    // Counting goes on after the first match, because a name that fits several objects is an error
    // and not a choice.
    if (object.GetName() == name && count++ == 0) found = object;
    return false;
  });
  if (count > 1) Fail("{} objects are named {}", count, name);
  return found;
}

Ref<SceneObject> FollowPath(const SceneObject& origin, std::string_view path) {
  const auto takeStep = [&path] {
    const std::string_view step = path.substr(0, path.find('/'));
    path.remove_prefix(std::min(step.size() + 1, path.size()));
    return step;
  };

  // An empty path stays at the origin, so ":BoxCollider" selects a component of the origin itself.
  Ref<SceneObject> object = const_cast<SceneObject*>(&origin);
  if (path.starts_with('#')) {
    // Only the first step is the name: "#Lamp/Bulb" finds Lamp anywhere in the tree, then its
    // child Bulb in the loop below.
    object = FindNamedBelow(*TopOf(origin), takeStep().substr(1));
  } else if (path.starts_with('/')) {
    path.remove_prefix(1);
    const Ref<SceneObject> top = TopOf(origin);
    const std::string_view name = takeStep();
    object = nullptr;
    // The top of the origin's own tree takes precedence over other top objects of the scene with
    // that name. Without a scene it is the sole candidate.
    if (top->GetName() == name) object = top;
    if (const Ref<Scene> scene = top->GetScene(); !object && scene) {
      for (Ref<SceneObject> candidate : scene->GetTopObjects()) {
        if (candidate->GetName() == name) object = candidate;
      }
    }
  }

  while (object && !path.empty()) {
    const std::string_view step = takeStep();
    if (step == "." || step.empty()) continue;
    const Transform& transform = *object->GetTransform();
    // Going up from a top object gives null, which ends the loop as a missing child does.
    const Ref<Transform> next = step == ".." ? transform.GetParent() : transform.FindChild(step);
    object = next ? next->GetSceneObject() : nullptr;
  }
  return object;
}

}  // namespace

ComponentKey::ComponentKey(std::string_view key) {
  const size_t hash = key.find('#');
  const std::string_view className = key.substr(0, hash);
  // "#sill" has no class half, so it accepts any component with that label.
  info = className.empty() ? &ClassOf<Component>() : ClassInfo::Find(className);
  if (!info || !info->IsA(ClassOf<Component>())) Fail("there is no component class {}", className);
  // The label is a view into `key`, so the caller's text must outlive the `ComponentKey`.
  if (hash != key.npos) label = key.substr(hash + 1);
}

Ref<Component> FindComponentBySelector(const SceneObject& object, std::string_view selector) {
  const ComponentKey key(selector);
  for (Ref<Component> component : object.GetComponents()) {
    const bool hasLabel = key.label.empty() || Kernel::GetContentLabel(*component) == key.label;
    if (hasLabel && component->GetClass().IsA(*key.info)) return component;
  }
  Fail("{} has no component {}", object.GetPath(), selector);
}

Ref<Object> FollowReference(const SceneObject& origin, std::string_view reference) {
  // This comes before the split, so a colon in an asset path stays part of the path.
  if (reference.starts_with('@')) {
    const Ref<Object> loaded = Content::LoadObject(reference.substr(1));
    if (!loaded) Fail("\"{}\" does not load", reference);
    return loaded;
  }
  const size_t colon = reference.find(':');
  const Ref<SceneObject> object = FollowPath(origin, reference.substr(0, colon));
  if (!object) Fail("\"{}\" leads to no object", reference);
  if (colon == reference.npos) return object;
  return FindComponentBySelector(*object, reference.substr(colon + 1));
}

}  // namespace vp
