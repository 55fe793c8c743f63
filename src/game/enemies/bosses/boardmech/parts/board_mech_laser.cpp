/*
 * Runs the beam from charge to burn to damage. StartLaser and StopLaser switch the whole set of
 * beam objects, sounds and particles, while EveryFrame stretches the beam from laserOrigin to
 * whatever laserTarget reports. A sweep feeds that target through sweepEndPoint, which its routine
 * recomputes each frame from a raycast, and the same raycast decides between ground and obstacle
 * effects and whether the damage trigger is active. Charging is a separate routine, and a caller
 * that wants a beam afterwards must start it.
 */
#include "game/enemies/bosses/boardmech/parts/board_mech_laser.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

namespace {

/// Solid ground and scenery: what the beam burns on.
constexpr int kBeamMask = 1024;
// The ray goes past the aim point, so that it can still find a surface behind it: an aim 20 m away
// is searched to 60 m.
constexpr float kBeamReachFactor = 3.0f;

}  // namespace

VP_DESCRIBE(BoardMechLaser, Component) {
  VP_FIELDS(laserOrigin, tipTrans, debugTarget, mechDamager, hitAnythingParticles,
            hitGroundParticles, hitObstacleParticles, fx_chargeUp, scalableBeamRoot, sfx_warnLaser,
            sfx_chargeLoop, sfx_laserLoop, sfx_laserBurnLoop, sfx_laserHitPlayer, onLaserHitMech);
  VP_OPERATIONS(StartLaserDebug, StopLaser, DamageMechFromLaser);
  VP_READOUT("isLasering", self.IsLasering());
}

void BoardMechLaser::WhenStarted() {
  if (mechDamager) mechDamager->OnPlayerEnter.Add(*this, &BoardMechLaser::DamageMechFromLaser);
  InitializeEmitterGroup(hitAnythingParticles, hitAnythingEmitters);
  InitializeEmitterGroup(hitGroundParticles, hitGroundEmitters);
  InitializeEmitterGroup(hitObstacleParticles, hitObstacleEmitters);
  // Puts whatever the scene left active into the idle state, once the emitter lists are filled.
  StopLaser();
}

void BoardMechLaser::InitializeEmitterGroup(const std::vector<Ref<ParticleSystem>>& systems,
                                            std::vector<Ref<ParticleSystem>>& emitters) {
  emitters.clear();
  for (const Ref<ParticleSystem>& system : systems) {
    if (system) emitters.push_back(system);
  }
  SetEmitterGroupEnabled(emitters, false);
}

void BoardMechLaser::SetEmitterGroupEnabled(const std::vector<Ref<ParticleSystem>>& emitters,
                                            bool enabled) {
  for (const Ref<ParticleSystem>& emitter : emitters) {
    if (emitter) emitter->emissionEnabled = enabled;
  }
}

// Takes the reference itself and clears it, so that a second call does nothing and no later update
// reaches a stopped sound.
void BoardMechLaser::StopEmitter(Ref<VPAudio::VPAudioEmitter>& emitter) {
  if (emitter) emitter->Stop();
  emitter = nullptr;
}

void BoardMechLaser::StopLaser() {
  isLasering = false;
  SetEmitterGroupEnabled(hitAnythingEmitters, false);
  SetEmitterGroupEnabled(hitGroundEmitters, false);
  SetEmitterGroupEnabled(hitObstacleEmitters, false);
  StopEmitter(laserLoopEmitter);
  StopEmitter(laserBurnEmitter);
  if (mechDamager) mechDamager->GetSceneObject()->SetActive(false);
  if (scalableBeamRoot) scalableBeamRoot->GetSceneObject()->SetActive(false);
  // A stopped routine never reaches its own cleanup, so the charge effect and its sound are ended
  // here, after the routine that drives them.
  laserChargeRoutine.StopIfActive();
  if (fx_chargeUp) fx_chargeUp->Stop();
  StopEmitter(laserChargeEmitter);
}

