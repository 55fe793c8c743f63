/*
 * Runs a hover drone's state machine. SetState stops the running state routine, then EnterState
 * sets up the flight and starts the routine of the new state, which can call SetState in turn to
 * move on. PoolTick does the polled work: it measures the player's distance for idle and searching
 * drones, and tries firing positions while the approach routine waits for needsAttackPos to clear.
 * Movement is asked of the locomotion through a target, a tolerance and a force. The intercept
 * maths works from its arguments alone.
 */
#include "game/enemies/robots/drone/hover_drone_brain.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/core/components/motion/rotate_object.h"
#include "game/core/game_layers.h"
#include "game/core/math/easing.h"
#include "game/core/math/math_helpers.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/lasers/enemy_weapons.h"
#include "game/enemies/robots/drone/hover_drone_costume.h"
#include "game/enemies/robots/drone/hover_drone_locomotion.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/enemies/robots/emote_bubble.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(HoverDroneBrain, VPEnemy) {
  VP_FIELDS(locomotion, cannon, objectBase, eks, securityHatT, hitRenderers, weaknessCollider,
            hatCollider, idlePath, costume, chargeFX, sparkPFX, shockChargePFX, attackAnimator,
            damageMeshFilters, startMeshes, damageOneMeshes, damageTwoMeshes, b_vap, l_cap,
            sirenRotate, shockBackGO, surpriseEmote, angerEmote, electricEmote, agroRadius,
            hitDetectionMask, deadEye, deadEyeAccuracy, findAttemptsPerFrame, damageColor);
  VP_OPERATIONS(PoolTick, DetachHat, DisableElectricShockFX);
  VP_READOUT("State", self.GetState());
  VP_READOUT("Health", self.GetRemainingHealth());
  VP_READOUT("DamageState", self.GetDamageState());
}

namespace {

// Metres from the player target, for the distance band.
constexpr float kTooCloseDistance = 2.0f;
constexpr float kCloseDistance = 9.0f;
constexpr float kInRangeDistance = 15.0f;
constexpr float kFarDistance = 40.0f;

constexpr float kIdleTolerance = 0.05f;  // metres
constexpr float kIdleMaxForce = 70.0f;
constexpr float kSearchTolerance = 0.5f;
constexpr float kSearchMaxForce = 90.0f;
constexpr float kSearchRadius = 3.0f;      // metres
constexpr float kSearchSweepAngle = 3.0f;  // radians
constexpr int kIdlePathAccuracy = 10;
constexpr float kMaxIdleGap = 1.0f;  // seconds of path travel that one tick may make up

}  // namespace

// Solves |p + v * t| = s * t, which squared gives a * t² + b * t + c = 0 with a = v² - s², b = 2 *
// v·p and c = p². For a 10 m/s shot at a target 10 m away that crosses at 5 m/s, a = -75, b = 0
// and c = 100, so t1 = -1.15, t2 = 1.15 and the result is 1.15 s.
float HoverDroneBrain::FirstOrderInterceptTime(float shotSpeed, Vec3 relativePosition,
                                               Vec3 relativeVelocity) {
  // A NaN (a target at the muzzle) counts as no lead.
  const auto notBelowZero = [](float t) { return t > 0.0f ? t : 0.0f; };
  const float velocitySquared = relativeVelocity.LengthSquared();
  if (velocitySquared < 0.001f) return 0.0f;

  const float a = velocitySquared - shotSpeed * shotSpeed;
  // At equal speeds a is about 0 and the root formula would divide by it, so b * t + c = 0 is
  // solved instead. A target 20 m away that closes head-on at 10 m/s against a 10 m/s shot gives
  // 400 / 400 = 1 s.
  if (Math::Abs(a) < 0.001f) {
    const float t =
        -relativePosition.LengthSquared() / (2.0f * Dot(relativeVelocity, relativePosition));
    return notBelowZero(t);
  }

  const float b = 2.0f * Dot(relativeVelocity, relativePosition);
  const float c = relativePosition.LengthSquared();
  const float determinant = b * b - 4.0f * a * c;
  if (determinant > 0.0f) {
    const float t1 = (-b + Math::Sqrt(determinant)) / (2.0f * a);
    const float t2 = (-b - Math::Sqrt(determinant)) / (2.0f * a);
    // With two meetings ahead the earlier one counts; a negative root lies in the past.
    if (t1 > 0.0f) return t2 > 0.0f ? Math::Min(t1, t2) : t1;
    return notBelowZero(t2);
  }
  // Without a real root the shot can't catch the target, so there is no lead.
  if (determinant < 0.0f) return 0.0f;
  return notBelowZero(-b / (2.0f * a));
}

