// The topiary snail's laser volleys from its eye stalks, its ram, and the punches to its eyes.

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/enemies/lasers/enemy_weapons.h"
#include "game/enemies/robots/snail/enemy_topiary_snail_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

namespace {

using State = EnemyTopiarySnailBrain::SnailState;

// Dividing by 25 keeps each eye's aim within 0.04 m of the target's own place.
constexpr float kAimJitter = 25.0f;  // the unit sphere divided by this, in metres
// A cosine: the cannon counts as on target within about 32 degrees.
constexpr float kOnTargetDot = 0.85f;
constexpr Vec2 kAskewLineEnd{0.1f, 0.2f};
constexpr float kBodyTurnRate = 90.0f;       // degrees per second
constexpr float kEyeHitBarkInterval = 5.0f;  // pause-friendly seconds
// The ram.
constexpr float kRamAlignedDot = 0.96f;
// A half turn takes 2 s at kBodyTurnRate; the rest is slack for a body that lags behind
// movementTarget.
constexpr float kMaxRamTurnTime = 4.5f;  // seconds
constexpr float kRamWindUp = 1.5f;
constexpr float kRamVolumeFrom = 0.05f;  // share of the run
constexpr float kRamRest = 0.5f;
constexpr int kRamDamage = 10;
constexpr float kRamShoveSpeed = 25.0f;  // m/s
constexpr float kRamShoveMass = 75.0f;
constexpr float kKnockAwaySpeed = 10.0f;
constexpr float kKnockAwayMass = 100.0f;

VPEnemySoundEventPool& Sounds() { return *VPGlobals::I->audioManager->enemySoundPool; }

}  // namespace

// Called on entering AimingLaser, so the offsets hold still for one whole aim instead of trembling
// from frame to frame. The target is looked up again here too.
void EnemyTopiarySnailBrain::SetRandomTargetOffsets() {
  for (int eye = 0; eye < kNumEyes; ++eye) {
    currentAttackTarget = FindAttackTarget();
    randomAttackTargetOffsetLocalSpace[eye] = Random::InUnitSphere() / kAimJitter;
  }
}

// The offset is added in the space of the target's parent, so it turns with that parent. Its z is
// dropped, and for a target without a parent the local position is already the world one.
Vec3 EnemyTopiarySnailBrain::AdjustedTargetPosition(int eye) const {
  const Vec3 offset = randomAttackTargetOffsetLocalSpace[eye];
  const Vec3 local = currentAttackTarget->GetLocalPosition() + Vec3(offset.x, offset.y, 0.0f);
  const Ref<Transform> parent = currentAttackTarget->GetParent();
  return parent ? parent->TransformPoint(local) : local;
}

void EnemyTopiarySnailBrain::PlayAimPFX() {
  for (Ref<ParticleSystem> pfx : aimPFX) {
    if (!pfx) continue;
    pfx->GetSceneObject()->SetActive(true);
    pfx->Play();
  }
}

void EnemyTopiarySnailBrain::PlayAimLoops() {
  Sounds().TryPlayLoopSfx(EnemySoundType::TopiarySnailAim, aimLoopLeftSFXHandle,
                          eyeCannons[0]->firePoint);
  Sounds().TryPlayLoopSfx(EnemySoundType::TopiarySnailAim, aimLoopRightSFXHandle,
                          eyeCannons[1]->firePoint);
}

void EnemyTopiarySnailBrain::StopAimLoop(int eye) {
  int& handle = eye == 0 ? aimLoopLeftSFXHandle : aimLoopRightSFXHandle;
  // A handle of -1 means that no loop was started for this eye.
  if (handle != -1) Sounds().StopLoopSfx(EnemySoundType::TopiarySnailAim, handle);
}

void EnemyTopiarySnailBrain::StopAimLoops() {
  StopAimLoop(0);
  StopAimLoop(1);
}

