/*
 * Runs the boss's three attacks as tree tasks: a charge on the treads, a laser sweep and a mallet
 * swing. In each, OnStart sets queuedStatus to Running and starts a main routine, the tree polls
 * that status through OnUpdate, and the routine writes the result when it is done. The routines
 * hand move, sweep and swing tasks to the body, register them and wait for them in turn.
 * Registering matters because the base OnEnd aborts those tasks when the tree cuts a run short.
 */
#include "game/enemies/bosses/boardmech/brain/btbm_attacks.h"

#include <cmath>

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_laser.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_mallet_trap.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

namespace {

using CombatEvent = BoardMechBossSequence::CombatEvent;

constexpr int kGroundMask = 1024;
constexpr int kDebrisLayer = 9;
// Ground probes start 20 m above the tested height and run 75 m down, so they find ground from 20
// m above that height to 55 m below it.
constexpr float kProbeLift = 20.0f;
constexpr float kProbeLength = 75.0f;
constexpr float kOvershootStep = 10.0f;
// Lining up for a charge, and the charge.
constexpr float kDashFacingDegrees = 5.0f;
constexpr float kDashStandOff = 40.0f;
constexpr float kDashLineUpReach = 60.0f;
constexpr float kDashReach = 5.0f;
constexpr float kDashWarningSeconds = 2.25f;
constexpr float kDashWarningVolume = 0.33f;
constexpr float kWarningLightHeight = 2.5f;
constexpr float kPauseAfterCharge = 1.0f;
constexpr float kPauseAfterHit = 5.5f;
/// The body stops at once when its charge runs the mech over.
constexpr float kStopEaseSpeed = 999.0f;
constexpr float kTrailStep = 7.5f;
constexpr float kTrailOverrun = 10.0f;
constexpr float kTrailStepSeconds = 0.05f;
// The laser's approach, and the pause after each sweep.
constexpr float kLaserFacingDegrees = 20.0f;
constexpr float kLaserStandOff = 60.0f;
constexpr float kLaserReach = 30.0f;
constexpr float kMinSweepPause = 0.25f;
constexpr float kMaxSweepPause = 0.5f;
// The mallet's approach and its hit.
constexpr float kMalletFacingDegrees = 12.5f;
constexpr float kMalletStandOff = 30.0f;
constexpr float kMalletReach = 6.0f;
constexpr float kMalletHitFrom = 0.591f;
constexpr float kMalletHitBelow = 0.99f;
constexpr float kPauseAfterSwing = 0.25f;
constexpr float kTrapProbeAhead = 5.0f;
constexpr float kTrapProbeLength = 50.0f;

// Drops the height, so lengths and headings are measured on the ground plane: (3, 5, 4) becomes
// (3, 0, 4), with length 5.
Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

RayHit CastDown(Vec3 from, float length) {
  return Physics::Raycast(Ray(from, Vec3::Down()), length, LayerMask(kGroundMask),
                          Triggers::Ignore);
}

// A null sequence drops the event here, so callers need no check of their own.
void Notice(const Ref<BoardMechBossSequence>& sequence, CombatEvent evt) {
  if (sequence) sequence->NoticeEvent(evt);
}

Ref<VPMech> Mech() { return VPGlobals::GetMech(); }

}  // namespace

VP_DESCRIBE(BtbmTask_DashAttack, BTBoardMechAction) {
  VP_FIELDS(numDashes, dashAlignSpeedMult, dashSpeedMult, dashOvershoot, requiredLedgeMargin);
}

VP_DESCRIBE(BtbmTask_LaserAttack, BTBoardMechAction) {
  VP_FIELDS(numSweeps, sweepDuration, sweepRadius, chargeDuration);
}

// Unlike the other fields listed here, outMalletTrap is an output: C_MalletSwing writes it when a
// trap stops the swing.
VP_DESCRIBE(BtbmTask_MalletAttack, BTBoardMechAction) {
  VP_FIELDS(approachSpeedModifier, malletDamage, fakeMalletCastExtents, malletHitMass,
            malletHitVelocity, numSwings, minTimeBetweenSwings, trapDetectorExtents, outMalletTrap);
}

// Dash

