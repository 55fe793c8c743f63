// Waking, enabling and starting components, and the lists of the frame hooks.

#include <algorithm>
#include <map>

#include "engine/base/immortal.h"
#include "engine/content/class_info.h"
#include "engine/scene/kernel.h"

namespace vp {
namespace {

/// The components that are about to get a hook. Hooks start further batches, so all of them share
/// one stack, which soon stops allocating.
class Batch {
 public:
  // A batch is the part of the stack from `begin` upwards. Batches must therefore end in the
  // reverse order of their creation, and nothing may be added to one while a later one exists.
  Batch() : begin(stack.size()) {}
  ~Batch() { stack.resize(begin); }

  void Add(const Component& component) {
    stack.push_back({component, component.GetClass().GetOrder(), stack.size()});
  }

  void SortByOrder() {
    std::sort(stack.begin() + begin, stack.end(), [](const Entry& a, const Entry& b) {
      // std::sort does not keep equal elements in order, so the position settles ties in favour of
      // the one added first.
      return a.order != b.order ? a.order < b.order : a.position < b.position;
    });
  }

  /// Passes over those that were destroyed meanwhile.
  template <class F>
  void ForEach(F visit) const {
    // Goes by index and fixes the end beforehand: a nested batch may reallocate the stack, and its
    // entries lie past `end`.
    for (size_t i = begin, end = stack.size(); i < end; ++i) {
      if (Component* component = stack[i].component.Get()) visit(*component);
    }
  }

 private:
  struct Entry {
    Ref<Component> component;
    int order;
    size_t position;
  };

