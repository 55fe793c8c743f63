#include <algorithm>
#include <deque>

#include "engine/base/immortal.h"
#include "engine/scene/kernel.h"
#include "engine/scene/time.h"

namespace vp {
namespace {

struct Sentence {
  Ref<Object> object;
  double dueTime;
};

/// Objects due at once, destructions nested inside each other's hooks, and components dying in one
/// destruction, that the lists below have room for from the start.
constexpr size_t kDueReserved = 64;
constexpr size_t kDepthsReserved = 4;
constexpr size_t kDyingReserved = 256;

/// Lists kept for their room, so that destroying takes nothing from the heap once they have held
/// as many: the objects due, and the dying components of each destruction that a destroy hook
/// starts inside another.
struct DestructionLists {
  DestructionLists() {
    due.reserve(kDueReserved);
    for (size_t i = 0; i < kDepthsReserved; ++i) dying.emplace_back().reserve(kDyingReserved);
  }

  std::vector<Ref<Object>> due;
  std::deque<std::vector<Ref<Component>>> dying;
  size_t depth = 0;
};

void RefuseTransform(Ref<Object> object) {
  if (object.As<Transform>()) Fail("a transform dies only with its object: {}", object->GetLabel());
}

template <class T>
void SortUnique(std::vector<Ref<T>>& refs) {
  std::sort(refs.begin(), refs.end());
  refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
}

}  // namespace

void Destroy(Ref<Object> object, float delay) {
  if (!object) return;
  RefuseTransform(object);
  const double dueTime = delay > 0.0f ? Time::NowPrecise() + delay : 0.0;
  Immortal<std::vector<Sentence>>().push_back({object, dueTime});
}

void DestroyImmediately(Ref<Object> object) {
  RefuseTransform(object);
  Kernel::DestroyTogether({&object, 1});
}

void Kernel::DestroyDue() {
  // Destroy hooks may pass further sentences.
  std::vector<Ref<Object>>& due = Immortal<DestructionLists>().due;
  for (;;) {
    due.clear();
    std::erase_if(Immortal<std::vector<Sentence>>(), [&](const Sentence& sentence) {
      if (sentence.dueTime > Time::NowPrecise()) return !sentence.object;
      due.push_back(sentence.object);
      return true;
    });
    if (due.empty()) return;
    DestroyTogether(due);
  }
}

void Kernel::DestroyTogether(std::span<const Ref<Object>> objects) {
  DestructionLists& lists = Immortal<DestructionLists>();
  if (lists.dying.size() == lists.depth) lists.dying.emplace_back();
  std::vector<Ref<Component>>& components = lists.dying[lists.depth];
  ++lists.depth;
  struct Unnest {
    size_t& depth;
    ~Unnest() { --depth; }
  } unnest{lists.depth};
  // Hooks may put more objects and components under the dying; those get their hooks as well.
  for (;;) {
    components.clear();
    for (Ref<Object> object : objects) {
      if (const auto sceneObject = object.As<SceneObject>()) {
        sceneObject->isDoomed = true;
        MarkDying(*sceneObject, components);
      } else if (const auto component = object.As<Component>()) {
        component->isDying = true;
        if (!component->hasRunDestroyHook) components.push_back(component);
      }
    }
    if (components.empty()) break;
    RunDestroyHooks(components);
  }
  components.clear();
  RetireAll(objects);
}

void Kernel::MarkDying(SceneObject& top, std::vector<Ref<Component>>& components) {
  Visit(top, Search::IncludeInactive, [&](SceneObject& object) {
    object.isDying = true;
    for (Ref<Component> component : object.components) {
      component->isDying = true;
      if (!component->hasRunDestroyHook) components.push_back(component);
    }
    return false;
  });
}

void Kernel::RunDestroyHooks(std::span<const Ref<Component>> components) {
  for (Ref<Component> component : components) {
    if (component) Reconcile(*component);
  }
  for (Ref<Component> ref : components) {
    Component* component = ref.Get();
    if (!component || !component->isDying || component->hasRunDestroyHook) continue;
    component->hasRunDestroyHook = true;
    if (component->hasWoken) {
      Guarded(component, "WhenDestroyed", [component] { component->WhenDestroyed(); });
    }
    component->StopAllRoutines();
  }
}

void Kernel::Rescue(SceneObject& top) {
  const Transform* parent = top.transform->parent;
  if (!top.isDying || top.isDoomed || (parent && parent->sceneObject->isDying)) return;
  if (!parent && top.scene && top.scene->isUnloading) return;

  // An object whose hooks have begun is past saving. Its former ancestors no longer take it along.
  if (top.transform->hasRunDestroyHook) {
    Destroy(top);
    return;
  }

  top.isDying = false;
  const std::vector<Ref<Component>> components = top.components;
  for (Ref<Component> component : components) component->isDying = false;
  for (Ref<Component> component : components) {
    if (component) Reconcile(*component);
  }
  if (!top.isAlive) return;
  for (Ref<Transform> child : top.transform->GetChildren()) {
    if (child) Rescue(*child->sceneObject);
  }
}

void Kernel::RetireTree(SceneObject& object) {
  Transform& transform = *object.transform;
  for (Transform* child : std::exchange(transform.children, {})) {
    if (child->isAlive) RetireTree(*child->sceneObject);
  }
  transform.parent = nullptr;
  for (Ref<Component> component : std::exchange(object.components, {})) {
    if (component) Retire(*component);
  }
  object.activeInHierarchy = false;
  Retire(object);
}

void Kernel::RetireAll(std::span<const Ref<Object>> objects) {
  // Each list that lost entries is swept once, so that many siblings die in linear time.
  std::vector<Ref<Transform>> parents;
  std::vector<Ref<Scene>> scenes;
  for (Ref<Object> object : objects) {
    if (const auto sceneObject = object.As<SceneObject>()) {
      parents.push_back(sceneObject->transform->parent);
      scenes.push_back(sceneObject->scene);
      RetireTree(*sceneObject);
    } else if (object) {
      const auto component = object.As<Component>();
      if (component && component->sceneObject) {
        std::erase(component->sceneObject->components, component);
      }
      Retire(*object);
    }
  }
  SortUnique(parents);
  SortUnique(scenes);
  for (Ref<Transform> parent : parents) {
    if (parent) std::erase_if(parent->children, [](Transform* child) { return !child->isAlive; });
  }
  for (Ref<Scene> scene : scenes) {
    if (scene) std::erase(scene->topObjects, nullptr);
  }
}

}  // namespace vp
