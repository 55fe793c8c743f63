/*
 * Forwards two engine callbacks to public events, adding itself as first argument so that one
 * handler can serve several relays.
 */
#include "game/core/components/contacts/collision_event_reporter.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(CollisionEventReporter, Component) {}

void CollisionEventReporter::WhenCollisionEntered(const Collision& collision) {
  OnCollision.Raise(*this, collision);
}

void CollisionEventReporter::WhenTriggerEntered(Collider& other) { OnTrigger.Raise(*this, other); }

}  // namespace vp
