#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Relays the start of each contact of its object, and says which relay it came from.
class CollisionEventReporter final : public Component {
 public:
  Event<CollisionEventReporter&, const Collision&> OnCollision;
  Event<CollisionEventReporter&, Collider&> OnTrigger;

 private:
  VP_DESCRIBED(CollisionEventReporter);

  void WhenCollisionEntered(const Collision& collision) override;
  void WhenTriggerEntered(Collider& other) override;
};

}  // namespace vp
