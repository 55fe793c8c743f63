// How a hover drone picks firing positions, flies there, aims, charges and fires.

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/lasers/enemy_weapons.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/enemies/robots/drone/hover_drone_locomotion.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

namespace {

constexpr float kPathCastRadius = 0.05f;    // metres
constexpr float kLineOfFireBonus = 5.0f;    // added to the score of a reachable spot
constexpr float kBackupHitPullBack = 0.5f;  // metres short of a blocked path's hit
constexpr float kFollowMechSpeed = 3.0f;    // m/s above which a position follows the target
constexpr float kFallbackStep = 5.0f;       // metres toward home
constexpr int kHomePathAccuracy = 100;

constexpr float kPositionTolerance = 0.5f;
constexpr float kMaxPositionTolerance = 4.5f;
constexpr float kToleranceGrowth = 0.25f;  // metres per second without arriving
// The force grows with the mech's speed: 4 m/s gives 90 + 15 * 4 = 150, and from 8.5 m/s up it
// stays at 217.5.
constexpr float kPositionBaseForce = 90.0f;
constexpr float kPositionForcePerMechSpeed = 15.0f;
constexpr float kMaxCountedMechSpeed = 8.5f;  // m/s
constexpr float kStuckSqrDistance = 2.0f;     // m² moved within one bail period
constexpr float kUnstickImpulse = 5.0f;
constexpr float kFacingTargetAngle = 30.0f;  // degrees

constexpr float kAimTime = 1.0f;  // seconds of looking at the target
constexpr float kChargeTime = 1.6f;
constexpr float kChargeTail = 0.15f;
constexpr float kShotInterval = 0.25f;
constexpr char kChargeTrigger[] = "Charge";

Vec3 GetMechVelocity() { return VPPlayerGlobals::Mech->locomotion->GetVelocity(); }

}  // namespace

Vec3 HoverDroneBrain::GetNearestIdlePathPointTo(Vec3 position, int accuracy) const {
  if (!idlePath) return startTransform.position;
  return idlePath->FindNearestPointTo(position, static_cast<float>(accuracy));
}

// Draws one random spot around the target and takes it if both the way there and the line of fire
// from it are clear. Otherwise the spot may become the backup and the result is false, unless
// force is set: then the fallback is taken and the result is true. currentAttackTarget must be set
// before the call.
bool HoverDroneBrain::FindAttackTargetPos(bool force) {
  const Vec3 mechVelocity = GetMechVelocity();
  Vec3 offset;
  if (TargetIsPlayerTarget()) {
    // Each try widens the cone by a degree, except at the upper pitch limit: on the 11th try n is
    // 10, so pitch runs from -50 to 20 and yaw from -50 to 50.
    const float n = static_cast<float>(findAttemptCounter);
    const float pitch = Random::Range(-40.0f - n, 20.0f);
    const float yaw = Random::Range(-40.0f - n, 40.0f + n);
    // The offset is in the target's axes, so the world velocity is turned into them before two
    // seconds of it are added.
    offset = Quat::Euler(pitch, yaw, 0.0f) * Vec3::Forward() *
                 Random::Range(attackPointMinRange, attackPointMaxRange) +
             currentAttackTarget->InverseTransformDirection(mechVelocity) * 2.0f;
  } else {
    offset = Random::UnitVector() * Random::Range(attackPointMinRange, attackPointMaxRange);
    // Mirroring y keeps the spot level with the target or above it.
    offset.y = Math::Abs(offset.y);
  }
  const Vec3 targetPosition = currentAttackTarget->GetPosition();
  const Vec3 candidate =
      targetPosition + Quat::AngleAxis(currentAttackTarget->GetEuler().y, Vec3::Up()) * offset;

  const Vec3 dronePosition = GetTransform()->GetPosition();
  const Vec3 toCandidate = candidate - dronePosition;
  const RayHit pathHit = Physics::SphereCast(Ray(dronePosition, toCandidate), kPathCastRadius,
                                             toCandidate.Length(), hitDetectionMask);
  if (!pathHit) {
    const Vec3 toTarget = targetPosition - candidate;
    const RayHit fireHit = Physics::Raycast(Ray(candidate, toTarget), toTarget.Length(),
                                            hitDetectionMask, Triggers::Ignore);
    if (!fireHit) {
      // A fast target would leave a fixed point behind, so above 3 m/s the goal is tied to its
      // transform.
      if (mechVelocity.Length() > kFollowMechSpeed) {
        locomotion->SetTargetTransformAndOffset(currentAttackTarget, offset);
      } else {
        locomotion->SetTargetWorldSpace(candidate);
      }
      return true;
    }
    if (!force) {
      // The highest score wins, and a spot that can be reached gets 5 on top: one at 8 m scores 13
      // and beats a path blocked after 12 m.
      const float score = Distance(candidate, dronePosition) + kLineOfFireBonus;
      if (score > backupScore) {
        backupScore = score;
        backupPosition = candidate;
      }
      return false;
    }
  } else if (!force) {
    const float d = Distance(dronePosition, pathHit.point);
    if (d > backupScore) {
      backupScore = d;
      backupPosition = pathHit.point - toCandidate.Normalized() * kBackupHitPullBack;
    }
    return false;
  }
  TakeFallbackPosition();
  return true;
}

