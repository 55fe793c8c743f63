// Building, re-linking and searching trees of scene objects.

#include <algorithm>

#include "engine/base/immortal.h"
#include "engine/content/class_info.h"
#include "engine/content/content.h"
#include "engine/scene/kernel.h"

namespace vp {
namespace {

// Labels are stored once each, and a component keeps only an index into this list. No entry is
// removed or moved to another index, so a stored index stays valid.
struct ContentLabels {
  std::vector<std::string> texts{""};
};

}  // namespace

// The order matters: Attach reads the class, so Adopt has to come first, and it copies the
// object's transform into the component, so that is set before the transform itself is attached.
// The transform is therefore the first component of an object made here.
SceneObject& Kernel::NewObject(std::string name, Transform* parent) {
  SceneObject& object = *new SceneObject;
  Adopt(object, ClassOf<SceneObject>());
  Transform& transform = *new Transform;
  Adopt(transform, ClassOf<Transform>());
  object.name = std::move(name);
  object.transform = transform;
  Attach(object, transform);
  Link(object, parent, nullptr);
  return object;
}

Ref<SceneObject> CreateTemplateObject(std::string name, Ref<Transform> parent) {
  return Kernel::NewObject(std::move(name), parent.Get());
}

void Kernel::Attach(SceneObject& object, Component& component) {
  // Its class is described as it is made, if it was not yet, so that its first start, which may
  // come in the middle of play, takes nothing from the heap.
  component.GetClass().GetOrder();
  component.sceneObject = object;
  component.transform = object.transform;
  // A component added to an object that is already being destroyed counts as dying from the start.
  component.isDying = object.isDying;
  object.components.push_back(component);
}

void detail::AttachComponent(SceneObject& object, Component& component) {
  Kernel::Attach(object, component);
  Kernel::Reconcile(component);
}

void Kernel::Link(SceneObject& object, Transform* parent, Scene* scene) {
  Transform& transform = *object.transform;
  // The object leaves its old list before it joins a new one, so it is in at most one: its
  // parent's children or its scene's top objects. It joins at the end, even when the parent stays
  // the same.
  if (transform.parent) std::erase(transform.parent->children, &transform);
  if (object.scene) std::erase(object.scene->topObjects, &object);

  transform.parent = parent;
  // Only a top object stores its scene; `scene` is ignored when there is a parent.
  object.scene = parent ? nullptr : scene;
  if (parent) parent->children.push_back(&transform);
  if (object.scene) scene->topObjects.push_back(object);
  transform.MarkMoved();
}

void Kernel::Reparent(SceneObject& object, Transform* parent, Scene* scene, Keep keep) {
  Transform& transform = *object.transform;
  // Such a link would close a loop in the tree, and walks down it would not end.
  if (parent && parent->IsChildOf(transform)) {
    Fail("{} cannot become a child of itself or of what is below it", object.GetPath());
  }

  // The world pose is read before Link, because afterwards the same getters answer relative to the
  // new parent.
  const Vec3 position = transform.GetPosition();
  const Quat rotation = transform.GetRotation();
  const Vec3 scale = transform.GetLossyScale();
  Link(object, parent, scene);
  if (keep == Keep::WorldPose) {
    transform.SetPose(position, rotation);
    // With a local scale of one, the lossy scale is just what the new parents contribute. To keep
    // a world scale of 3 below a parent of scale 2, the local scale becomes 3 / 2 = 1.5. An
    // inherited scale of 0 gives infinity or NaN, which becomes 0.
    transform.SetLocalScale(Vec3::One());
    const Vec3 inherited = transform.GetLossyScale();
    Vec3 localScale;
    for (int axis = 0; axis < 3; ++axis) {
      const float ratio = scale[axis] / inherited[axis];
      localScale[axis] = std::isfinite(ratio) ? ratio : 0.0f;
    }
    transform.SetLocalScale(localScale);
  }

  // Each of these runs hooks, which may destroy the object.
  const Ref<SceneObject> moved = object;
  RefreshActive({&moved, 1});
  if (moved) Rescue(object);
  if (moved) NotifyParentChanged(object);
}

// Goes depth first, parents before children, and a true answer from `visit` ends the whole walk.
// The top is visited whether active or not; an inactive child is skipped with all below it unless
// the search includes inactive ones. The visitor must not add or remove children, since the loop
// runs over the live list.
bool Kernel::Visit(const SceneObject& top, Search search, FunctionRef<bool(SceneObject&)> visit) {
  if (visit(const_cast<SceneObject&>(top))) return true;
  for (const Transform* child : top.transform->children) {
    const SceneObject& object = *child->sceneObject;
    // A template is never active in the hierarchy, so its own flags decide.
    const bool isActive = object.activeInHierarchy || (object.activeSelf && !top.GetScene());
    if ((isActive || search == Search::IncludeInactive) && Visit(object, search, visit))
      return true;
  }
  return false;
}

void detail::VisitComponents(const SceneObject* origin, Reach reach, Search search,
                             FunctionRef<bool(Component&)> visit) {
  const auto visitObject = [&](const SceneObject& object) {
    return std::ranges::any_of(object.GetComponents(), [&](Ref<Component> c) { return visit(*c); });
  };
  const auto counts = [search](const SceneObject& object) {
    return search == Search::IncludeInactive || object.IsActiveInHierarchy();
  };

  switch (reach) {
    case Reach::Self:
      visitObject(*origin);
      break;
    case Reach::Children:
      Kernel::Visit(*origin, search, visitObject);
      break;
    case Reach::Parents:
      // The origin counts even when inactive. An inactive ancestor is passed over, but the climb
      // goes on above it.
      for (Ref<Transform> node = origin->GetTransform(); node; node = node->GetParent()) {
        const SceneObject& object = *node->GetSceneObject();
        if ((&object == origin || counts(object)) && visitObject(object)) break;
      }
      break;
    case Reach::Scenes:
      for (Ref<SceneObject> top : Kernel::GetAllTopObjects()) {
        // Visit does not test its top, so the test is made here. This reach does not touch
        // `origin`.
        if (counts(*top) && Kernel::Visit(*top, search, visitObject)) break;
      }
      break;
  }
}

const std::string& Kernel::GetContentLabel(const Component& component) {
  return Immortal<ContentLabels>().texts[component.contentLabel];
}

void Kernel::SetContentLabel(Component& component, std::string_view label) {
  std::vector<std::string>& texts = Immortal<ContentLabels>().texts;
  const size_t index = std::ranges::find(texts, label) - texts.begin();
  // The index has to fit 16 bits, so 65535 is the last one. Failing before the append keeps the
  // list within that limit.
  if (index > UINT16_MAX) Fail("there are too many different component labels");
  if (index == texts.size()) texts.emplace_back(label);
  component.contentLabel = static_cast<uint16_t>(index);
}

}  // namespace vp
