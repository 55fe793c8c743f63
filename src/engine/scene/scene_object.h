#pragma once

#include "engine/scene/layers.h"
#include "engine/scene/transform.h"

namespace vp {

class Scene;

/// A named node of a scene: a transform and the components attached to it. It belongs to the scene
/// of its topmost ancestor. A template is a tree of these in no scene, which never wakes.
class SceneObject final : public Object, public Searchable<SceneObject> {
 public:
  /// An active object at the origin of `parent`, or at the top of the main scene.
  static Ref<SceneObject> Create(std::string name, Ref<Transform> parent = nullptr);

  const std::string& GetName() const override { return name; }
  void SetName(std::string newName) { name = std::move(newName); }
  /// The names from the top down, joined by "/".
  std::string GetPath() const;
  std::string GetLabel() const override { return GetPath(); }

  Ref<Transform> GetTransform() const { return transform; }
  /// In the order in which they were added, the transform first.
  std::span<const Ref<Component>> GetComponents() const { return components; }
  /// Empty for a template.
  Ref<Scene> GetScene() const;

  bool IsActiveSelf() const { return activeSelf; }
  /// It and all above it are active, and it is in a loaded scene.
  bool IsActiveInHierarchy() const { return activeInHierarchy; }
  /// Wakes, enables or disables the components below before it returns.
  void SetActive(bool active);

  int GetLayer() const { return layer; }
  /// Throws outside 0..31.
  void SetLayer(int newLayer);
  const std::string& GetTag() const { return tag; }
  void SetTag(std::string newTag) { tag = std::move(newTag); }
  bool HasTag(std::string_view other) const { return tag == other; }
  bool IsStatic() const { return isStatic; }
  void SetStatic(bool value) { isStatic = value; }

 private:
  VP_DESCRIBED(SceneObject);
  friend class Searchable<SceneObject>;
  friend class Transform;
  friend struct Kernel;

  SceneObject() = default;
  SceneObject& GetSearchOrigin() const { return const_cast<SceneObject&>(*this); }

  std::string name;
  std::string tag = "Untagged";
  Ref<Transform> transform;
  std::vector<Ref<Component>> components;
  Ref<Scene> scene;  // set on top-level objects only
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool isStatic = false;
  bool isDoomed = false;  // destroyed by name, and not just along with its parent
  bool isDying = false;
};

namespace detail {
struct Placement {
  Vec3 position;
  Quat rotation;
};
Ref<Object> Instantiate(const Object& original, Ref<Transform> parent, const Placement* placement);
}  // namespace detail

/// Copies a template or a live object with all below it, or an asset. Given a component, it copies
/// that component's object and answers the component's copy. Described fields are copied, and
/// references within the tree lead to the copies. The copy keeps the original's name and local
/// pose, and if it is active it wakes before this returns.
template <class T>
Ref<T> Instantiate(Ref<T> original, Ref<Transform> parent = nullptr) {
  return detail::Instantiate(*original, parent, nullptr).template As<T>();
}

/// The same, at a world pose.
template <class T>
Ref<T> Instantiate(Ref<T> original, Vec3 position, Quat rotation, Ref<Transform> parent = nullptr) {
  const detail::Placement placement{position, rotation};
  return detail::Instantiate(*original, parent, &placement).template As<T>();
}

}  // namespace vp