void HoverDroneBrain::TakeFallbackPosition() {
  // Real scores are distances and so not negative, which leaves -999 free to mean that no try has
  // left a backup.
  if (backupScore != -999.0f) {
    locomotion->SetTargetWorldSpace(backupPosition);
    return;
  }
  const Vec3 dronePosition = GetTransform()->GetPosition();
  const Vec3 home = GetNearestIdlePathPointTo(dronePosition, kHomePathAccuracy);
  locomotion->SetTargetWorldSpace(MoveTowards(dronePosition, home, kFallbackStep));
}

// Waits for PoolTick to find a position, then flies there until the drone arrives or a bail rule
// ends the approach. A bail period lasts 2.5 to 3.5 seconds and the third is the last, so the
// flight takes about 10.5 seconds at most.
Routine HoverDroneBrain::MoveToAttackPosition() {
  currentAttackTarget = VPPlayerGlobals::I->GetPlayerTarget();
  while (needsAttackPos) co_yield Wait::NextFrame();

  locomotion->currentMovementType = HoverDroneLocomotion::MovementType::PositionAndRotation;
  locomotion->tolerance = kPositionTolerance;
  locomotion->maxForce =
      kPositionBaseForce + kPositionForcePerMechSpeed *
                               Math::Clamp(GetMechVelocity().Length(), 0.0f, kMaxCountedMechSpeed);

  const Ref<RigidBody> body = objectBase->rb;
  float bailTimer = 0.0f;
  Vec3 bailStart = GetTransform()->GetPosition();
  int bailCount = 0;
  float bailThreshold = Random::Range(2.5f, 3.5f);
  const auto rearm = [&] {
    bailTimer = 0.0f;
    bailStart = GetTransform()->GetPosition();
    ++bailCount;
    bailThreshold = Random::Range(2.5f, 3.5f);
  };

  while (true) {
    if (locomotion->AtTargetLastCheck) break;
    bailTimer += Time::Delta();
    // The longer the flight, the looser the arrival test: after 4 seconds the tolerance is 0.5 + 4
    // * 0.25 = 1.5 m.
    locomotion->tolerance = Math::Clamp(locomotion->tolerance + Time::Delta() * kToleranceGrowth,
                                        kPositionTolerance, kMaxPositionTolerance);
    if (bailTimer < bailThreshold) {
      co_yield Wait::NextFrame();
      continue;
    }

    const bool stuck =
        DistanceSquared(bailStart, GetTransform()->GetPosition()) <= kStuckSqrDistance;
    // Stuck means within about 1.41 m of where the period began. With a view of the player the
    // drone attacks from there; without one it gets a random shove in the first period and is
    // moved home in a later one.
    if (stuck) {
      if (CanSeePlayer()) break;
      if (bailCount == 0) {
        body->AddForce(Random::UnitVector() * kUnstickImpulse, ForceKind::Impulse);
        rearm();
        continue;
      }
      const Vec3 home = idlePath
                            ? idlePath->FindNearestPointTo(currentAttackTarget->GetPosition(),
                                                           static_cast<float>(kHomePathAccuracy))
                            : startTransform.position;
      GetTransform()->SetPosition(home);
      // The state is already this one, so without force SetState would return at once and no new
      // search would start. It also stops this very routine, so nothing but the return may follow.
      SetState(HoverDroneState::MovingToAttackPosition, /*force=*/true);
      co_return;
    }
    // A drone that still moves gets a second period in any case, a third unless its goal lies
    // within 30 degrees of its nose, and no fourth.
    if (bailCount >= 2) break;
    if (bailCount == 1) {
      const Vec3 toTarget = locomotion->GetTargetPosition() - GetTransform()->GetPosition();
      if (Angle(GetTransform()->GetForward(), toTarget) < kFacingTargetAngle) break;
    }
    rearm();
  }
  SetState(HoverDroneState::Aiming);
}

