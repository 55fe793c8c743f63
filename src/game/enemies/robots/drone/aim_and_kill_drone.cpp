/*
 * Plays a scripted shot as one routine: the drone charges with sound and particles while turning
 * toward its target, then fires its cannon once. The target is looked up again every frame, so the
 * drone follows one that moves. A cluster starts this routine on each of its drones in the same
 * call, and they then run independently.
 */
#include "game/enemies/robots/drone/aim_and_kill_drone.h"

#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/lasers/enemy_weapons.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(AimAndKillDrone, Component) {
  VP_FIELDS(targetType, customTarget, ensureKill, rotateSpeed, chargeTime, chargePFX, cannon);
  VP_OPERATIONS(AimAtTargetAndKill);
}

VP_DESCRIBE(AimAndKillCluster, Component) {
  VP_FIELDS(killDrones);
  VP_OPERATIONS(Kill);
}

Ref<Transform> AimAndKillDrone::GetTarget() const {
  switch (targetType) {
    case TargetType::Mech:
      return VPPlayerGlobals::I->mech->eyeCenter;
    case TargetType::Custom:
      // Must be set when targetType is Custom, since the routine uses the result unchecked.
      return customTarget;
    case TargetType::Headset:
      break;
  }
  return VPPlayerGlobals::I->pilotableHeadset->GetTransform();
}

void AimAndKillDrone::AimAtTargetAndKill() {
  GlobalCoroutineContainer::AddThread(C_AimAndKill(), this);
}

Routine AimAndKillDrone::C_AimAndKill() {
  VPEnemySoundEventPool& sounds = *VPGlobals::I->audioManager->enemySoundPool;
  const Ref<VPAudio::VPAudioEmitter> chargeEmitter =
      sounds.TryPlaySfx(EnemySoundType::HoverDroneCharge, GetTransform());
  chargePFX->Play();
  const Ref<Transform> self = GetTransform();
  for (float timer = 0.0f; timer < 1.0f;) {
    // The timer runs from 0 to 1 as a share of chargeTime: at 0.5 s, a frame of 0.02 s adds 0.04,
    // which makes about 25 frames.
    timer += Time::Delta() / chargeTime;
    const Quat look = Quat::LookRotation(GetTarget()->GetPosition() - self->GetPosition());
    // Degrees per frame, whatever the frame's length.
    self->SetRotation(RotateTowards(self->GetRotation(), look, rotateSpeed));
    co_yield Wait::NextFrame();
  }
  // The emitter can be empty, in which case there is no charge sound to stop.
  if (chargeEmitter) chargeEmitter->Stop();
  chargePFX->Stop();
  sounds.TryPlaySfx(EnemySoundType::HoverDroneFire, GetTransform());
  // The capped turn may not have reached the target by now. The shot leaves along firePoint's
  // forward axis, so this helps as far as firePoint turns with the cannon.
  if (ensureKill) cannon->GetTransform()->LookAt(GetTarget()->GetPosition());
  // With no shooter the bolt has no owner, so it does not ignore this drone's colliders, and a hit
  // on the mech is not reported to DroneManager.
  cannon->Fire(nullptr);
  co_yield Wait::NextFrame();
}

void AimAndKillCluster::Kill() {
  for (Ref<AimAndKillDrone> drone : killDrones) {
    if (drone) drone->AimAtTargetAndKill();
  }
}

}  // namespace vp