void BtbmTask_DashAttack::OnStart() {
  queuedStatus = BehaviorTreeStatus::Running;
  bossBrain->onTreadsHitPlayer.Add(*this, &BtbmTask_DashAttack::OnTreadsHitPlayer);
  // Saved before any charge can change it; C_Dash and OnEnd restore the speed from this copy.
  defaultEaseSpeed = body->MovementEaseSpeed;
  StartRoutine(C_Dash());
}

// Has to undo a run at whichever point the tree stops it. The base goes first: it stops the dash
// and trail routines, which could otherwise switch a warning light on again after the loop below
// has put it out.
void BtbmTask_DashAttack::OnEnd() {
  BTBoardMechAction::OnEnd();
  bossBrain->onTreadsHitPlayer.Remove(*this, &BtbmTask_DashAttack::OnTreadsHitPlayer);
  for (const Ref<Light>& light : bossBrain->warningLights) {
    if (light) light->SetEnabled(false);
  }
  // The raised speed from OnTreadsHitPlayer can still be set here, as after a hit in the last
  // charge, which skips the reset in C_Dash.
  body->MovementEaseSpeed = defaultEaseSpeed;
}

// Ends a charge early when the treads touch the mech. Contact during the line-up or a pause is
// ignored, since dashTask is then null or no longer running. C_Dash wakes from its wait and reads
// the Aborted state as a hit.
void BtbmTask_DashAttack::OnTreadsHitPlayer() {
  if (!dashTask || !dashTask->IsRunning()) return;
  Notice(bossSequence, CombatEvent::DashHitsPlayer);
  // Raised before the abort, so the new easing is already in force when the body begins to stop.
  body->MovementEaseSpeed = kStopEaseSpeed;
  dashTask->TryAbort();
}

// Walks back from the farthest candidate on the level line from the boss through the mech. A
// candidate counts when there is ground under it and under the point requiredLedgeMargin nearer
// the boss; that nearer point is the answer. With the mech 100 m away and the default values, b
// starts at 100 + 120 + 25 = 245, and ground at 245 and 220 gives a goal 220 m out. If either
// probe misses, 235 and 210 come next, and so on while b is above 100.
std::optional<Vec3> BtbmTask_DashAttack::TryFindOvershotTarget(Vec3 mechPos) const {
  const Vec3 root = body->CharacterRoot->GetPosition();
  const Vec3 v = Flat(mechPos - root);
  const Vec3 u = v.Normalized();
  const float a = v.Length();
  for (float b = a + dashOvershoot + requiredLedgeMargin; b > a; b -= kOvershootStep) {
    const Vec3 p = root + u * b;
    if (!CastDown(p + Vec3::Up() * kProbeLift, kProbeLength)) continue;
    const RayHit shortOf =
        CastDown(p - u * requiredLedgeMargin + Vec3::Up() * kProbeLift, kProbeLength);
    if (shortOf) return shortOf.point;
  }
  return std::nullopt;
}

