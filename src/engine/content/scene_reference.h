#pragma once

#include <string_view>

#include "engine/scene/scene_object.h"

namespace vp {

/// "Class#label" in content, of which either half may be missing. Throws for a class that is no
/// component's.
struct ComponentKey {
  explicit ComponentKey(std::string_view key);

  const ClassInfo* info;
  std::string_view label;
};

/// The first component of the object that the selector fits ("BoxCollider", "BoxCollider#sill",
/// "#sill"). Throws when none does.
Ref<Component> FindComponentBySelector(const SceneObject& object, std::string_view selector);

/// What a reference of content leads to when it is followed from a live object or a template, long
/// after loading: ".", "Leaf", "../Frame/Lamp", "/Top/Child" (from the top of the object's tree),
/// "#Name" (the one object of that name in that tree), each perhaps with ":Component", or an asset
/// or template as "@path". Throws when it leads to nothing.
Ref<Object> FollowReference(const SceneObject& origin, std::string_view reference);

}  // namespace vp
