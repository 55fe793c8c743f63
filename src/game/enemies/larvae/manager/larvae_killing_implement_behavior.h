#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

/// Marks an object as a weapon against larvae. Roommates take a blow from one as a punch.
class LarvaeKillingImplementBehavior final : public VPObjectBehavior {
 public:
  /// The impact speeds, in metres a second, that kill a larva and that knock one out of its prop.
  float collisionKillVelocity = 1.0f;
  float collisionEvictVelocity = 0.5f;

 private:
  VP_DESCRIBED(LarvaeKillingImplementBehavior);
};

}  // namespace vp
