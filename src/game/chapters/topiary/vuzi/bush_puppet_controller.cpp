/*
 * Turns a puppet toward a target while its mouth charges, then releases either a projectile or one
 * reusable blob that sticks to the mech's windshield. A barrage is a routine that waits on one
 * AimAndShoot after another; each of these runs C_Aim and then fires, and starting one cancels the
 * one before. The blob is created when the controller wakes, stays inactive until its shot, and
 * then steers itself frame by frame. The aiming routines share the puppet's rotation and its
 * charge percentage.
 */
#include "game/chapters/topiary/vuzi/bush_puppet_controller.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/motion/transform_childing_emulator.h"
#include "game/core/math/ballistic_solver.h"
#include "game/core/math/random_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {
namespace {

/// Of a barrage shot's aim time, the share that charges the mouth; the rest only slows the turn.
constexpr float kChargeShare = 0.666f;
// Both shares scale one shot time: 3 seconds give a charge of about 2 and an aim time of about 1.
constexpr float kAimShare = 0.333f;
// Keeps a miss from shrinking to nothing: with a radius of 2, its factor is drawn between 0.2 and
// 2.
constexpr float kMinMissShare = 0.1f;
// The blob cannot stick before this many seconds of flight, even if it arrives sooner, so a close
// shot still has time to grow.
constexpr float kStickTime = 1.0f;
/// Within 0.1 of its place on the windshield.
constexpr float kStickDistanceSquared = 0.010000001f;
constexpr float kDebugShotTime = 0.5f;

// Gives null without a mech or its eye detector; the blob's routines then end early.
Ref<Transform> MechEye() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->eyeHitDetector ? mech->eyeHitDetector->GetTransform() : nullptr;
}

}  // namespace

// The blob.

VP_DESCRIBE(ViewBlockingBushProjectile, Component) {
  VP_FIELDS(childingEmulator, projectileSpeed, startScaleProportion, scaleInTweenCurve,
            eyeLocalTransformOffset, isDebugMode, debugTargetScale);
  VP_OPERATIONS(FlyToMechFace, CleanUp);
  VP_READOUT("stuck", self.stuck);
}

void ViewBlockingBushProjectile::Initialize(Ref<BushPuppetController> owningPuppetController) {
  // Must be read before the first flight, which shrinks the transform; read during one, a partly
  // grown size would count as full.
  fullScale = GetTransform()->GetLocalScale();
  puppetController = owningPuppetController;
}

RoutineHandle ViewBlockingBushProjectile::FlyToMechFace() {
  stuck = false;
  return GlobalCoroutineContainer::AddThread(C_FlyToMechFace(), this);
}

void ViewBlockingBushProjectile::CleanUp() { GetSceneObject()->SetActive(false); }

Routine ViewBlockingBushProjectile::C_FlyToMechFace() {
  const Ref<Transform> t = GetTransform();
  if (puppetController && puppetController->puppet && puppetController->puppet->GetFireSound()) {
    puppetController->puppet->GetFireSound()->PlayEvent(t->GetPosition(), VPSpaces::World);
  }
  const Ref<Transform> eye = MechEye();
  if (!eye) co_return;
  float s = 0.0f;
  const Vec3 startScale = fullScale * startScaleProportion;
  const Vec3 endScale = isDebugMode ? Vec3::One() * debugTargetScale : fullScale;
  while (true) {
    // Worked out anew each frame because the mech can move; the offset is in the eye's frame, so
    // the eye's rotation is applied to it.
    const Vec3 goal = eye->GetPosition() + eye->GetRotation() * eyeLocalTransformOffset;
    t->SetRotation(Quat::LookRotation(-eye->GetForward()));
    t->SetPosition(MoveTowards(t->GetPosition(), goal, projectileSpeed * Time::Delta()));
    s += Time::Delta();
    // Unclamped, so a curve that rises above 1 makes the blob overshoot its end size. With the
    // default proportion of 0.15, a full size of 2 starts at 0.3.
    t->SetLocalScale(LerpUnclamped(startScale, endScale, scaleInTweenCurve.Evaluate(s)));
    // In debug mode this test never passes, so the blob keeps tracking the eye and the routine
    // does not end by itself.
    if (!isDebugMode && s >= kStickTime &&
        DistanceSquared(t->GetPosition(), goal) <= kStickDistanceSquared) {
      // The loop that moved the blob ends here, so the emulator has to keep it on the eye from now
      // on.
      if (childingEmulator) {
        childingEmulator->SetParent(eye, true);
        childingEmulator->SetEnabled(true);
      }
      if (puppetController && puppetController->puppet &&
          puppetController->puppet->sfx_ProjectileImpact) {
        puppetController->puppet->sfx_ProjectileImpact->PlayEvent(eye);
      }
      stuck = true;
      co_return;
    }
    co_yield Wait::NextFrame();
  }
}

