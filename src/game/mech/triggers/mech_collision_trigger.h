#pragma once

#include "engine/scene/component.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

/// A trigger volume that tells when the mech comes in and when it has left. It puts itself on the
/// layer that the mech sets off.
class MechCollisionTrigger : public Component, public IResettable {
 public:
  enum class PrimaryEvents { OnPlayerEnter = 0, OnPlayerExit = 1, Both = 2 };
  /// What `OnPlayerEnter` waits for: nothing, the end of a scrunch's pull, or of all of it.
  enum class ScrunchProbeFireModes {
    Immediate = 0,
    OnScrunchComplete = 1,
    OnUnscrunchComplete = 2
  };

  Event<> OnPlayerEnter;
  Event<> OnPlayerExit;
  /// The probe that runs ahead of a scrunch counts as the mech.
  bool includeScrunchProbe = false;
  ScrunchProbeFireModes ScrunchProbeFireMode = ScrunchProbeFireModes::Immediate;
  bool playOnce = false;  ///< Deactivates its object at the first entry.
  bool useReset = false;  ///< A soft reset then brings it back.
  bool useChildTriggers = false;
  PrimaryEvents primaryEventType = PrimaryEvents::OnPlayerEnter;
  /// Set by every entry; leaving does not clear it.
  bool HasMechPassedInside = false;

  bool IsMechInside() const { return actualMechInside || scrunchProbeInside; }
  /// The mech's own collider, not its scrunch probe.
  bool IsMechColliderInside() const { return actualMechInside; }
  void ResetFiredInsideCheck() { HasMechPassedInside = false; }
  void InvokeOnPlayerEnter(Ref<Collider> /*other*/ = nullptr) { OnPlayerEnter.Raise(); }

  /// Follows whichever events the level's designer chose. The listener is as for `Event::Add`.
  template <class Owner, class Listener>
  void SubscribeToPrimaryEvent(Owner& owner, Listener listener) {
    if (primaryEventType != PrimaryEvents::OnPlayerExit) OnPlayerEnter.Add(owner, listener);
    if (primaryEventType != PrimaryEvents::OnPlayerEnter) OnPlayerExit.Add(owner, listener);
  }
  template <class Method>
  void UnsubscribeFromPrimaryEvent(const ListenerOwner& owner, Method method) {
    if (primaryEventType != PrimaryEvents::OnPlayerExit) OnPlayerEnter.Remove(owner, method);
    if (primaryEventType != PrimaryEvents::OnPlayerEnter) OnPlayerExit.Remove(owner, method);
  }

  void DoReset() override;
  bool ResetIgnoresCheckpoints() const override { return false; }

 protected:
  void WhenWoken() override;
  void WhenDisabled() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

 private:
  VP_DESCRIBED(MechCollisionTrigger);

  enum class Visitor { Other, Mech, Probe };

  void AfterFrame() override;

  Visitor Classify(const Collider& other) const;
  bool CanFire() const;
  Routine C_DelayedEnter();

  bool actualMechInside = false;
  bool scrunchProbeInside = false;
};
VP_ENUM(MechCollisionTrigger::PrimaryEvents, OnPlayerEnter, OnPlayerExit, Both);
VP_ENUM(MechCollisionTrigger::ScrunchProbeFireModes, Immediate, OnScrunchComplete,
        OnUnscrunchComplete);

}  // namespace vp
