#pragma once

#include "engine/scene/component.h"

namespace vp {

class InfiniteGridController;
class VPDirectSpawnPoint;
class VPMech;

/// Keeps the mech near the origin on the endless grid, by moving it and all around it back.
class InfiniteGridMechSyncer final : public Component {
 public:
  /// Seconds that the mech must have spent beyond the limit.
  static constexpr float SHIFT_DELAY = 2.0f;

 private:
  VP_DESCRIBED(InfiniteGridMechSyncer);

  void WhenWoken() override;
  void EveryFrame() override;
  void FixPositions(VPMech& mech);

  Ref<InfiniteGridController> _gridController;
  float _maxMag = 400.0f;  // the limit, horizontally from the origin
  bool _useShiftTimer = true;

  float _currentMag = 0.0f;
  float _shiftTimer = 0.0f;
  Ref<VPDirectSpawnPoint> _recenterSpawn;
};

}  // namespace vp
