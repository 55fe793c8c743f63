#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPRoom;
class VPSpawnPoint;

/// Sends the player to a point in the mech when anything enters its trigger.
class DataBodyTeleporter final : public Component {
  VP_DESCRIBED(DataBodyTeleporter);

  void WhenWoken() override;
  void WhenTriggerEntered(Collider& other) override;

  Ref<VPSpawnPoint> teleportTarget;
  Ref<Collider> col;  // its own when empty
};

/// Sends the player to a target on request, unless the player is in the excluded room by then.
class TeleportPlayerToTarget final : public Component {
 public:
  void TeleportPlayer();
  void TeleportPlayerAfterDelay();

 private:
  VP_DESCRIBED(TeleportPlayerToTarget);

  Routine DelayedTeleport();

  Ref<Transform> target;
  float DelayedTeleportWaitTime = 0.5f;
  Ref<VPRoom> exclusionRoom;  // optional
};

}  // namespace vp
