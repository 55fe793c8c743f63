#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

/// A scoop of ice cream on a grabbable object.
class IceCream final : public VPObjectBehavior {
 public:
  /// An acolyte's mouth has taken the scoop.
  void ForAcolytesTrigger();

 private:
  VP_DESCRIBED(IceCream);
};

/// A cone that catches scoops.
class IceCreamCone final : public VPObjectBehavior {
 public:
  /// Lets go of the cone and sends it back to where it came from.
  void SimpleRespawn();

 private:
  VP_DESCRIBED(IceCreamCone);
};

}  // namespace vp
