#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class VPRoom;
class VPSpawnPoint;

/// Keeps the mech out of some rooms of the world until the story lets it in.
class VPRoomRestriction final : public Component {
 public:
  void SetIsActive(bool isActive);
  /// Sends the player to the kick spawn nearest to the mech, and stops the mech.
  void KickPlayerFromRLD();

 private:
  VP_DESCRIBED(VPRoomRestriction);

  void WhenWoken() override;
  void EveryFrame() override;

  std::vector<Ref<VPRoom>> _restrictedRooms;
  std::vector<Ref<VPSpawnPoint>> _kickSpawns;
  float _kickThreshold = 1.0f;  // unscaled seconds
  float _kickTimer = 0.0f;
  bool _isActive = false;
};

/// Marks the object that runs a room of the interior.
class BaseInteriorRoomController : public Component {
  VP_DESCRIBED(BaseInteriorRoomController);
};

}  // namespace vp
