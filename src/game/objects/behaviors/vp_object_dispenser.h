#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class VPObject;

/// Hands out a stack of objects one at a time, and slides so that the next takes the place of the
/// last. A scene reset does not refill it.
class VPObjectDispenser : public Component {
 public:
  /// Those still in it, the front one first. They are its children.
  std::vector<Ref<VPObject>> vPObjects;
  float moveDistance = 0.0f;
  Ref<Transform> spawnPoint;  ///< The dispenser slides against its up axis.

  /// Frees the first listed object that a player's hand holds.
  virtual void OnVPGrabbed();
  virtual Routine MoveVPO();

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(VPObjectDispenser);
};

}  // namespace vp
