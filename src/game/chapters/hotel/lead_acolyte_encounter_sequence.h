#pragma once

#include "engine/scene/component.h"

namespace vp {

/// The cave's encounter with the lead acolyte. The ice-cream props tell it what the player does
/// with them when the spa's hub is not there. Reached through `i`; null outside the cave scene.
// TODO(hotel): the encounter itself, as a scripted sequence, with what it does on these events.
class LeadAcolyteEncounterSequence final : public Component {
 public:
  using IceCreamEvent = Event<Ref<Transform>>;

  static inline Ref<LeadAcolyteEncounterSequence> i;

  IceCreamEvent OnGrabScoop;
  IceCreamEvent OnStackScoop;
  IceCreamEvent OnGrabCone;
  IceCreamEvent OnScoopEaten;

 private:
  VP_DESCRIBED(LeadAcolyteEncounterSequence);

  void WhenWoken() override { i = this; }
  void WhenDestroyed() override;
};

}  // namespace vp
