#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Relays the start of each contact of its object, and says which relay it came from.
class CollisionEventReporter final : public Component {
 public:
  using OnCollisionDelegate = Event<CollisionEventReporter&, const Collision&>;
  using OnTriggerDelegate = Event<CollisionEventReporter&, Collider&>;

  OnCollisionDelegate OnCollision;
  OnTriggerDelegate OnTrigger;

 private:
  VP_DESCRIBED(CollisionEventReporter);

  void WhenCollisionEntered(const Collision& collision) override;
  void WhenTriggerEntered(Collider& other) override;
};

}  // namespace vp