void EnemyTopiarySnailBrain::EnableLineRenderers(bool on) {
  for (Ref<LineRenderer> line : aimLines) {
    if (line) line->SetEnabled(on);
  }
}

// Runs in each frame of AimingLaser: turns the body and both stalks towards the target, draws the
// aim lines and counts up to the shot. The body is turned only through movementTarget, by at most
// 1.8 degrees in a frame of 0.02 s.
void EnemyTopiarySnailBrain::TickAim() {
  const float dt = Time::Delta();
  const Vec3 toTarget = LevelDirectionTo(currentAttackTarget->GetPosition());
  movementTarget->SetRotation(RotateTowards(movementTarget->GetRotation(),
                                            Quat::LookRotation(toTarget), kBodyTurnRate * dt));

  for (int eye = 0; eye < kNumEyes; ++eye) {
    const Vec3 target = AdjustedTargetPosition(eye);
    const Ref<Transform> stalk = xRotateRoots[eye];
    stalk->SetRotation(RotateTowards(
        stalk->GetRotation(), Quat::LookRotation(target - stalk->GetPosition(), stalk->GetUp()),
        aimMaxSpeed * dt));

    const Ref<Transform> firePoint = eyeCannons[eye]->firePoint;
    const Vec3 dir = (target - firePoint->GetPosition()).Normalized();
    const float distance = Distance(firePoint->GetPosition(), target);
    const bool onTarget = Dot(firePoint->GetForward(), dir) > kOnTargetDot;
    const Ref<LineRenderer> line = aimLines[eye];
    const Ref<Transform> lineT = line->GetTransform();
    // The ray starts at the line's own transform, not at the cannon's fire point, so that the
    // drawn line stops where it meets something. Trigger volumes do not stop it.
    const RayHit hit = Physics::Raycast(Ray(lineT->GetPosition(), lineT->GetForward()),
                                        maxCombatRange, aimMask, Triggers::Ignore);
    // On target, the line ends at the target or at a nearer obstacle: with the target 12 m off, a
    // hit at 7 m gives 7, and no hit gives 12. Otherwise it runs on to the hit or to
    // maxCombatRange, with its end slightly askew.
    if (onTarget) {
      const float length = hit ? Math::Min(distance, hit.distance) : distance;
      line->SetPosition(1, {0.0f, 0.0f, length});
    } else {
      const float length = hit ? hit.distance : maxCombatRange;
      line->SetPosition(1, {kAskewLineEnd.x, kAskewLineEnd.y, length});
    }
    line->SetEnabled(true);
    line->SetPosition(0, Vec3::Zero());
  }

  aimTimer += dt;
  // The check for an active routine keeps a second volley from starting over a running one.
  // C_Charge then leaves AimingLaser, which ends these ticks.
  if (aimTimer >= aimTime && !stateRoutine.IsActive()) {
    aimTimer = 0.0f;
    stateRoutine = GlobalCoroutineContainer::AddThread(C_ChargeAndFire(), this);
  }
}

Routine EnemyTopiarySnailBrain::C_ChargeAndFire() {
  co_yield C_Charge();
  co_yield C_Volley();
  // The state stays ShootingLaser through the cooldown, so the snail chooses no new action until
  // it is over.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(fireCooldown, this);
  // Makes the next decision a move or a ram, whatever the distance, so that two volleys do not
  // follow each other directly.
  forceMove = true;
  SetState(State::Aggroed);
  // Clearing the handle last is sound because entering Aggroed starts no routine; after a state
  // that does, this would drop the new handle.
  stateRoutine = {};
}

Routine EnemyTopiarySnailBrain::C_Charge() {
  if (!eyeCanAttack[0] && !eyeCanAttack[1]) {
    SetState(State::Aggroed);
    co_return;
  }
  SetState(State::ChargingLaser);
  PlayChargePFX();
  PlayChargeLoops();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(chargeTime, this);
  // Leaving ChargingLaser stops the particles but not these loops, so they are stopped here.
  StopChargeLoops();
}