// The lead uses the relative velocity, so for a moving shooter the result is the point to aim at,
// not the place where the target will be.
Vec3 HoverDroneBrain::FirstOrderIntercept(Vec3 shooterPosition, Vec3 shooterVelocity,
                                          float shotSpeed, Vec3 targetPosition,
                                          Vec3 targetVelocity) {
  const Vec3 relativeVelocity = targetVelocity - shooterVelocity;
  const float t =
      FirstOrderInterceptTime(shotSpeed, targetPosition - shooterPosition, relativeVelocity);
  return targetPosition + relativeVelocity * t;
}

void HoverDroneBrain::WhenWoken() {
  VPEnemy::WhenWoken();
  currentHealth = totalHealth;
  eks->GetSceneObject()->SetActive(false);
  droneIdleTargetSpeed = Random::Range(2.5f, 8.0f);
  objectBase->onDie.Add(*this, &HoverDroneBrain::OnObjectDied);
  objectBase->onBecomeGrabbed.Add(*this, &HoverDroneBrain::OnBecomeGrabbed);
  // The pose at waking serves as the respawn pose, and as home for a drone without an idle path.
  startTransform = VPTransform(*GetTransform());
  // The group is static: the first drone to wake creates it with its own damageColor, and later
  // ones share it.
  if (!droneDamageGroup)
    droneDamageGroup = QuarnTools::GetNewFlickerMatGroup("DroneDamage", damageColor);
}

void HoverDroneBrain::WhenStarted() {
  VPEnemy::WhenStarted();
  // The length must be known before the drone idles, as TickIdle divides by it.
  if (idlePath) splineLength = idlePath->GetLength();
  SetState(HoverDroneState::Idle);
  // A spawn group's settings replace the drone's own. deadEyeAccuracy is overwritten in both
  // branches, so without a group it becomes 1 or 0, depending on deadEye.
  if (const Ref<HoverDroneSpawnGroup> group = ownerGroup.As<HoverDroneSpawnGroup>()) {
    ElectricEnemy = group->shockDrone;
    deadEye = group->deadEye;
    deadEyeAccuracy = group->deadEye ? group->deadEyeAccuracy : 0.0f;
  } else {
    deadEyeAccuracy = deadEye ? 1.0f : 0.0f;
  }
}

void HoverDroneBrain::OnObjectDied(VPObject& /*obj*/) { SetState(HoverDroneState::Dead); }

Vec3 HoverDroneBrain::GetVelocity() const { return objectBase->rb->GetVelocity(); }

bool HoverDroneBrain::IsDefeated() const {
  // A dead drone whose object is still active doesn't count as defeated yet.
  return currentState == HoverDroneState::Dead && !GetSceneObject()->IsActiveInHierarchy();
}

VPTransform HoverDroneBrain::GetBodyTrans() const { return VPTransform(*GetTransform()); }

bool HoverDroneBrain::IsAggroed() const {
  return currentState != HoverDroneState::Idle &&
         currentState != HoverDroneState::SearchingForPlayer;
}

void HoverDroneBrain::Aggro() {
  VPEnemy::Aggro();
  EmoteBounce(Emotes::Anger);
  // A grabbed drone keeps its state. For the others, force makes even a drone that is already
  // approaching start a new search.
  if (!objectBase->isGrabbed) SetState(HoverDroneState::MovingToAttackPosition, /*force=*/true);
  VPGlobals::I->audioManager->enemySoundPool->TryPlaySfx(EnemySoundType::HoverDroneAlert,
                                                         GetTransform());
}

void HoverDroneBrain::AssignPath(Ref<Curvanta::BezierSpline> spline) {
  idlePath = spline;
  // The length has to follow the path, or TickIdle would move along the new one at the wrong
  // speed. Without a path the old length stays but isn't used.
  if (idlePath) splineLength = idlePath->GetLength();
}

void HoverDroneBrain::Rename(const std::string& newName) { GetSceneObject()->SetName(newName); }

void HoverDroneBrain::Warp(Vec3 delta) { GetTransform()->Translate(delta); }

void HoverDroneBrain::SetRagdoll(float duration) { locomotion->SetRagdoll(duration); }

void HoverDroneBrain::ToggleSiren(bool on) {
  if (sirenRotate) sirenRotate->SetEnabled(on);
}

bool HoverDroneBrain::CanSeePlayer() const {
  return CanSeeTransform(VPPlayerGlobals::I->GetPlayerTarget());
}