// One pass of the loop is one charge: line up, warn, charge, pause. The outcome of the line-up is
// not looked at, so one that was cut short still leads to a warning and a charge.
Routine BtbmTask_DashAttack::C_Dash() {
  const Ref<VPMech> mech = Mech();
  body->lookTarget = VPSpatialTarget(mech->eyeCenter);
  const std::array<Ref<Light>, 2>& lights = bossBrain->warningLights;
  for (int charge = 0; charge < numDashes; ++charge) {
    auto lineUp = std::make_shared<BoardMechBody::MoveTask>();
    lineUp->goal = VPSpatialTarget(mech->motionRoot);
    lineUp->minFaceDegreesToFinish = kDashFacingDegrees;
    lineUp->inFrontOfTargetOffset = kDashStandOff;
    lineUp->reachRadius = kDashLineUpReach;
    lineUp->speedMultiplier = dashAlignSpeedMult;
    RegisterTask(body->AssignMoveTask(lineUp));
    co_yield lineUp->AwaitFinish();

    if (body->sfx_DashWarning) {
      const Ref<VPAudio::VPAudioEmitter> warning =
          body->sfx_DashWarning->PlayEvent(body->CharacterRoot);
      if (warning && warning->IsPlaying()) warning->GetBackingData().volume = kDashWarningVolume;
      if (lights[1]) body->sfx_DashWarning->PlayEvent(lights[1]->GetTransform());
    }
    VPParticleManager::PlayParticle(body, ParticleTypes::ShockBurst, body->Head());
    // Taken once, before the warning, and used again for the charge. The boss therefore aims at
    // where the mech stood when the warning began, and a mech that moves during the 2.25 seconds
    // can get out of the line.
    const Vec3 mechPosition = mech->motionRoot->GetPosition();
    if (const std::optional<Vec3> end = TryFindOvershotTarget(mechPosition)) {
      // The trail runs beside this routine, so its marks appear during the wait below.
      StartRoutine(C_FireWarningParticles(*end));
      if (lights[0]) {
        lights[0]->SetEnabled(true);
        lights[0]->GetTransform()->SetPosition(*end + Vec3::Up() * kWarningLightHeight);
      }
    }
    Notice(bossSequence, CombatEvent::DashStart);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kDashWarningSeconds, body);

    if (body->sfx_DashAttack) body->sfx_DashAttack->PlayEvent(body->Head());
    // Searched again because the line starts at the boss, which may have shifted during the wait.
    // Finding no end point fails the whole task and drops the remaining charges.
    const std::optional<Vec3> end = TryFindOvershotTarget(mechPosition);
    if (!end) {
      queuedStatus = BehaviorTreeStatus::Failure;
      co_return;
    }
    // A fresh task for each charge, kept in the member so that OnTreadsHitPlayer can reach it.
    dashTask = std::make_shared<BoardMechBody::MoveTask>();
    dashTask->goal = *end;
    dashTask->reachRadius = kDashReach;
    dashTask->speedMultiplier = dashSpeedMult;
    RegisterTask(body->AssignMoveTask(dashTask));
    co_yield dashTask->AwaitFinish();

    // The last charge goes straight to Success, so three charges have two pauses.
    if (charge + 1 < numDashes) {
      const bool hitMech = dashTask->state == BoardMechBody::TaskState::Aborted;
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
          hitMech ? kPauseAfterHit : kPauseAfterCharge, body);
      // Restored only after the pause, so the abrupt easing lasts while the boss stops, and before
      // the next line-up moves it again.
      body->MovementEaseSpeed = defaultEaseSpeed;
      Notice(bossSequence, CombatEvent::DashHint);
    }
  }
  queuedStatus = BehaviorTreeStatus::Success;
}

// Draws the path as ground marks that bend from the boss's present heading onto the line to the
// target. Each heading is blended by the share of the distance covered: on a 100 m path, the mark
// at 75 m is turned three quarters of the way. Marks come every 7.5 m while dist is below 110, so
// 15 of them, the last at 105 m, take about 0.75 seconds.
Routine BtbmTask_DashAttack::C_FireWarningParticles(Vec3 warningTarget) {
  const Vec3 start = body->CharacterRoot->GetPosition();
  const Vec3 forward = Flat(body->CharacterRoot->GetForward()).Normalized();
  const Vec3 toTarget = Flat(warningTarget - start);
  const Vec3 direction = toTarget.Normalized();
  const float length = toTarget.Length();
  const Ref<Light> trailLight = bossBrain->warningLights[1];
  if (trailLight) trailLight->SetEnabled(true);
  for (float dist = 0.0f; dist < length + kTrailOverrun; dist += kTrailStep) {
    // The share stops at 1, so the overrun past the target keeps the final heading; the test
    // avoids dividing by a zero length.
    const float share = length > 0.0f ? Math::Clamp(dist / length, 0.0f, 1.0f) : 1.0f;
    const Vec3 heading = Slerp(forward, direction, share);
    const Vec3 p = start + heading * dist;
    const RayHit hit = CastDown(p + Vec3::Up() * kProbeLift, kProbeLength);
    // Spots without ground get no mark and no wait, so the trail skips over a gap at once.
    if (!hit) continue;
    VPParticleManager::PlayParticle(body, ParticleTypes::BoardMechTreadWarning, hit.point,
                                    Quat::LookRotation(heading, Vec3::Up()));
    if (trailLight)
      trailLight->GetTransform()->SetPosition(hit.point + Vec3::Up() * kWarningLightHeight);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTrailStepSeconds, body);
  }
}

// Laser

void BtbmTask_LaserAttack::OnStart() {
  queuedStatus = BehaviorTreeStatus::Running;
  bossBrain->laser->onLaserHitMech.Add(*this, &BtbmTask_LaserAttack::HandleLaserHitMech);
  StartRoutine(C_Laser());
}

