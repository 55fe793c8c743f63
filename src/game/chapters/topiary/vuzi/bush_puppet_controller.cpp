#include "game/chapters/topiary/vuzi/bush_puppet_controller.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(BushPuppetController, Component) {}

RoutineHandle BushPuppetController::FireBarrage(VPSpatialTarget /*target*/, int /*numShots*/,
                                                float /*shotAimTime*/,
                                                float /*shotIntervalDuration*/,
                                                bool /*allMustMiss*/,
                                                float /*targetOffsetRadius*/) {
  barrageRoutine.StopIfActive();
  // TODO(topiary): aim and fire the shots, one after another, from the puppet's pool.
  barrageRoutine = GlobalCoroutineContainer::EmptyCoroutine();
  return barrageRoutine;
}

}  // namespace vp
