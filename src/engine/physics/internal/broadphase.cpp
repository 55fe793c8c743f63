/*
 * Finds the shapes near a box or along a moving one, using a Bullet tree of boxes looser than the
 * shapes. Place leaves the tree alone while a shape stays within its loose box, and Balance
 * rebuilds it after many additions. Both queries share one descent and differ only in their test
 * of a node.
 */
#include "engine/physics/internal/broadphase.h"

#include <algorithm>
#include <utility>

namespace vp::physics {
namespace {

/// How far a shape can move before its pairs are looked for again.
constexpr float kSlack = 0.06f;
/// Contacts are found this far from a surface.
constexpr float kContactReach = 0.01f;
constexpr int kAddsBeforeBalance = 32;

template <class Test>
void Descend(const btDbvtNode* node, const Test& mayHold, FunctionRef<void(Shape&)> visit) {
  for (; node && mayHold(node->volume); node = node->childs[1]) {
    // A leaf keeps its shape in the storage of its children, so it must return before either child
    // is read.
    if (node->isleaf()) return visit(*static_cast<Shape*>(node->data));
    Descend(node->childs[0], mayHold, visit);
  }
}

}  // namespace

bool Broadphase::Place(Shape& shape) {
  const Box needed = shape.box.Grown(kContactReach);
  // The loose box reaches 0.06 beyond the needed one, so a shape can shift by that much before its
  // leaf changes.
  if (shape.leaf && shape.leaf->volume.Contain(btDbvtVolume::FromMM(needed.min, needed.max))) {
    return false;
  }
  const Box loose = needed.Grown(kSlack);
  btDbvtVolume volume = btDbvtVolume::FromMM(loose.min, loose.max);
  if (shape.leaf) {
    tree.update(shape.leaf, volume);
  } else {
    shape.leaf = tree.insert(volume, &shape);
    ++addedSinceBalance;
  }
  return true;
}

void Broadphase::Remove(Shape& shape) {
  if (shape.leaf) tree.remove(std::exchange(shape.leaf, nullptr));
  addedSinceBalance = std::min(addedSinceBalance, tree.m_leaves);
}

void Broadphase::Balance() {
  // A tree of 100 leaves waits for 50 additions, a small one for 32.
  if (addedSinceBalance < std::max(kAddsBeforeBalance, tree.m_leaves / 2)) return;
  addedSinceBalance = 0;
  tree.optimizeTopDown(8);
}

void Broadphase::VisitNear(const Box& box, FunctionRef<void(Shape&)> visit) const {
  const btDbvtVolume query = btDbvtVolume::FromMM(box.min, box.max);
  Descend(tree.m_root, [&](const btDbvtVolume& node) { return Intersect(node, query); }, visit);
}

void Broadphase::VisitAlong(const Box& box, const Sweep& sweep,
                            FunctionRef<void(Shape&)> visit) const {
  const float *low = box.min, *high = box.max, *direction = sweep.direction;
  const auto isCrossed = [&](const btDbvtVolume& node) {
    const float *nodeLow = node.Mins(), *nodeHigh = node.Maxs();
    float enter = 0.0f;
    // Read afresh for each node, so a sweep that the visitor shortened skips more of the tree.
    float leave = sweep.length;
    for (int axis = 0; axis < 3; ++axis) {
      // These are the offsets at which the overlap on this axis starts and ends. A box from 0 to 1
      // moving forward at a node from 3 to 4 overlaps it between 2 and 4.
      const float first = nodeLow[axis] - high[axis];
      const float last = nodeHigh[axis] - low[axis];
      // An axis without motion cannot be divided by; the boxes must overlap on it from the start.
      if (direction[axis] == 0.0f) {
        if (first > 0.0f || last < 0.0f) return false;
        continue;
      }
      const bool isForward = direction[axis] > 0.0f;
      enter = std::max(enter, (isForward ? first : last) / direction[axis]);
      leave = std::min(leave, (isForward ? last : first) / direction[axis]);
    }
    return enter <= leave;
  };
  Descend(tree.m_root, isCrossed, visit);
}

}  // namespace vp::physics
