/*
 * Copies an asset, or a scene object with everything below it. A tree is copied in two passes,
 * first its objects and components and then their field values, so that references within the tree
 * can be redirected to the copies. The copy is then linked and posed, its WhenLoaded hooks run,
 * and only after that does RefreshActive let it wake.
 */
#include <unordered_map>

#include "engine/content/value_copier.h"
#include "engine/scene/kernel.h"

namespace vp {

SceneObject& Kernel::CopyTree(const SceneObject& original, Transform* parent) {
  std::unordered_map<Ref<Object>, Ref<Object>> copies;
  std::vector<Ref<Component>> originals;

  const auto copyShape = [&](auto& self, const SceneObject& from,
                             Transform* under) -> SceneObject& {
    SceneObject& to = NewObject(from.name, under);
    to.tag = from.tag;
    to.layer = from.layer;
    to.activeSelf = from.activeSelf;
    to.isStatic = from.isStatic;
    copies[from] = to;
    for (Ref<Component> component : from.components) {
      // NewObject has already made the transform, so the original's transform is paired with that
      // one and no second is created.
      Ref<Component> copy = to.transform;
      if (component != from.transform) {
        copy = component->GetClass().CreateObject().As<Component>();
        copy->contentLabel = component->contentLabel;
        Attach(to, *copy);
      }
      copies[component] = copy;
      originals.push_back(component);
    }
    for (const Transform* child : from.transform->children) {
      self(self, *child->sceneObject, to.transform.Get());
    }
    return to;
  };
  // The parent is linked only at the end. If it lay inside the original tree, linking now would
  // add the copy to the children still being walked.
  SceneObject& top = copyShape(copyShape, original, nullptr);

  // A reference to a child of the original becomes one to the child's copy, while a reference to
  // something outside the tree keeps its target.
  const auto remap = [&](Ref<Object> target) {
    const auto found = copies.find(target);
    return found == copies.end() ? target : found->second;
  };
  // Fields wait until the whole tree exists, as they may refer to objects that come later in the
  // walk.
  for (Ref<Component> component : originals) {
    ValueCopier(remap).CopyFields(*component, *copies[component]);
  }
  Link(top, parent, nullptr);
  return top;
}

namespace {

Ref<SceneObject> InstantiateTree(const SceneObject& original, Ref<Transform> parent,
                                 const detail::Placement* placement) {
  const Ref<SceneObject> copy = Kernel::CopyTree(original, parent.Get());
  if (!parent) Kernel::Link(*copy, nullptr, Scenes::GetMain().Get());
  if (placement) copy->GetTransform()->SetPose(placement->position, placement->rotation);
  // Each hook is guarded, so one that throws is logged and the remaining components still get
  // theirs.
  for (Ref<Component> component : copy->FindAllInChildren<Component>(Search::IncludeInactive)) {
    Guarded(component.Get(), "WhenLoaded", [&] { component->WhenLoaded(); });
  }
  return copy;
}

}  // namespace

Ref<Object> detail::Instantiate(const Object& original, Ref<Transform> parent,
                                const Placement* placement) {
  const auto* component = dynamic_cast<const Component*>(&original);
  const auto* object =
      component ? &*component->GetSceneObject() : dynamic_cast<const SceneObject*>(&original);

  if (!object) {
    const Ref<Object> asset = original.GetClass().CreateObject();
    CopyFields(original, *asset);
    asset->WhenLoaded();
    return asset;
  }

  const Ref<SceneObject> copy = InstantiateTree(*object, parent, placement);
  Ref<Object> result = copy;
  // Components are attached in the original's order, so the same index finds the counterpart. This
  // precedes RefreshActive, whose hooks may change the list.
  for (size_t i = 0; i < object->GetComponents().size(); ++i) {
    if (object->GetComponents()[i] == component) result = copy->GetComponents()[i];
  }
  Kernel::RefreshActive({&copy, 1});
  return result;
}

}  // namespace vp