void BtbmTask_LaserAttack::OnEnd() {
  // Pairs with the Add in OnStart, so this task reports laser hits to the fight only while it
  // runs.
  bossBrain->laser->onLaserHitMech.Remove(*this, &BtbmTask_LaserAttack::HandleLaserHitMech);
  BTBoardMechAction::OnEnd();
}

void BtbmTask_LaserAttack::HandleLaserHitMech() {
  Notice(bossSequence, CombatEvent::LaserHitsPlayer);
}

// Closes in, charges, then sweeps. Nothing here sets a failure, so a run that is not stopped ends
// in Success even when the beam never touched the mech.
Routine BtbmTask_LaserAttack::C_Laser() {
  const Ref<VPMech> mech = Mech();
  const Ref<BoardMechLaser> laser = bossBrain->laser;
  body->lookTarget = VPSpatialTarget(mech->eyeCenter);
  if (laser->sfx_warnLaser) laser->sfx_warnLaser->PlayEvent(body->Head());
  auto approach = std::make_shared<BoardMechBody::MoveTask>();
  approach->goal = VPSpatialTarget(mech->motionRoot);
  approach->minFaceDegreesToFinish = kLaserFacingDegrees;
  approach->inFrontOfTargetOffset = kLaserStandOff;
  approach->reachRadius = kLaserReach;
  RegisterTask(body->AssignMoveTask(approach));
  co_yield approach->AwaitFinish();

  Notice(bossSequence, CombatEvent::LaserStart);
  co_yield laser->ChargeLaser(chargeDuration);

  Notice(bossSequence, CombatEvent::LaserHint);
  int direction = 1;
  body->lookTarget = VPSpatialTarget(laser->tipTrans);
  for (int i = 0; i < numSweeps; ++i) {
    auto sweep = std::make_shared<BoardMechBody::LaserSweepTask>();
    sweep->target = VPSpatialTarget(mech->motionRoot);
    sweep->sweepDirection = direction;
    sweep->sweepRadius = sweepRadius;
    sweep->sweepDuration = sweepDuration;
    RegisterTask(body->LaserSweep(sweep));
    co_yield sweep->coroutine;
    // Sides alternate, so three sweeps run 1, -1, 1. The random pause also follows the last sweep,
    // before Success.
    direction = -direction;
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
        Random::Range(kMinSweepPause, kMaxSweepPause), body);
  }
  queuedStatus = BehaviorTreeStatus::Success;
}

// Mallet

void BtbmTask_MalletAttack::OnStart() {
  queuedStatus = BehaviorTreeStatus::Running;
  StartRoutine(C_MalletSwing());
}

// Repeats approach, trap check and swing. A trap ends the task with Failure whatever swings went
// before; otherwise it ends in Success, whether or not the mech was struck.
Routine BtbmTask_MalletAttack::C_MalletSwing() {
  const Ref<VPMech> mech = Mech();
  const VPSpatialTarget player(mech->motionRoot);
  using Phase = BoardMechBossSequence::FightPhase;
  for (int swingIndex = 0; swingIndex < numSwings; ++swingIndex) {
    // The clock starts before the approach, so walking counts toward the minimum gap: an approach
    // of 1.2 seconds with a minimum of 2 leaves 0.8 to wait, and one of 3 seconds leaves none.
    const float start = Time::Now();
    if (body->sfx_MalletApproach) body->sfx_MalletApproach->PlayEvent(body->Head());
    if (bossSequence && bossSequence->phase == Phase::AttackBackPlate) {
      Notice(bossSequence, CombatEvent::MalletApproachPhase2);
    }
    auto approach = std::make_shared<BoardMechBody::MoveTask>();
    approach->goal = player;
    approach->minFaceDegreesToFinish = kMalletFacingDegrees;
    approach->inFrontOfTargetOffset = kMalletStandOff;
    approach->reachRadius = kMalletReach;
    approach->speedMultiplier = approachSpeedModifier;
    RegisterTask(body->AssignMoveTask(approach));
    if (VPPlayerGlobals::I) body->lookTarget = VPSpatialTarget(VPPlayerGlobals::I->playerRoot);
    co_yield approach->AwaitFinish();

    if (bossSequence && bossSequence->phase == Phase::RunAndHide) {
      Notice(bossSequence, CombatEvent::MalletSwingStart);
    }
    const float waited = Time::Now() - start;
    if (waited < minTimeBetweenSwings) {
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(minTimeBetweenSwings - waited, body);
    }

    // Checked after the approach and the wait, when the boss stands where it will swing from.
    Ref<BoardMechMalletTrap> trap;
    Vec3 inFront;
    if (TryDetectMalletTrap(trap, inFront)) {
      // Stored before the event goes out, so that whatever answers the event can already read the
      // trap.
      outMalletTrap.Set(trap);
      bossBrain->behaviorRunner->SendEvent(BoardMechBossBrain::k_btEventOnTriggerFailedSwing);
      queuedStatus = BehaviorTreeStatus::Failure;
      co_return;
    }

    auto swing = std::make_shared<BoardMechBody::SwingMalletTask>();
    swing->target = player;
    RegisterTask(body->TriggerSwing(swing));
    // Progress is polled once a frame, and hasCast lets just one frame deal the impact. The window
    // absorbs uneven frames: progress of 0.58 and then 0.65 casts at 0.65.
    bool hasCast = false;
    while (swing->IsRunning()) {
      const float progress = body->SwingProgress;
      if (!hasCast && progress >= kMalletHitFrom && progress < kMalletHitBelow) {
        hasCast = true;
        CastForDamage();
      }
      co_yield Wait::NextFrame();
    }
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPauseAfterSwing, body);
    if (swingIndex + 1 < numSwings) Notice(bossSequence, CombatEvent::MalletHint);
  }
  queuedStatus = BehaviorTreeStatus::Success;
}