void BoardMechLaser::StartLaser(VPSpatialTarget target) {
  isLasering = true;
  if (mechDamager) mechDamager->GetSceneObject()->SetActive(true);
  // This group stays on for as long as the beam does; the ground and obstacle groups are chosen
  // per frame by the sweep.
  SetEmitterGroupEnabled(hitAnythingEmitters, true);
  laserTarget = std::move(target);
  const Vec3 tip = tipTrans->GetPosition();
  if (sfx_laserLoop) laserLoopEmitter = sfx_laserLoop->PlayEvent(tip, VPSpaces::World);
  if (sfx_laserBurnLoop) laserBurnEmitter = sfx_laserBurnLoop->PlayEvent(tip, VPSpaces::World);
  // The burn loop plays silently from the start, and the sweep only changes its volume, so it need
  // not be restarted at each obstacle.
  if (laserBurnEmitter) laserBurnEmitter->GetBackingData().volume = 0.0f;
  if (scalableBeamRoot) scalableBeamRoot->GetSceneObject()->SetActive(true);
}

void BoardMechLaser::StartLaserDebug() { StartLaser(VPSpatialTarget(debugTarget)); }

void BoardMechLaser::EveryFrame() {
  if (!isLasering) return;
  const Vec3 end = laserTarget.GetPosition();
  const Vec3 origin = laserOrigin->GetPosition();
  if (scalableBeamRoot) {
    scalableBeamRoot->SetPosition(origin);
    scalableBeamRoot->LookAt(end);
    const Vec3 scale = scalableBeamRoot->GetLocalScale();
    // Only z follows the length; x and y keep the thickness set on the beam root.
    scalableBeamRoot->SetLocalScale({scale.x, scale.y, Distance(origin, end)});
  }
  tipTrans->SetPosition(end);
  tipTrans->SetRotation(Quat::LookRotation(Vec3::Forward(), origin - end));
  // Both loops move with the end point, so the sound comes from where the beam lands.
  for (const Ref<VPAudio::VPAudioEmitter>& emitter : {laserLoopEmitter, laserBurnEmitter}) {
    if (emitter) emitter->GetTransform()->SetPosition(end);
  }
}

RoutineHandle BoardMechLaser::ChargeLaser(float chargeDuration) {
  laserChargeRoutine.StopIfActive();
  laserChargeRoutine = GlobalCoroutineContainer::AddThread(C_ChargeLaser(chargeDuration), this);
  return laserChargeRoutine;
}

Routine BoardMechLaser::C_ChargeLaser(float chargeDuration) {
  if (fx_chargeUp) fx_chargeUp->Play();
  if (sfx_chargeLoop) {
    laserChargeEmitter = sfx_chargeLoop->PlayEvent(laserOrigin->GetPosition(), VPSpaces::World);
  }
  float t = 0.0f;
  while (t < 1.0f) {
    // A charge of no length is full at once.
    t = chargeDuration > 0.0f ? Math::Min(t + Time::Delta() / chargeDuration, 1.0f) : 1.0f;
    // Squaring makes the build-up slow at first and steep at the end. Halfway through, t is 0.5
    // and eased 0.25, which gives a particle speed of 0.975 and a pitch of 1.375.
    const float eased = t * t;
    if (fx_chargeUp) fx_chargeUp->simulationSpeed = Math::Lerp(0.3f, 3.0f, eased);
    if (laserChargeEmitter)
      laserChargeEmitter->GetBackingData().pitch = Math::Lerp(0.5f, 4.0f, eased);
    co_yield Wait::NextFrame();
  }
  StopEmitter(laserChargeEmitter);
  if (fx_chargeUp) fx_chargeUp->Stop();
}

