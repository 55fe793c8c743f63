/*
 * Moves parts of a scene from under its root to new top-level objects, and later puts them back.
 * `DoDetach` gathers what the controllers offer, filters it and has `DetachAll` deal it out in
 * turn, dynamic before static, noting each old parent. `DoUndoDetach` goes through those notes
 * first and destroys the new roots last, since that takes whatever is still below them. Spawns in
 * between go on with the same rotation.
 */
#include <cmath>
#include <unordered_set>

#include "engine/scene/prelude.h"
#include "game/shell/scenes/detach_controller.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {
namespace {

using Transforms = std::vector<Ref<Transform>>;

void Append(Transforms& to, const Transforms& more) {
  to.insert(to.end(), more.begin(), more.end());
}

/// Removes the prohibited, all below them, and any that is listed a second time.
void KeepMovable(Transforms& transforms, const std::unordered_set<Ref<Transform>>& prohibited,
                 std::unordered_set<Ref<Transform>>& seen) {
  // `seen` serves both passes, so a transform offered as dynamic and as static moves once, as
  // dynamic. An empty reference skips the walk and is dropped at the end.
  std::erase_if(transforms, [&](Ref<Transform> transform) {
    for (Ref<Transform> above = transform; above; above = above->GetParent()) {
      if (prohibited.contains(above)) return true;
    }
    return !transform || !seen.insert(transform).second;
  });
}

/// Grows levels below `level` until each leaf has at most one of `itemCount` items to take.
Transforms GrowTree(Transforms level, size_t itemCount, std::string_view kind) {
  const int fanOut = static_cast<int>(level.size());
  float perNode = static_cast<float>(itemCount);
  int depth = -1;
  // Ten items over 3 nodes give 3.33, then 1.11: one new level with 2 children per node, so 6
  // leaves. Nine items stop at 3 with depth 0, and the given nodes are the leaves. With a single
  // node the quotient would not shrink and several items would keep this loop running, so callers
  // must pass at least two.
  do {
    perNode /= fanOut;
    ++depth;
  } while (perNode > fanOut);

  for (int i = 0; i < depth; ++i) {
    const int childCount = i == depth - 1 ? static_cast<int>(std::ceil(perNode)) : fanOut;
    Transforms next;
    for (Ref<Transform> node : level) {
      for (int child = 0; child < childCount; ++child) {
        next.push_back(SceneObject::Create(fmt::format("{0} Sub-Root {1}", kind, child), node)
                           ->GetTransform());
      }
    }
    level = std::move(next);
  }
  return level;
}

}  // namespace

void VPSceneRoot::DoDetach(int nDynamicRoots, int nStaticRoots, bool recursive) {
  if (detachActive) DoUndoDetach();
  detachActive = true;

  Transforms statics;
  Transforms dynamics;
  std::unordered_set<Ref<Transform>> prohibited;
  for (Ref<IVPDetachController> controller : FindAllInChildren<IVPDetachController>()) {
    Append(statics, controller->GetStaticDetachables());
    Append(dynamics, controller->GetDynamicDetachables());
    for (Ref<Transform> intact : controller->GetIntactRoots()) {
      // Only the children are barred, so an intact root can itself be moved, with its children
      // still below it.
      for (Ref<Transform> child : intact->GetChildren()) prohibited.insert(child);
    }
    for (Ref<Transform> fixed : controller->GetUndetachables()) prohibited.insert(fixed);
  }

  std::unordered_set<Ref<Transform>> seen;
  KeepMovable(dynamics, prohibited, seen);
  DetachAll(dynamics, nDynamicRoots, true, recursive);
  KeepMovable(statics, prohibited, seen);
  DetachAll(statics, nStaticRoots, false, recursive);
}

void VPSceneRoot::DetachAll(const Transforms& transforms, int rootCount, bool isDynamic,
                            bool recursive) {
  const std::string_view kind = isDynamic ? "Dynamic" : "Static";
  Transforms receivers;
  // At least one receiver is made, whatever the count, because the rotation below divides by their
  // number.
  for (int i = 0; i < std::max(rootCount, 1); ++i) {
    const Ref<SceneObject> top =
        SceneObject::Create(fmt::format("{0} Detach Root {1}", kind, i), GetTransform());
    // Once top-level, it no longer switches with this root: it takes the present state here, and
    // later changes through `detachRoots`.
    top->SetActive(IsActive());
    top->GetTransform()->SetParent(nullptr);
    receivers.push_back(top->GetTransform());
  }
  Append(detachRoots, receivers);
  if (recursive && rootCount > 1) receivers = GrowTree(receivers, transforms.size(), kind);
  Append(detachLeaves, receivers);

  size_t next = 0;
  for (Ref<Transform> transform : transforms) {
    detachedFromOrigins.emplace_back(transform, transform->GetParent());
    transform->SetParent(receivers[next]);
    next = (next + 1) % receivers.size();
  }
  if (isDynamic) {
    spawnDynamicRoots = std::move(receivers);
    // Seven transforms over 3 receivers leave `next` at 1, so the first spawn goes to receiver 1.
    spawnDynamicRootInd = static_cast<int>(next);
  }
}

void VPSceneRoot::DoUndoDetach() {
  for (auto [moved, origin] : detachedFromOrigins) {
    // If the old parent is gone by now, this root takes its place.
    if (moved) moved->SetParent(origin ? origin : GetTransform());
  }
  // What is left was spawned while the scene was detached, and must outlive the detach roots.
  for (Ref<Transform> leaf : detachLeaves) {
    if (!leaf) continue;
    for (Ref<Transform> spawned : leaf->GetChildren()) spawned->SetParent(GetTransform());
  }
  for (Ref<Transform> top : detachRoots) {
    if (top) DestroyImmediately(top->GetSceneObject());
  }
  detachedFromOrigins.clear();
  detachRoots.clear();
  detachLeaves.clear();
  spawnDynamicRoots.clear();
  detachActive = false;
}

Ref<Transform> VPSceneRoot::GetDynamicSpawnRoot() {
  if (!detachActive) return GetTransform();
  const Ref<Transform> root = spawnDynamicRoots.at(spawnDynamicRootInd);
  spawnDynamicRootInd = (spawnDynamicRootInd + 1) % static_cast<int>(spawnDynamicRoots.size());
  return root;
}

}  // namespace vp
