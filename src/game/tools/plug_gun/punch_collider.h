#pragma once

#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace vp {

/// Reports the mech's boxing glove touching its colliders, solid or not, in flight or at rest.
class PunchCollider final : public Component {
 public:
  Event<> OnGloveEnter;
  Event<> OnGloveExit;
  bool fistInside = false;
  /// Before `OnGloveEnter`, when the contact is a solid one.
  Event<const Collision&> onGloveCollisionAction;

 private:
  VP_DESCRIBED(PunchCollider);

  void WhenCollisionEntered(const Collision& collision) override;
  void WhenCollisionExited(const Collision& collision) override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  void NoteExit(Ref<Collider> other);
};

/// Reports the mech's boxing glove flying into its trigger, out or back, and leaving it in any way.
class PunchTrigger final : public Component {
 public:
  Event<> OnGloveEnter;
  Event<> OnGloveExit;
  bool fistInside = false;
  /// At and below it, as of the wake.
  std::vector<Ref<Collider>> colliders;

 private:
  VP_DESCRIBED(PunchTrigger);

  void WhenWoken() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
};

}  // namespace vp
