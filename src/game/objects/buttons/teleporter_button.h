#pragma once

#include "engine/scene/component.h"

namespace vp {

class ObjectButtonReal;
class VPSpawnPoint;

/// Sends the player to a spawn point's pose as its button comes back up.
class TeleporterButton final : public Component {
 public:
  void TeleportPlayer();

 private:
  VP_DESCRIBED(TeleporterButton);

  void WhenEnabled() override;
  void WhenDisabled() override;

  Ref<ObjectButtonReal> button;
  Ref<VPSpawnPoint> teleportTarget;
};

}  // namespace vp
