/*
 * Runs a shot as one global routine: it shows the laser, sweeps the beam's end from its root to
 * the target, keeps it on the target as that moves, then hides the laser.
 */
#include "game/characters/roro/roro_npc_laser_controller.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/roro/laser_system.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(RoroNpcLaserController, Component) { VP_FIELDS(_laserSystem, _laserSound); }

RoutineHandle RoroNpcLaserController::DoLaser(Ref<Transform> target, float duration,
                                              float zapDuration) {
  return GlobalCoroutineContainer::AddThread(C_DoLaser(target, duration, zapDuration), this);
}

Routine RoroNpcLaserController::C_DoLaser(Ref<Transform> target, float duration,
                                          float zapDuration) {
  LaserSystem& laser = *_laserSystem;
  laser.GetSceneObject()->SetActive(true);
  float t = 0.0f;
  const Vec3 start = laser.GetRoot()->GetPosition();
  // Starts the beam with no length, so that an end left by an earlier shot is not shown.
  laser.SetEndPosition(start);
  if (_laserSound) _laserSound->PlayOnSelf();
  // A zapDuration of 0 skips this loop, and with it the division.
  while (t < zapDuration) {
    t += Time::Delta();
    laser.SetEndPosition(Lerp(start, target->GetPosition(), t / zapDuration));
    laser.UpdateLaser();
    co_yield Wait::NextFrame();
  }
  // The time carries on from the sweep: with 0.25 s frames, a zapDuration of 0.5 and a duration of
  // 2 give two passes above and six here.
  while (t < duration) {
    t += Time::Delta();
    laser.SetEndPosition(target->GetPosition());
    laser.UpdateLaser();
    co_yield Wait::NextFrame();
  }
  laser.GetSceneObject()->SetActive(false);
}

}  // namespace vp