bool BtbmTask_MalletAttack::TryDetectMalletTrap(Ref<BoardMechMalletTrap>& trap,
                                                Vec3& inFrontPoint) {
  // Cleared first, so a false answer leaves the trap null. The ground point has meaning only when
  // the ray hit, which can be so even if no trap is found.
  trap = nullptr;
  const Transform& root = *body->CharacterRoot;
  const RayHit ground =
      Physics::Raycast(Ray(root.GetPosition() + root.GetForward() * kTrapProbeAhead, Vec3::Down()),
                       kTrapProbeLength, LayerMask(kGroundMask), Triggers::Include);
  inFrontPoint = ground.point;
  if (!ground) return false;
  const Vec3 facing = Flat(root.GetForward()).Normalized();
  // A quarter of the depth value moves the box forward: 35 gives 8.75 m beyond the ground point,
  // about 13.75 m ahead of the boss on level ground.
  const Vec3 centre = ground.point + root.GetForward() * (trapDetectorExtents.z * 0.25f);
  for (const Ref<Collider>& collider :
       Physics::OverlapBox(centre, trapDetectorExtents, Quat::LookRotation(facing, Vec3::Up()),
                           ZoExtensions::GetCollisionMaskForLayer(kDebrisLayer))) {
    // The trap is looked up through the collider's rigid body, so a collider without one is passed
    // over.
    const Ref<RigidBody> rb = collider->GetBody();
    if (!rb) continue;
    if (const Ref<BoardMechMalletTrap> found = rb->FindComponent<BoardMechMalletTrap>()) {
      trap = found;
      return true;
    }
  }
  return false;
}

// Treats the mech apart from the rest: it is knocked back and damaged here, while other colliders
// go to StrikeWithMallet. C_MalletSwing calls this at most once per swing.
void BtbmTask_MalletAttack::CastForDamage() {
  const BoardMechBody::ArmController& arm = body->LeftArm();
  const Ref<VPMech> mech = Mech();
  bool hasHitMech = false;
  for (const Ref<Collider>& collider : CastMalletImpact(fakeMalletCastExtents)) {
    if (mech && std::ranges::find(mech->mechColliders, collider) != mech->mechColliders.end()) {
      // The mech is hit once, however many of its colliders lie under the mallet.
      if (hasHitMech) continue;
      hasHitMech = true;
      if (body->sfx_MalletHitsMech) {
        body->sfx_MalletHitsMech->PlayEvent(arm.Wrist->GetPosition(), VPSpaces::World);
      }
      mech->locomotion->ApplyHit(GetSceneObject(), arm.Wrist->GetRight() * -malletHitVelocity,
                                 malletHitMass, true);
      IBoardMechHitReceiver::MarkPlayerSkidWindow();
      if (Duzu9000::i) Duzu9000::i->DamageMech(malletDamage, true);
      Notice(bossSequence, CombatEvent::MalletHitsPlayer);
      continue;
    }
    StrikeWithMallet(collider, MalletHitDirection());
  }
}

}  // namespace vp