Routine EnemyTopiarySnailBrain::C_Volley() {
  SetState(State::ShootingLaser);
  for (int shot = 0; shot < numAttacks; ++shot) {
    // The eyes take turns: four shots go to eyes 0, 1, 0, 1. The turn of a knocked-out eye passes
    // without a shot but still takes its timeBetweenShots, so the volley always lasts equally
    // long.
    const int eye = shot % kNumEyes;
    if (eyeCanAttack[eye]) eyeCannons[eye]->Fire(nullptr);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(timeBetweenShots, this);
  }
}

void EnemyTopiarySnailBrain::PlayChargePFX() {
  for (int eye = 0; eye < kNumEyes; ++eye) {
    const Ref<ParticleSystem> pfx = chargePFX[eye];
    if (!pfx || !eyeCanAttack[eye]) continue;
    pfx->GetSceneObject()->SetActive(true);
    pfx->Play();
  }
}

void EnemyTopiarySnailBrain::PlayChargeLoops() {
  if (!chargeLoop) return;
  for (int eye = 0; eye < kNumEyes; ++eye) {
    chargeLoopEmitters[eye] = chargeLoop->PlayEvent(eyeCannons[eye]->firePoint);
  }
}

void EnemyTopiarySnailBrain::StopChargeLoops() {
  for (Ref<VPAudio::VPAudioEmitter>& emitter : chargeLoopEmitters) {
    // The slot is emptied as its emitter is stopped, so the repeated calls from state changes and
    // from WhenDestroyed find nothing left to stop.
    if (emitter) std::exchange(emitter, nullptr)->Stop();
  }
}

void EnemyTopiarySnailBrain::StopChargePFX() {
  for (Ref<ParticleSystem> pfx : chargePFX) {
    if (!pfx) continue;
    pfx->Stop();
    pfx->GetSceneObject()->SetActive(false);
  }
}

void EnemyTopiarySnailBrain::StopAimPFX() {
  for (Ref<ParticleSystem> pfx : aimPFX) {
    if (!pfx) continue;
    pfx->Stop();
    pfx->GetSceneObject()->SetActive(false);
  }
}

void EnemyTopiarySnailBrain::StopAllPFX() {
  StopChargePFX();
  StopAimPFX();
}

void EnemyTopiarySnailBrain::StopAimAndChargeAudio() {
  StopChargeLoops();
  StopAimLoops();
}

// A punch may set off a bark in any state, but it knocks the eye out only while the snail aims or
// charges. The eye then stays out until Aggroed is entered again, which restores both.
void EnemyTopiarySnailBrain::EyePunched(int eye) {
  if (eye < 0 || eye >= kNumEyes) {
    Log::Error("{}: there is no eye {}", GetLabel(), eye);
    return;
  }
  const float now = VPTimeInfo::Now();
  // The field holds the time of the last bark, not the time since. As it starts at -1, the first
  // bark can come once the clock has passed 4 s. The time is noted even where there is no bark to
  // play.
  if (now - timeSinceLastEyeHitBark > kEyeHitBarkInterval) {
    timeSinceLastEyeHitBark = now;
    if (playerHitsSnailBarkInstance) playerHitsSnailBarkInstance->TryInterrupt();
  }
  if (currentState != State::AimingLaser && currentState != State::ChargingLaser) return;
  eyeCanAttack[eye] = false;
  if (const Ref<ParticleSystem> pfx = chargePFX[eye]) {
    pfx->Stop();
    pfx->GetSceneObject()->SetActive(false);
  }
  // Bound by reference, so that the exchange empties the member's slot and not a copy.
  if (Ref<VPAudio::VPAudioEmitter>& emitter = chargeLoopEmitters[eye]) {
    std::exchange(emitter, nullptr)->Stop();
  }
  if (const Ref<ParticleSystem> pfx = aimPFX[eye]) {
    pfx->Stop();
    pfx->GetSceneObject()->SetActive(false);
  }
  StopAimLoop(eye);
  aimLines[eye]->SetEnabled(false);
}

