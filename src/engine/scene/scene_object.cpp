/*
 * Creates scene objects and changes their state, leaving it to Kernel to carry each change of
 * activity or layer to whatever depends on it.
 */
#include "engine/scene/scene_object.h"

#include "engine/content/describe.h"
#include "engine/scene/kernel.h"

namespace vp {

VP_DESCRIBE(SceneObject, Object) {
  VP_OPERATIONS(SetActive, SetLayer, SetTag);
  VP_READOUT("active", self.IsActiveInHierarchy());
  VP_READOUT("layer", self.GetLayer());
}

Ref<SceneObject> SceneObject::Create(std::string name, Ref<Transform> parent) {
  const Ref<SceneObject> object = Kernel::NewObject(std::move(name), parent.Get());
  // Linked to a scene before RefreshActive, as an object outside a loaded scene is not active in
  // the hierarchy.
  if (!parent) Kernel::Link(*object, nullptr, Scenes::GetMain().Get());
  Kernel::RefreshActive({&object, 1});
  return object;
}

std::string SceneObject::GetPath() const {
  const Ref<Transform> parent = transform ? transform->GetParent() : nullptr;
  return parent ? parent->GetSceneObject()->GetPath() + "/" + name : name;
}

// Only the topmost object stores its scene, so the answer is read from the root.
Ref<Scene> SceneObject::GetScene() const {
  return transform ? transform->GetRoot()->GetSceneObject()->scene : nullptr;
}

void SceneObject::SetActive(bool active) {
  if (active == activeSelf || !IsAlive()) return;
  activeSelf = active;
  const Ref<SceneObject> self = this;
  Kernel::RefreshActive({&self, 1});
}

void SceneObject::SetLayer(int newLayer) {
  if (newLayer < 0 || newLayer >= Layers::kCount) Fail("there is no layer {}", newLayer);
  // The exchange stores the new layer and yields the old one: setting 5 over 5 notifies nobody.
  if (std::exchange(layer, newLayer) != newLayer) Kernel::NotifyLayerChanged(*this);
}

}  // namespace vp
