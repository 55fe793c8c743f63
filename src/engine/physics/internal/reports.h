#pragma once

#include <vector>

#include "engine/physics/collision.h"

namespace vp::physics {

struct Pair;

enum class Touch { Entered, Stayed, Exited };

/// What a step has to tell the components. Their hooks may change anything, so the reports wait
/// until the step is over and name only what a `Ref` can.
class Reports {
 public:
  void Add(Touch touch, const Pair& pair);
  /// A touch found by a sweep, with one contact whose normal leads towards the pair's first shape.
  void AddInPassing(const Pair& pair, Vec3 point, Vec3 normal);
  /// Each goes to both colliders' objects and to their bodies' objects.
  void Deliver();

 private:
  struct Report {
    Touch touch;
    bool isTrigger;
    Ref<RigidBody> ownBody;
    Collision collision;  // as the pair's first shape sees it
    // What the second shape's body has touching the first.
    std::array<Ref<Collider>, Collision::kMaxTouching> otherTouching;
    int otherTouchingCount = 0;
  };

  static void DeliverOneSide(const Report& report);

  std::vector<Report> waiting;
};

}  // namespace vp::physics
