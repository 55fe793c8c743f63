#pragma once

#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

/// Vuzi's puppet, which fires barrages of ballistic shots.
class BushPuppetController final : public Component {
 public:
  /// (Re)starts a barrage of `numShots` at the target, each aimed for `shotAimTime` seconds, and
  /// answers its handle.
  RoutineHandle FireBarrage(VPSpatialTarget target, int numShots, float shotAimTime,
                            float shotIntervalDuration, bool allMustMiss, float targetOffsetRadius);

 private:
  VP_DESCRIBED(BushPuppetController);

  RoutineHandle barrageRoutine;
};

}  // namespace vp
