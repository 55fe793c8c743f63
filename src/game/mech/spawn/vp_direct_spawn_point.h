#pragma once

#include "game/mech/spawn/vp_spawn_point.h"

namespace vp {

/// A spawn point that teleports the player to itself with its own flags, past the spawn manager.
class VPDirectSpawnPoint final : public VPSpawnPoint {
 public:
  bool AdjustResetInMech = false;  ///< Also puts the data body on its start point.
  bool ResetMovingPlatformDelta = false;

  /// Does nothing without a mech.
  void DirectTeleport(bool forceStopMech = true);

 private:
  VP_DESCRIBED(VPDirectSpawnPoint);

  bool _setRotation = true;  // or else the mech keeps its facing
  bool _setConfig = true;    // or else the set-up last spawned in
};

}  // namespace vp