// Turns towards the target, waits, runs straight ahead with the ram volume on, rests and goes back
// to Aggroed. The target's place is read only once, at the start, so a mech that moves aside is
// not followed.
Routine EnemyTopiarySnailBrain::C_Bullrush() {
  bullrushedLastAction = true;
  movementTarget->SetPose(rb->GetPosition(), rb->GetRotation());
  const Vec3 chargeDirection = LevelDirectionTo(currentAttackTarget->GetPosition());
  const Quat chargeRotation = Quat::LookRotation(chargeDirection, Vec3::Up());

  for (float turned = 0.0f; turned < kMaxRamTurnTime; turned += Time::Delta()) {
    // Tests the body rather than movementTarget: it must itself come within about 16 degrees
    // before the wind-up, or the time runs out.
    if (Dot(GetTransform()->GetForward(), chargeDirection) > kRamAlignedDot) break;
    movementTarget->SetRotation(RotateTowards(movementTarget->GetRotation(), chargeRotation,
                                              kBodyTurnRate * Time::Delta()));
    co_yield Wait::NextFrame();
  }
  movementTarget->SetRotation(chargeRotation);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRamWindUp, this);

  const Vec3 start = movementTarget->GetPosition();
  // The run follows the way the body really faces, which may differ a little from chargeDirection,
  // or by more after a timeout.
  const Vec3 end = rb->GetPosition() + GetTransform()->GetForward() * bullrushMoveDist;
  for (float t = 0.0f; t <= 1.0f; t += Time::Delta() / bullrushTime) {
    movementTarget->SetPosition(Lerp(start, end, t));
    // The volume comes on after 5 percent of the run, about 0.125 s of 2.5. The run covers 12 m at
    // 4.8 m/s, so that is some 0.6 m in.
    if (t > kRamVolumeFrom) chargeCollider->SetActive(true);
    co_yield Wait::NextFrame();
  }
  chargeCollider->SetActive(false);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRamRest, this);
  // Brings the target back to where the body got to, so that the next action starts from there and
  // not from the planned end.
  movementTarget->SetPose(rb->GetPosition(), rb->GetRotation());
  SetState(State::Aggroed);
}

void EnemyTopiarySnailBrain::BullrushKnockback() {
  OnBullrushPlayer.Raise();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Vec3 dir = (mech->eyeCenter->GetPosition() - rb->GetPosition()).Normalized();
  Duzu9000::i->DamageMech(kRamDamage, true);
  mech->locomotion->ApplyHit(GetSceneObject(), dir * kRamShoveSpeed, kRamShoveMass, false);
  // Comes last, as it ends the running routine and returns the snail to Aggroed; one hit thus ends
  // the ram.
  StopChargeEarly();
}

void EnemyTopiarySnailBrain::StopChargeEarly() {
  // The move or the ram that struck ends here, rather than running on under the next attack.
  stateRoutine.StopIfActive();
  stateRoutine = {};
  // Without this the body would still be drawn to the place the stopped run had reached. A move
  // cut short here has not cleared forceMove, so the next decision is again a move or a ram.
  movementTarget->SetPose(rb->GetPosition(), rb->GetRotation());
  chargeCollider->SetActive(false);
  SetState(State::Aggroed);
}

// Only shoves the mech: it costs no damage and leaves the snail's state and routine as they are.
void EnemyTopiarySnailBrain::KnockPlayerAway() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Vec3 dir = (mech->eyeCenter->GetPosition() - rb->GetPosition()).Normalized();
  mech->locomotion->ApplyHit(GetSceneObject(), dir * kKnockAwaySpeed, kKnockAwayMass, false);
}

}  // namespace vp
