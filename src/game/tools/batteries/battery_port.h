#pragma once

#include "engine/scene/transform.h"

namespace vp {

class Battery;

/// A socket of the grid. It stands beside a rigid body, whose colliders the batteries watch for.
class BatteryPort final : public Component {
 public:
  bool occupied = false;
  Ref<Battery> battery;
  int row = 0;
  int column = 0;

  /// Seats the battery: at once during set-up, else by turning it and sliding it in.
  void Connect(Battery& b, bool initialSetup);
  void Vacate();

 private:
  VP_DESCRIBED(BatteryPort);

  Routine Insert(Ref<Battery> b);

  Ref<Transform> targetPosition;
  Quat targetRotation;
};

/// A bar that an alligator clip can bite.
class BatteryTerminal final : public Component {
 public:
  Ref<Collider> attachBarBounds;
  Ref<Transform> clampSetupAttachPoint;  ///< The pose of a clip that is restored onto it.
  Ref<Battery> battery;                  ///< A worminal's terminals have none.
  bool hot = false;
  bool occupied = false;

 private:
  VP_DESCRIBED(BatteryTerminal);
};

}  // namespace vp