// The controller.

VP_DESCRIBE(BushPuppetController, Component) {
  VP_FIELDS(puppet, viewBlockerTemplate, minAimSpeedDegrees, debugTarget, debugChargeDuration,
            debugAimDuration);
  VP_OPERATIONS(CancelAim, DebugFireAtTarget, DebugFireAtMech, DebugFireViewBlocker);
  VP_READOUT("shotsFired", self.shotsFired);
}

void BushPuppetController::WhenWoken() {
  // One blob is made here and reused for every blocker shot. Without a template
  // viewBlockerProjectile stays null, and such a shot charges but releases nothing.
  if (!viewBlockerTemplate || !puppet) return;
  const Ref<Transform> locator = puppet->projectileEmergeLocator;
  const Ref<SceneObject> blob = VPSceneManager::Instantiate(
      *GetSceneObject(), viewBlockerTemplate, puppet->GetProjectilesWorldParent(), VPSpaces::World);
  if (!blob) return;
  if (locator) blob->GetTransform()->SetPose(locator->GetPosition(), locator->GetRotation());
  viewBlockerProjectile = blob->FindComponent<ViewBlockingBushProjectile>();
  if (viewBlockerProjectile) viewBlockerProjectile->Initialize(this);
  blob->SetActive(false);
}

void BushPuppetController::EveryFrame() {
  if (puppet) puppet->Tick(VPInput::Hand::left);
}

RoutineHandle BushPuppetController::FireBarrage(VPSpatialTarget target, int numShots,
                                                float shotAimTime, float shotIntervalDuration,
                                                bool allMustMiss, float targetOffsetRadius) {
  // Stops the sequence only. A shot still being aimed has its own routine, which the new barrage's
  // first AimAndShoot cancels.
  fireBarrageRoutine.StopIfActive();
  fireBarrageRoutine = GlobalCoroutineContainer::AddThread(
      C_Barrage(std::move(target), numShots, shotAimTime, shotIntervalDuration, allMustMiss,
                targetOffsetRadius),
      this);
  return fireBarrageRoutine;
}

RoutineHandle BushPuppetController::AimAndShoot(VPSpatialTarget target, float chargeDuration,
                                                float aimDuration) {
  CancelAim();
  activeAimRoutine = GlobalCoroutineContainer::AddThread(
      C_AimAndShoot(std::move(target), chargeDuration, aimDuration), this);
  return activeAimRoutine;
}

void BushPuppetController::CancelAim() {
  // Ends the current shot; a running barrage is not stopped here.
  activeAimRoutine.StopIfActive();
  if (puppet) puppet->npcAimChargePercent = 0.0f;
}