RoutineHandle BoardMechLaser::LaserSweep(std::shared_ptr<BoardMechBody::LaserSweepTask> task) {
  // The stopped sweep cannot reach the StopLaser at its end, so it is called here. Otherwise
  // StartLaser would overwrite the emitters of loops that are still playing.
  if (sweepRoutine.IsActive()) {
    sweepRoutine.Stop();
    StopLaser();
  }
  sweepRoutine = GlobalCoroutineContainer::AddThread(C_LaserSweep(std::move(task)), this);
  return sweepRoutine;
}

Routine BoardMechLaser::C_LaserSweep(std::shared_ptr<BoardMechBody::LaserSweepTask> task) {
  // The target is read once, so the path stays fixed even if the target moves; the beam's origin
  // is read afresh each frame.
  const Vec3 target = task->target.GetPosition();
  const Vec3 origin = laserOrigin->GetPosition();
  // A sideways vector, level with the ground, at right angles to the line of fire. With a radius
  // of 4 the aim runs from 4 m on one side, through the target at t = 0.5, to 4 m on the other;
  // the sign of sweepDirection picks the side it starts from.
  const Vec3 lateral = Cross((target - origin).Normalized(), Vec3::Up()) *
                       (static_cast<float>(task->sweepDirection) * task->sweepRadius);
  sweepEndPoint = target + lateral;
  // StartLaser takes a target that reads sweepEndPoint on demand, so the first value must be set
  // before this call.
  StartLaser(VPSpatialTarget([this] { return sweepEndPoint; }, this));
  float t = 0.0f;
  while (t < 1.0f) {
    // A duration of zero or less completes the sweep in a single step.
    t += task->sweepDuration > 0.0f ? Time::Delta() / task->sweepDuration : 1.0f;
    const Vec3 aim = Lerp(target + lateral, target - lateral, t);
    const Vec3 from = laserOrigin->GetPosition();
    const float reach = Distance(from, aim) * kBeamReachFactor;
    const RayHit hit = Physics::Raycast(Ray(from, (aim - from).Normalized()), reach,
                                        LayerMask(kBeamMask), Triggers::Ignore);
    Ref<IBoardMechHitReceiver> receiver;
    const bool onObstacle =
        hit && hit.GetBody() && IBoardMechHitReceiver::TryGetFromCollider(hit.collider, receiver);
    // Without a hit the beam ends at the aim point in the air, and both surface effects stay off.
    sweepEndPoint = hit ? hit.point : aim;
    const bool mechInside = mechDamager && mechDamager->IsMechInside();
    SetEmitterGroupEnabled(hitGroundEmitters, hit && !onObstacle && !mechInside);
    SetEmitterGroupEnabled(hitObstacleEmitters, onObstacle);
    if (mechDamager) {
      const Ref<SceneObject> damager = mechDamager->GetSceneObject();
      // The states match exactly when a change is due: active with an obstacle in the way, or
      // inactive without one. SetActive is therefore called only on a transition.
      if (damager->IsActiveSelf() == onObstacle) damager->SetActive(!onObstacle);
    }
    if (laserBurnEmitter) laserBurnEmitter->GetBackingData().volume = onObstacle ? 1.0f : 0.0f;
    co_yield Wait::NextFrame();
  }
  StopLaser();
}

void BoardMechLaser::DamageMechFromLaser() {
  const float now = Time::Now();
  // An entry within the cooldown is dropped whole, with no damage, sound or event: after a hit at
  // 10 s, one at 11 s is ignored and one at 11.5 s counts. The timestamp starts one cooldown below
  // zero, so a hit at time 0 is accepted.
  if (now - lastDamageTimestamp < kDamageCooldown) return;
  lastDamageTimestamp = now;
  if (Duzu9000::i) Duzu9000::i->DamageMech(kDamage, true);
  if (sfx_laserHitPlayer) sfx_laserHitPlayer->PlayEvent(tipTrans->GetPosition(), VPSpaces::World);
  onLaserHitMech.Raise();
}

}  // namespace vp