// The lead is the way the target covers while the shot flies, scaled by deadEyeAccuracy: 5 m/s and
// 0.4 s give 2 m, and an accuracy of 0.5 halves that to 1 m. A target other than the player's gets
// no lead.
void HoverDroneBrain::SetDeadEyeLead() {
  const Vec3 mechVelocity = GetMechVelocity();
  const float t = FirstOrderInterceptTime(
      cannon->launchSpeed, currentAttackTarget->GetPosition() - cannon->firePoint->GetPosition(),
      mechVelocity);
  const Vec3 lead = TargetIsPlayerTarget()
                        ? currentAttackTarget->InverseTransformDirection(mechVelocity) * t
                        : Vec3::Zero();
  locomotion->SetTargetTransformAndOffset(currentAttackTarget, lead * deadEyeAccuracy);
}

Routine HoverDroneBrain::AimAndAttack() {
  locomotion->currentMovementType = HoverDroneLocomotion::MovementType::RotationOnly;
  if (deadEye) {
    SetDeadEyeLead();
  } else {
    locomotion->SetTargetWorldSpace(currentAttackTarget->GetPosition());
  }
  // The second of looking must be unbroken: losing the target after 0.9 s starts the count from
  // zero.
  float lookingTime = 0.0f;
  while (lookingTime < kAimTime) {
    co_yield Wait::NextFrame();
    lookingTime = locomotion->LookingAtTargetLastCheck ? lookingTime + Time::Delta() : 0.0f;
  }
  co_yield Wait::NextFrame();
  SetState(HoverDroneState::ChargingAttack);
}

Routine HoverDroneBrain::C_ChargeAttack() {
  attackAnimator->SetTrigger(kChargeTrigger);
  chargeFX->GetSceneObject()->SetActive(true);
  chargeFX->Play();
  chargeSFXAudioEmitter = VPGlobals::I->audioManager->enemySoundPool->TryPlaySfx(
      EnemySoundType::HoverDroneCharge, GetTransform());
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kChargeTime, this);
  // The target may have changed speed during the 1.6 s charge, so the lead is worked out again
  // 0.15 s before the attack state.
  if (deadEye) SetDeadEyeLead();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kChargeTail, this);
  attackAnimator->SetTrigger(kChargeTrigger);
  SetState(HoverDroneState::Attacking);
}

Routine HoverDroneBrain::C_Attack(int numShots) {
  // More accuracy narrows the spread: 2.2 at 0, 1.35 at 0.5 and 0.5 at 1.
  cannon->spreadAngle = Math::Lerp(2.2f, 0.5f, deadEyeAccuracy);
  cannon->ResetSpread(numShots);
  for (int shot = 0; shot < numShots; ++shot) {
    cannon->Fire(this);
    VPGlobals::I->audioManager->enemySoundPool->TryPlaySfx(EnemySoundType::HoverDroneFire,
                                                           GetTransform());
    // The last shot is followed by this wait too, so three shots and the random pause take 1.25 to
    // 1.95 s in all.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kShotInterval, this);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(Random::Range(0.5f, 1.2f), this);
  SetState(HoverDroneState::MovingToAttackPosition);
}

}  // namespace vp
