#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace vp {

/// A trigger volume for the player's data body. Its capsule and its head each raise the events.
class DataBodyCollisionTrigger final : public Component {
 public:
  bool AllowStandaloneDataBody = true;  ///< Reacts while the player is in the world.
  bool AllowInteriorDataBody = true;    ///< Reacts while the player is in the mech.
  Event<> OnPlayerEnter;
  Event<> OnPlayerExit;
  bool playerInside = false;

  bool PermitCollisions() const;

 private:
  VP_DESCRIBED(DataBodyCollisionTrigger);

  void WhenWoken() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

  Ref<Collider> col;
};

}  // namespace vp
