#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/physics/internal/shape.h"

namespace vp::physics {

/// A tree of loose boxes around the shapes. Visitors must not change it.
class Broadphase {
 public:
  /// Adds the shape or follows its box. True when its loose box had to change.
  bool Place(Shape& shape);
  void Remove(Shape& shape);
  /// Rebuilds the tree if much was added since the last time.
  void Balance();

  static Box GetLooseBox(const Shape& shape) {
    return {shape.leaf->volume.Mins(), shape.leaf->volume.Maxs()};
  }

  void VisitNear(const Box& box, FunctionRef<void(Shape&)> visit) const;
  /// The visitor may shorten the sweep.
  void VisitAlong(const Box& box, const Sweep& sweep, FunctionRef<void(Shape&)> visit) const;

 private:
  btDbvt tree;
  int addedSinceBalance = 0;
};

}  // namespace vp::physics