bool HoverDroneBrain::CanSeeTransform(Ref<Transform> t) const {
  const Vec3 from = GetTransform()->GetPosition();
  const Vec3 toTarget = t->GetPosition() - from;
  // Just the kExteriorFixed layer can block the view, so colliders on other layers, such as a
  // drone in between, don't count.
  return !Physics::Raycast(Ray(from, toTarget.Normalized()), toTarget.Length(),
                           LayerMask::Of(GameLayers::kExteriorFixed), Triggers::Ignore);
}

// FindAttackTargetPos uses this to choose between a cone in front of the target and any direction
// around it, and SetDeadEyeLead to decide whether to lead at all.
bool HoverDroneBrain::TargetIsPlayerTarget() const {
  if (!currentAttackTarget) return false;
  const Ref<VPPlayerGlobals> globals = VPPlayerGlobals::I;
  if (globals->pilotableHeadset &&
      currentAttackTarget == globals->pilotableHeadset->forwardTransform) {
    return true;
  }
  return globals->mech && currentAttackTarget == globals->mech->eyeCenter;
}

void HoverDroneBrain::PoolTick() {
  if (!VPGlobals::I) return;
  switch (currentState) {
    case HoverDroneState::Idle:
      WorldStateRefresh();
      TickIdle();
      break;
    case HoverDroneState::SearchingForPlayer:
      WorldStateRefresh();
      break;
    case HoverDroneState::MovingToAttackPosition:
      for (int i = 0; i < findAttemptsPerFrame && needsAttackPos; ++i) {
        // The counter passes 25 on the 27th try, which is forced and so finds a target. With five
        // tries a tick, the search ends in the sixth tick at the latest.
        const bool found = FindAttackTargetPos(/*force=*/findAttemptCounter > 25);
        needsAttackPos = !found;
        ++findAttemptCounter;
        if (found)
          locomotion->currentMovementType = HoverDroneLocomotion::MovementType::PositionAndRotation;
      }
      break;
    default:
      break;
  }
}

void HoverDroneBrain::WorldStateRefresh() {
  if (!VPGlobals::I || !VPPlayerGlobals::I) return;
  const float distance =
      Distance(GetTransform()->GetPosition(), VPPlayerGlobals::I->GetPlayerTarget()->GetPosition());
  // Each band includes its lower limit: at exactly 9 m the player is InRange, not Close.
  if (distance < kTooCloseDistance) {
    currentVecinity = PlayerVecinity::TooClose;
  } else if (distance < kCloseDistance) {
    currentVecinity = PlayerVecinity::Close;
  } else if (distance < kInRangeDistance) {
    currentVecinity = PlayerVecinity::InRange;
  } else if (distance < kFarDistance) {
    currentVecinity = PlayerVecinity::Far;
  } else {
    currentVecinity = PlayerVecinity::TooFar;
  }
}

void HoverDroneBrain::TickIdle() {
  if (idlePath) {
    const float now = VPTimeInfo::Now();
    // The gap wraps and isn't capped: 2.3 s count as 0.3 s. Time spent in other states isn't
    // recorded in lastTickTime, so the first gap after a return to Idle can be long, and the wrap
    // keeps the step below one second of travel.
    const float elapsed = MathHelpers::Mod(now - lastTickTime, kMaxIdleGap);
    // Progress is a fraction of the path: 0.1 s at 5 m/s on a 50 m path adds 0.01, and reaching 1
    // starts over at 0.
    normalizedIdleT =
        MathHelpers::Mod(normalizedIdleT + elapsed * droneIdleTargetSpeed / splineLength, 1.0f);
    locomotion->SetTargetWorldSpace(idlePath->GetPoint(normalizedIdleT));
    lastTickTime = now;
  }
  const float distance =
      Distance(GetTransform()->GetPosition(), VPPlayerGlobals::I->GetPlayerTarget()->GetPosition());
  if (distance < agroRadius) Aggro();
}

void HoverDroneBrain::SetState(HoverDroneState s, bool force) {
  if (s == currentState && !force) return;
  // The old routine must stop before the new one starts, or both would steer the same locomotion.
  // currentState changes last, so EnterState must not call SetState: the outer call would write
  // its own state over the inner one.
  stateRoutine.StopIfActive();
  stateRoutine = {};
  EnterState(s);
  ToggleSiren(s != HoverDroneState::Idle && s != HoverDroneState::Dead);
  currentState = s;
}