  std::vector<Entry>& stack = Immortal<std::vector<Entry>>();
  size_t begin;
};

/// The started, enabled components of one order, in the order in which they joined.
struct HookList {
  // These are raw pointers and CallEach uses whatever is not null, so a component has to go
  // through Unlist before it is destroyed.
  std::vector<Component*> components;  // null where one left
  bool hasGaps = false;
};

constexpr Kernel::Hook kFrameHooks[] = {Kernel::kEveryFrame, Kernel::kEveryPhysicsStep,
                                        Kernel::kAfterFrame};

struct HookLists {
  // Indexed by the hook itself, so the frame hooks must have the values 0 to 2. A map goes through
  // the orders from low to high, and its lists stay in place when a hook adds another order.
  std::map<int, HookList> byOrder[std::size(kFrameHooks)];
  std::vector<Ref<Component>> awaitingStart;
};

HookList& GetHookList(const Component& component, Kernel::Hook hook) {
  return Immortal<HookLists>().byOrder[hook][component.GetClass().GetOrder()];
}

/// How many components ahead of the one called the hook loops ask the processor to fetch: each
/// component lies somewhere else on the heap, and waiting for it is most of what a trivial hook
/// costs.
constexpr size_t kFetchAhead = 8;

template <auto hook>
void CallEach(const HookList& list, const char* name) {
  // By index: a hook may add to the list. Those added wait for the next pass.
  for (size_t i = 0, count = list.components.size(); i < count; ++i) {
    // Read again after each call, which may have moved the list.
    const std::vector<Component*>& components = list.components;
    if (i + kFetchAhead < count) __builtin_prefetch(components[i + kFetchAhead]);
    Component* component = components[i];
    if (component) Guarded(component, name, [component] { (component->*hook)(); });
  }
}

}  // namespace

// Sets the flags of all the trees first and runs hooks afterwards, so that a hook finds the whole
// change in place. The batch is sorted across all `tops`, not tree by tree.
void Kernel::RefreshActive(std::span<const Ref<SceneObject>> tops) {
  Batch batch;
  const auto refresh = [&batch](auto& self, SceneObject& object, bool isAboveActive) -> void {
    const bool active = isAboveActive && object.activeSelf;
    // What lies below depends on this object's state, so an unchanged object ends the descent.
    if (active == object.activeInHierarchy) return;
    object.activeInHierarchy = active;
    // Leaves out the first component. The list must hold at least one, since subspan(1) of an
    // empty span is undefined.
    for (Ref<Component> component : std::span(object.components).subspan(1)) batch.Add(*component);
    for (Transform* child : object.transform->children) self(self, *child->sceneObject, active);
  };
  for (Ref<SceneObject> top : tops) {
    const Transform* parent = top->transform->parent;
    // An object without a parent counts as active only while it belongs to a scene.
    refresh(refresh, *top, parent ? parent->sceneObject->activeInHierarchy : bool(top->scene));
  }
  batch.SortByOrder();
  batch.ForEach(&Reconcile);
}

// Brings a component from its recorded state to the one that its object and its own switch call
// for. Calling it again without a change does nothing.
void Kernel::Reconcile(Component& component) {
  const SceneObject* object = component.sceneObject.Get();
  if (!object || component.isWaking) return;

  if (!component.hasWoken && object->activeInHierarchy && !component.isDying) {
    component.hasWoken = true;
    // If WhenWoken switches the component or its object on or off, the nested call returns at
    // once, and the check below picks up the final state.
    component.isWaking = true;
    Guarded(&component, "WhenWoken", [&] { component.WhenWoken(); });
    component.isWaking = false;
  }

  const bool shouldBeLive = component.hasWoken && component.IsActiveAndEnabled();
  if (shouldBeLive == component.isLive) return;
  // Recorded before the hooks run, so that a hook which switches the component again gets a nested
  // call that compares with the right state.
  component.isLive = shouldBeLive;

  if (shouldBeLive) {
    if (component.hasStarted) {
      Enlist(component);
    } else {
      // The first time, the component joins the frame lists in RunStarts; after that it goes
      // straight back in.
      Immortal<HookLists>().awaitingStart.push_back(component);
    }
    Guarded(&component, "WhenEnabled", [&] { component.WhenEnabled(); });
  } else {
    // The frame hooks and routines end before WhenDisabled is called. An entry in awaitingStart
    // stays, and RunStarts sorts it out.
    for (Hook hook : kFrameHooks) Unlist(component, hook);
    component.StopAllRoutines();
    Guarded(&component, "WhenDisabled", [&] { component.WhenDisabled(); });
  }
}

void Kernel::RunStarts() {
  std::vector<Ref<Component>>& awaiting = Immortal<HookLists>().awaitingStart;
  // WhenStarted may enable further components, which land in `awaiting` again; the loop starts
  // those too before it returns. Each round empties the list before calling anything, so hooks can
  // append to it freely.
  while (!awaiting.empty()) {
    Batch batch;
    for (Ref<Component> component : awaiting) {
      if (component) batch.Add(*component);
    }
    awaiting.clear();
    batch.SortByOrder();
    batch.ForEach([](Component& component) {
      // Skips a component that was disabled while it waited, and the second entry of one that was
      // disabled and enabled again before its start.
      if (!component.isLive || component.hasStarted) return;
      component.hasStarted = true;
      // Comes before WhenStarted: a component that disables itself there is then taken off the
      // lists again, instead of being added after it was disabled.
      Enlist(component);
      Guarded(&component, "WhenStarted", [&] { component.WhenStarted(); });
    });
  }
}

void Kernel::Enlist(Component& component) {
  for (Hook hook : kFrameHooks) {
    if (IsIdle(component, hook)) continue;
    HookList& list = GetHookList(component, hook);
    // Remembering the position lets Unlist find the entry without a search.
    component.listPosition[hook] = static_cast<int>(list.components.size());
    list.components.push_back(&component);
  }
}

void Kernel::Unlist(Component& component, Hook hook) {
  // The -1 makes a second call harmless, and covers hooks for which the component was never
  // listed.
  const int position = std::exchange(component.listPosition[hook], -1);
  if (position < 0) return;
  HookList& list = GetHookList(component, hook);
  // Leaves a gap rather than erasing, since CallEach may be going through this list and the other
  // components' positions must still hold.
  list.components[position] = nullptr;
  list.hasGaps = true;
}

void Kernel::MarkIdle(Component& component, Hook hook) {
  component.idleHooks |= 1 << hook;
  // The hooks after kAfterFrame have no lists to leave.
  if (hook <= kAfterFrame) Unlist(component, hook);
}

void Kernel::RunFrameHook(Hook hook) {
  // Components that were waiting are started first and so take part in this very pass.
  RunStarts();
  // A component that joins a list of a higher order during the pass is still called in it, as that
  // list's length is read when its turn comes.
  for (auto& [order, list] : Immortal<HookLists>().byOrder[hook]) {
    // Closes gaps before the calls, never during them: from A, null, C the component C moves from
    // position 2 to 1. Gaps that the calls make are left for the next pass.
    if (std::exchange(list.hasGaps, false)) {
      std::erase(list.components, nullptr);
      int position = 0;
      for (Component* component : list.components) component->listPosition[hook] = position++;
    }
    if (hook == kEveryFrame) {
      CallEach<&Component::EveryFrame>(list, "EveryFrame");
    } else if (hook == kEveryPhysicsStep) {
      CallEach<&Component::EveryPhysicsStep>(list, "EveryPhysicsStep");
    } else {
      CallEach<&Component::AfterFrame>(list, "AfterFrame");
    }
  }
}

void Kernel::Notify(SceneObject& object, const char* name, FunctionRef<void(Component&)> hook) {
  // Collected beforehand, so the hook may add or remove components. They are called in the
  // object's own order, without sorting.
  Batch batch;
  for (Ref<Component> component : object.components) {
    if (component->hasWoken) batch.Add(*component);
  }
  batch.ForEach([&](Component& component) { Guarded(&component, name, [&] { hook(component); }); });
}

void Kernel::NotifyTrees(std::span<const Ref<SceneObject>> tops, Search search, const char* name,
                         FunctionRef<void(Component&)> hook) {
  Batch batch;
  for (Ref<SceneObject> top : tops) {
    // With ActiveOnly, an inactive top leaves out its whole tree.
    if (!top || (search == Search::ActiveOnly && !top->activeInHierarchy)) continue;
    Visit(*top, search, [&](SceneObject& object) {
      for (Ref<Component> component : object.components) {
        // Only waking counts here: a disabled component is told as well, one that has not woken is
        // not.
        if (component->hasWoken) batch.Add(*component);
      }
      return false;
    });
  }
  batch.SortByOrder();
  batch.ForEach([&](Component& component) { Guarded(&component, name, [&] { hook(component); }); });
}

void Kernel::NotifyFocusChanged(bool hasFocus) {
  NotifyTrees(GetAllTopObjects(), Search::ActiveOnly, "WhenFocusChanged",
              [hasFocus](Component& component) { component.WhenFocusChanged(hasFocus); });
}

void Kernel::NotifyQuitting() {
  NotifyTrees(GetAllTopObjects(), Search::IncludeInactive, "WhenQuitting",
              [](Component& component) { component.WhenQuitting(); });
}

void Kernel::NotifyParentChanged(SceneObject& object) {
  // Gives the one-element span something to point at until the call returns.
  const Ref<SceneObject> top = object;
  NotifyTrees({&top, 1}, Search::IncludeInactive, "WhenParentChanged",
              [](Component& component) { component.WhenParentChanged(); });
}

void Kernel::NotifyLayerChanged(SceneObject& object) {
  Notify(object, "WhenLayerChanged", [](Component& component) { component.WhenLayerChanged(); });
}

}  // namespace vp
