#pragma once

#include "engine/scene/component.h"

namespace vp {

class LaserSystem;
class VPAudioEvent;

/// The zap of the mech seen from outside.
class RoroNpcLaserController final : public Component {
 public:
  Ref<LaserSystem> _laserSystem;
  Ref<VPAudioEvent> _laserSound;  ///< Optional.

  /// The beam reaches the target over `zapDuration` seconds and holds it until `duration` seconds
  /// from the start; the handle ends when it switches off.
  RoutineHandle DoLaser(Ref<Transform> target, float duration, float zapDuration);

 private:
  VP_DESCRIBED(RoroNpcLaserController);

  Routine C_DoLaser(Ref<Transform> target, float duration, float zapDuration);
};

}  // namespace vp
