/*
 * Turns the trigger callbacks of one object into events that other code can subscribe to. The
 * second event of each pair names the relay, so one listener can serve several triggers and tell
 * them apart.
 */
#include "game/core/components/contacts/on_trigger_enter_exit_helper.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(OnTriggerEnterExitHelper, Component) {}

Ref<OnTriggerEnterExitHelper> OnTriggerEnterExitHelper::Get(Collider& collider) {
  const auto relay = collider.FindOrAddComponent<OnTriggerEnterExitHelper>();
  // Only trigger callbacks are relayed, so the collider is converted for good rather than refused.
  if (!collider.IsTrigger()) {
    Log::Warning("Collider: {} is not trigger, forcing!", collider.GetName());
    collider.SetTrigger(true);
  }
  return relay;
}

void OnTriggerEnterExitHelper::WhenTriggerEntered(Collider& other) {
  OnTriggerEnterEvent.Raise(other);
  OnTriggerEnterEventWithReporter.Raise(other, *this);
}

void OnTriggerEnterExitHelper::WhenTriggerExited(Collider& other) {
  OnTriggerExitEvent.Raise(other);
  OnTriggerExitEventWithReporter.Raise(other, *this);
}

}  // namespace vp