Routine BushPuppetController::C_Aim(VPSpatialTarget target, float chargeDuration,
                                    float aimDuration) {
  const Ref<Transform> puppetTransform = puppet->GetTransform();
  const Ref<Transform> locator = puppet->projectileEmergeLocator;
  float charge = 0.0f;
  const float angle =
      Angle(puppetTransform->GetForward(), target.GetPosition() - puppetTransform->GetPosition());
  const float total = chargeDuration + aimDuration;
  // Spreads the turn over charge and aim time, but never below the minimum: 180 degrees over 0.3 +
  // 1.0 seconds gives about 138 per second, while 60 degrees would give 46 and is raised to 120.
  // With no time at all the angle itself is used, which avoids a division by zero.
  const float turnSpeed = std::max(total > 0.0f ? angle / total : angle, minAimSpeedDegrees);
  // Only the charge ends this loop; aimDuration affects nothing but the turn speed. A charge time
  // of zero fills at once, so the puppet makes a single turning step and the routine ends without
  // waiting a frame.
  while (charge < 1.0f) {
    charge = chargeDuration > 0.0f ? Math::Clamp01(charge + Time::Delta() / chargeDuration) : 1.0f;
    puppet->npcAimChargePercent = charge;
    const Vec3 from = puppetTransform->GetPosition();
    const Vec3 to = target.GetPosition();
    Vec3 low, high;
    // Solved for the maximum speed, the one C_AimAndShoot fires with; the two must stay equal or
    // the shot leaves the arc. When no arc reaches the target, the puppet aims straight at it.
    const bool solved = BallisticSolver::solve_ballistic_arc(
                            from, puppet->projectileVelocityRange.max, to, kGravity, low, high) > 0;
    const Vec3 direction = solved ? low : to - from;
    // Allows for a mouth that does not point along the puppet's own forward.
    const Quat spoutToPuppet =
        locator ? Quat::FromTo(locator->GetForward(), puppetTransform->GetForward()) : Quat();
    const Quat wanted = spoutToPuppet * Quat::LookRotation(direction.Normalized(), Vec3::Up());
    puppetTransform->SetRotation(
        RotateTowards(puppetTransform->GetRotation(), wanted, turnSpeed * Time::Delta()));
    if (charge >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
}

Routine BushPuppetController::C_AimAndShoot(VPSpatialTarget target, float chargeDuration,
                                            float aimDuration) {
  // Read before the aim starts, so it does not follow a target that moves meanwhile.
  lastShotTarget = target.GetPosition();
  co_yield C_Aim(target, chargeDuration, aimDuration);
  puppet->FireProjectile(puppet->projectileVelocityRange.max);
  ++shotsFired;
}

Routine BushPuppetController::C_Barrage(VPSpatialTarget target, int numShots, float shotAimTime,
                                        float shotIntervalDuration, bool allMustMiss,
                                        float targetOffsetRadius) {
  for (int shot = 0; shot < numShots; ++shot) {
    const bool last = shot == numShots - 1;
    // Of three shots the first two get an offset and the third gets none, unless allMustMiss is
    // set.
    const float miss = last && !allMustMiss
                           ? 0.0f
                           : Random::Range(kMinMissShare * targetOffsetRadius, targetOffsetRadius);
    const Vec3 toTarget = target.GetPosition() - puppet->GetTransform()->GetPosition();
    const Vec3 offset = ZoUtil::RandomDiskVector(toTarget.Normalized()) * miss;
    // The offset is fixed for the shot while the target's position is read on each call, so a
    // moving target is followed with the same miss.
    const VPSpatialTarget shotTarget(
        std::function<Vec3()>([target, offset] { return target.GetPosition() + offset; }), this);
    // Waits for the shot to finish, since starting the next one would cancel it.
    co_yield AimAndShoot(shotTarget, kChargeShare * shotAimTime, kAimShare * shotAimTime);
    // The pause follows the last shot too, so the barrage stays active one interval longer.
    if (shotIntervalDuration > 0.0f) {
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(shotIntervalDuration, this);
    }
  }
}

RoutineHandle BushPuppetController::AimAndShootViewBlocker(float chargeDuration,
                                                           float aimDuration) {
  return GlobalCoroutineContainer::AddThread(C_AimAndShootViewBlocker(chargeDuration, aimDuration),
                                             this);
}

Routine BushPuppetController::C_AimAndShootViewBlocker(float chargeDuration, float aimDuration) {
  const Ref<Transform> eye = MechEye();
  if (!eye) co_return;
  // This aim is not stored in activeAimRoutine, so CancelAim does not stop it and IsAiming does
  // not report it.
  co_yield GlobalCoroutineContainer::AddThread(
      C_Aim(VPSpatialTarget(eye), chargeDuration, aimDuration), this);
  puppet->npcAimChargePercent = 0.0f;
  if (!viewBlockerProjectile) co_return;
  const Ref<Transform> blob = viewBlockerProjectile->GetTransform();
  // The blob may still be where its last flight ended, so it goes to the mouth before it is shown.
  if (const Ref<Transform> locator = puppet->projectileEmergeLocator) {
    blob->SetPose(locator->GetPosition(), locator->GetRotation());
  }
  viewBlockerProjectile->GetSceneObject()->SetActive(true);
  viewBlockerProjectile->FlyToMechFace();
}

void BushPuppetController::DebugFireAtTarget() {
  AimAndShoot(VPSpatialTarget(debugTarget), debugChargeDuration, debugAimDuration);
}

void BushPuppetController::DebugFireAtMech() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || mech->mechColliders.empty()) return;
  const Ref<Collider> collider = mech->mechColliders[Random::Index(mech->mechColliders.size())];
  if (collider)
    AimAndShoot(VPSpatialTarget(collider->GetTransform()), debugChargeDuration, debugAimDuration);
}

void BushPuppetController::DebugFireViewBlocker() {
  AimAndShootViewBlocker(kDebugShotTime, kDebugShotTime);
}

}  // namespace vp
