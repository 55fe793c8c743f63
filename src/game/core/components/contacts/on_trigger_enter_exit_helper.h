#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Relays what enters and leaves the trigger on its object.
class OnTriggerEnterExitHelper final : public Component {
 public:
  /// Carries the other collider and the relay it came through.
  using TriggerReporterDelegate = Event<Collider&, OnTriggerEnterExitHelper&>;

  /// The relay on the collider's object, added if need be. A solid collider is made a trigger.
  static Ref<OnTriggerEnterExitHelper> Get(Collider& collider);

  /// Also subscribes two methods of `owner`, each once however often this is called. A method takes
  /// the other collider, or that and the relay; either may be `nullptr`.
  template <class Owner, class Enter, class Exit>
  static Ref<OnTriggerEnterExitHelper> Get(Owner& owner, Enter onTriggerEnter, Exit onTriggerExit,
                                           Collider& collider) {
    const Ref<OnTriggerEnterExitHelper> relay = Get(collider);
    Subscribe(owner, onTriggerEnter, relay->OnTriggerEnterEvent,
              relay->OnTriggerEnterEventWithReporter);
    Subscribe(owner, onTriggerExit, relay->OnTriggerExitEvent,
              relay->OnTriggerExitEventWithReporter);
    return relay;
  }

  Event<Collider&> OnTriggerEnterEvent;
  Event<Collider&> OnTriggerExitEvent;
  /// Raised after the plain ones.
  TriggerReporterDelegate OnTriggerEnterEventWithReporter;
  TriggerReporterDelegate OnTriggerExitEventWithReporter;

 private:
  VP_DESCRIBED(OnTriggerEnterExitHelper);

  template <class Owner, class Method>
  static void Subscribe(Owner& owner, Method method, Event<Collider&>& plain,
                        TriggerReporterDelegate& withReporter) {
    if constexpr (std::is_invocable_v<Method, Owner&, Collider&, OnTriggerEnterExitHelper&>) {
      withReporter.AddUnique(owner, method);
    } else if constexpr (!std::is_null_pointer_v<Method>) {
      plain.AddUnique(owner, method);
    }
  }

  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
};

}  // namespace vp
