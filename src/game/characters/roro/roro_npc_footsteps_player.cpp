/*
 * Plays footsteps at a pace set by the controller's horizontal speed; jumping or slowing to the
 * minimum restarts the wait for the next step.
 */
#include "game/characters/roro/roro_npc_footsteps_player.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/locomotion/mech_motion_controllers.h"

namespace vp {

VP_DESCRIBE(RoroNpcFootstepsPlayer, Component) {
  VP_FIELDS(_controller, _minimumSpeed, _maximumSpeed, _stepTime, _footstepSfx);
  VP_OPERATIONS(PlayFootStep);
}

void RoroNpcFootstepsPlayer::PlayFootStep() { _footstepSfx->PlayOnSelf(); }

void RoroNpcFootstepsPlayer::EveryFrame() {
  Vec3 velocity = _controller->GetVelocity();
  velocity.y = 0.0f;
  const float speed = Math::Clamp(velocity.Length(), 0.0f, _maximumSpeed);
  if (_controller->IsJumping() || speed <= _minimumSpeed) {
    timer = 0.0f;
    return;
  }
  // As tuned: the timer does not rise at 1 m/s or below.
  timer += (speed - 1.0f) * Time::Delta() / _maximumSpeed;
  // With _maximumSpeed 5 and a speed of 3, the timer rises by 0.4 per second, so a _stepTime of
  // 0.5 gives a step about every 1.25 seconds.
  if (timer <= _stepTime) return;
  timer = 0.0f;
  PlayFootStep();
}

}  // namespace vp