void HoverDroneBrain::EnterState(HoverDroneState s) {
  using MovementType = HoverDroneLocomotion::MovementType;
  switch (s) {
    // Nothing is started here, so a drone that dies is left without a state routine.
    case HoverDroneState::Uninitialized:
    case HoverDroneState::Dead:
      break;
    case HoverDroneState::Idle:
      locomotion->currentMovementType = MovementType::PositionAndRotation;
      locomotion->tolerance = kIdleTolerance;
      locomotion->maxForce = kIdleMaxForce;
      if (idlePath) {
        // This call also sets normalizedIdleT, so TickIdle goes on from the path point nearest the
        // drone and not from where it last left the path.
        locomotion->SetTargetWorldSpace(idlePath->FindNearestPointTo(
            GetTransform()->GetPosition(), &normalizedIdleT, kIdlePathAccuracy));
      } else {
        locomotion->SetTargetWorldSpace(GetTransform()->GetPosition());
      }
      break;
    case HoverDroneState::SearchingForPlayer:
      locomotion->currentMovementType = MovementType::PositionAndRotation;
      locomotion->tolerance = kSearchTolerance;
      locomotion->maxForce = kSearchMaxForce;
      stateRoutine =
          GlobalCoroutineContainer::AddThread(C_SearchSweep(Random::Range(4.0f, 5.0f)), this);
      break;
    case HoverDroneState::MovingToAttackPosition:
      // Clears what the last search left. needsAttackPos has to be true before the routine starts,
      // or it would fly off without waiting for a position, and an old backup could send the drone
      // to a spot chosen for an earlier place of the target.
      needsAttackPos = true;
      backupScore = -999.0f;
      findAttemptCounter = 0;
      stateRoutine = GlobalCoroutineContainer::AddThread(MoveToAttackPosition(), this);
      break;
    case HoverDroneState::Aiming:
      stateRoutine = GlobalCoroutineContainer::AddThread(AimAndAttack(), this);
      break;
    case HoverDroneState::ChargingAttack:
      stateRoutine = GlobalCoroutineContainer::AddThread(C_ChargeAttack(), this);
      break;
    case HoverDroneState::Attacking:
      stateRoutine = GlobalCoroutineContainer::AddThread(C_Attack(3), this);
      break;
    case HoverDroneState::Grabbed:
      locomotion->currentMovementType = MovementType::PositionAndRotation;
      locomotion->SetTargetTransformAndOffset(VPPlayerGlobals::Mech->eyeCenter, Vec3::Zero());
      locomotion->tolerance = 5.0f;
      currentAttackTarget = VPPlayerGlobals::I->GetPlayerTarget();
      grabAttackTimer = 0.15f;
      grabbedTimer = 0.0f;
      grabLength = Random::Range(1.0f, 2.5f);
      stateRoutine = GlobalCoroutineContainer::AddThread(Grabbed(), this);
      break;
    case HoverDroneState::Electrify:
      stateRoutine = GlobalCoroutineContainer::AddThread(Electrify(), this);
      break;
  }
}

// Moves the goal along an arc of 3 m radius around the place where the search began, then attacks
// or goes back to idling. The centre is fixed at the start, so the arc doesn't drift along with
// the drone.
Routine HoverDroneBrain::C_SearchSweep(float duration) {
  const Vec3 start = GetTransform()->GetPosition();
  co_yield ZoExtensions::zoTween(
      this,
      [this, start](float t) {
        const float a = kSearchSweepAngle * Easing::easeUpDownSine(0.0f, 1.0f, t);
        locomotion->SetTargetWorldSpace(
            start + Vec3(kSearchRadius * Math::Cos(a), 0.0f, kSearchRadius * Math::Sin(a)));
      },
      duration);
  co_yield Wait::NextFrame();
  // PoolTick refreshes this band during the sweep. A player nearer than 40 m counts as found,
  // twice the default agroRadius that an idle drone reacts to.
  if (currentVecinity != PlayerVecinity::TooFar) {
    Aggro();
  } else {
    SetState(HoverDroneState::Idle);
  }
}

void HoverDroneBrain::EmoteBounce(Emotes emote) {
  // Two bounces at once would work on the same emote objects, so a new one replaces the old.
  emoteRoutine.StopIfActive();
  emoteRoutine = GlobalCoroutineContainer::AddThread(BounceRoutine(emote), this);
}

Routine HoverDroneBrain::BounceRoutine(Emotes emote) {
  const EmoteBubble bubble{angerEmote, surpriseEmote, electricEmote};
  bubble.Show(emote);
  co_yield C_BounceEmoteBubble(bubble, this);
  // Dropping the handle leaves the next EmoteBounce no finished routine to stop.
  emoteRoutine = {};
}

}  // namespace vp
