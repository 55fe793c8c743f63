#pragma once

#include "game/objects/grabbing/grab_handle.h"

namespace vp {

/// Reports the player's hands as they enter and leave its trigger, once for each of their
/// colliders.
class DataHandTrigger final : public Component {
 public:
  HandAllow handsAllowed = HandAllow::both;
  Event<> OnHandEnter;
  Event<> OnHandExit;

 private:
  VP_DESCRIBED(DataHandTrigger);

  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  bool IsAllowedHand(const Collider& collider) const;
};

}  // namespace vp
