/*
 * Drives the boss through being stunned and through its final collapse. Each task's OnStart starts
 * a coroutine that plays the body's animations and reports back through queuedStatus, which
 * OnUpdate hands to the tree. The stunned task runs fall, timed wait and get-up in order, and a
 * broken weak spot cuts the wait short. The two destroyed tasks collapse the boss and then give it
 * an endless crawl along a spline. Stunned recovery and the ordinary collapse share the same pose
 * thresholds for the get-up sound and for throwing the player off.
 */
#include "game/enemies/bosses/boardmech/brain/btbm_states.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_hit_receiver.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_mallet_trap.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_weak_spot.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/plug_gun/punch_outlet.h"

namespace vp {

namespace {

using CombatEvent = BoardMechBossSequence::CombatEvent;

// Share of the stunned time after which a player who has not climbed on is hurried. With the
// normal 50 seconds that is 33 seconds after the task starts.
constexpr float kHurryUpShare = 0.66f;
// The stretch of swing progress, lower end included and upper end not, in which the falling mallet
// may shatter the trap.
constexpr float kMalletHitFrom = 0.591f;
constexpr float kMalletHitBelow = 0.99f;
// Seconds between a broken weak spot and the get-up, used only while some health remains.
constexpr float kRecoverDelay = 3.0f;
// The get-up, as the stunned pose unwinds.
constexpr float kGetUpSoundProgress = 0.71f;
// Lower than the sound threshold because the progress falls during the get-up: the sound comes
// first, then the throw.
constexpr float kThrowOffProgress = 0.64f;
// The destroyed boss crawls along its spline, this far ahead of where it is, this slowly.
constexpr float kCirclingLead = 0.1f;
constexpr float kCirclingAccuracy = 50.0f;
constexpr float kCirclingSpeed = 0.25f;
constexpr float kLookAhead = 50.0f;
constexpr float kSlowDownSeconds = 1.0f;

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// Lets the tasks report events without checking for a sequence; with none, the event is dropped.
void Notice(const Ref<BoardMechBossSequence>& sequence, CombatEvent evt) {
  if (sequence) sequence->NoticeEvent(evt);
}

/// Whether the mech stands on the boss. No ground, as in the air, counts as not.
bool IsMechOnBody(const BoardMechBody& body) {
  // The ground collider may sit anywhere below the body in the hierarchy, so the test is for a
  // descendant and not for one particular part.
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return false;
  const Ref<Collider> ground = mech->locomotion->GetCurrentGround();
  return ground && ground->GetTransform()->IsChildOf(body.GetTransform());
}

/// A goal on the spline a little ahead of the body's nearest point on it.
VPSpatialTarget CirclingGoal(Ref<BoardMechBody> body, Ref<Curvanta::BezierSpline> spline,
                             bool wrap) {
  // The goal is computed anew from the body's present place, so it keeps moving on ahead and the
  // body never catches up with it by walking.
  return VPSpatialTarget(std::function<Vec3()>([body, spline, wrap] {
                           if (!body || !spline) return Vec3();
                           float t = 0.0f;
                           spline->FindNearestPointTo(body->CharacterRoot->GetPosition(), &t,
                                                      kCirclingAccuracy);
                           float ahead = t + kCirclingLead;
                           // Brings the parameter back into 0 to 1 on a closed path. From t = 0.95
                           // the goal is 1.05, which becomes 0.05, just past the start.
                           if (wrap) ahead -= std::floor(ahead);
                           return spline->GetPoint(ahead);
                         }),
                         body);
}

}  // namespace

// The push follows the backboard's own up direction, so it tilts with the body. IsMechOnBody is
// true only with a mech present, which is why the mech needs no second check here.
void ThrowPlayerOff(const BoardMechBody& body, float mass, float velocity) {
  if (!IsMechOnBody(body)) return;
  const Ref<VPMech> mech = VPGlobals::GetMech();
  mech->locomotion->ApplyHit(body.backBoardRoot->GetSceneObject(),
                             body.backBoardRoot->GetUp() * velocity, mass, true);
}

// Lists the tuning values and the shared trap variable. Run state stays out, since OnStart and the
// routine set it afresh for each stun.
VP_DESCRIBE(BtbmTask_StunnedState, BTBoardMechAction) {
  VP_FIELDS(fakeMalletCastExtents, stunnedDurationEasyMode, stunnedDurationNormalMode, throwOffMass,
            throwOffVelocity, hitMalletTrap);
}

VP_DESCRIBE(BtbmTask_TankDestroyedState, BTBoardMechAction) {
  VP_FIELDS(throwOffMass, throwOffVelocity);
}

VP_DESCRIBE(BtbmTask_DebugTanksDestroyedState, BTBoardMechAction) {}

// Stunned

void BtbmTask_StunnedState::OnStart() {
  queuedStatus = BehaviorTreeStatus::Running;
  hasPlayerBoardedBackboard = false;
  bossBrain->onWeakSpotBroken.Add(*this, &BtbmTask_StunnedState::OnWeakSpotPopped);
  // Must be known before any call to stunnedDuration(), which picks between the two durations by
  // it.
  isEasyMode = Duzu9000::i && Duzu9000::i->IsEasyMode();
  fallAndRecoverRoutine = StartRoutine(C_FallWaitAndRecover());
  // Counted from the start of the task, before the fall, while the stunned timer starts only after
  // the fall. A 4-second fall thus puts the reminder 29 seconds into a 50-second wait.
  hurryUpTs = VPTimeInfo::Now() + stunnedDuration() * kHurryUpShare;
  if (bossSequence) {
    for (const CombatEvent evt :
         {CombatEvent::AboutToBuckOffPlayer, CombatEvent::BMechRecovers,
          CombatEvent::PlayerBreaksWeakSpot, CombatEvent::PlayerClimbsBackboard,
          CombatEvent::PlayerLollygagsWhileBMechStunned}) {
      // A negative duration clears the cooldown, so each of these lines may be spoken in this stun
      // even if it was heard during the last one.
      bossSequence->ResetBarkCooldown(evt, -1.0f);
    }
  }
  body->headController->SetHeadClimbable(true);
}

BehaviorTreeStatus BtbmTask_StunnedState::OnUpdate() {
  // Boarding latches: from then on neither line is sent again in this stun, even if the player
  // drops off.
  if (hasPlayerBoardedBackboard) return queuedStatus;
  if (IsMechOnBody(*body)) {
    hasPlayerBoardedBackboard = true;
    Notice(bossSequence, CombatEvent::PlayerClimbsBackboard);
  } else if (hurryUpTs > 0.0f && hurryUpTs < VPTimeInfo::Now()) {
    Notice(bossSequence, CombatEvent::PlayerLollygagsWhileBMechStunned);
    // A negative time marks the reminder as spent, so it is sent once at most.
    hurryUpTs = -1.0f;
  }
  return queuedStatus;
}

// Puts everything back whatever point the routines had reached. When the last weak spot breaks,
// C_Recover is not started, so this is where the head and the weak spots get closed.
void BtbmTask_StunnedState::OnEnd() {
  body->headController->SetHeadClimbable(false);
  bossBrain->onWeakSpotBroken.Remove(*this, &BtbmTask_StunnedState::OnWeakSpotPopped);
  if (body->MalletCollisionReporter) {
    body->MalletCollisionReporter->OnAnyCollision.Remove(
        *this, &BtbmTask_StunnedState::HandleMalletCollision);
  }
  bossBrain->SetWeakSpotsInvulnerability(true);
  StopWarningLoop();
  BTBoardMechAction::OnEnd();
}

// Called both at the get-up and from OnEnd. Dropping the emitter makes a second call harmless and
// also stops the wait loop from changing its pitch.
void BtbmTask_StunnedState::StopWarningLoop() {
  if (recoverWarningEmitter && recoverWarningEmitter->IsPlaying()) recoverWarningEmitter->Stop();
  recoverWarningEmitter = nullptr;
}

// Runs the whole stun: fall, shatter the trap, open the weak spots, wait, get up. OnWeakSpotPopped
// may stop it during the wait and take over the recovery.
Routine BtbmTask_StunnedState::C_FallWaitAndRecover() {
  if (body->MalletCollisionReporter) {
    body->MalletCollisionReporter->OnAnyCollision.Add(
        *this, &BtbmTask_StunnedState::HandleMalletCollision);
  }
  // The variable can hold several kinds of value. Anything but an object that is a mallet trap
  // gives a null trap, and the fall goes on without one.
  const BehaviorTreeValue held = hitMalletTrap.GetValue();
  const Ref<Object>* object = std::get_if<Ref<Object>>(&held);
  malletTrapVal = object ? object->As<BoardMechMalletTrap>() : nullptr;
  // Cleared as soon as it is read, so a later stun does not pick up the same trap again.
  hitMalletTrap.SetValue(Ref<Object>());

  // Without a trap the boss still falls, aimed at nothing.
  auto failed = std::make_shared<BoardMechBody::SwingMalletTask>();
  if (malletTrapVal) failed->target = VPSpatialTarget(malletTrapVal->GetTransform());
  RegisterTask(body->TriggerFailedSwing(failed));
  while (failed->IsRunning()) {
    const float progress = body->SwingProgress;
    if (malletTrapVal && !malletTrapVal->IsShattered() && progress >= kMalletHitFrom &&
        progress < kMalletHitBelow) {
      ShatterMalletTrap(malletTrapVal);
    }
    co_yield Wait::NextFrame();
  }
  // A long frame can step over the whole window, say from 0.55 to 1.0, so a trap still intact
  // after the swing is shattered here.
  if (malletTrapVal && !malletTrapVal->IsShattered()) ShatterMalletTrap(malletTrapVal);
  Notice(bossSequence, CombatEvent::MalletHitsNexus);
  bossBrain->RespawnBackboardEnemies();
  // The weak spots open only now, once the boss is down.
  bossBrain->SetWeakSpotsInvulnerability(false);
  if (body->sfx_RecoverWarningLoop) {
    recoverWarningEmitter = body->sfx_RecoverWarningLoop->PlayEvent(body->CharacterRoot);
  }

  float t = 0.0f;
  const float duration = stunnedDuration();
  while (t < 1.0f) {
    // Each frame adds its share of the duration: 0.02 of 50 seconds adds 0.0004. A duration of
    // zero or less ends the wait at once and avoids the division.
    t = duration > 0.0f ? Math::Min(t + Time::Delta() / duration, 1.0f) : 1.0f;
    if (recoverWarningEmitter) {
      // Squaring t keeps the warning low for long and lets it climb late: halfway through, the
      // pitch is 0.5 + 5.5 * 0.25 = 1.875.
      recoverWarningEmitter->GetBackingData().pitch = Math::Lerp(0.5f, 6.0f, t * t);
    }
    co_yield Wait::NextFrame();
  }
  co_yield RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Recover(0.0f), body));
}

// Closes the head and the weak spots before the delay, so the pause after a broken weak spot gives
// no second opening.
Routine BtbmTask_StunnedState::C_Recover(float startDelay) {
  body->headController->SetHeadClimbable(false);
  bossBrain->SetWeakSpotsInvulnerability(true);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(startDelay, body);
  Notice(bossSequence, CombatEvent::AboutToBuckOffPlayer);
  const auto recover = RegisterTask(body->TriggerStunnedRecover());
  bool hasSounded = false;
  bool hasThrown = false;
  while (recover->coroutine.IsActive()) {
    // Pose progress runs downwards here. The two flags make each effect happen once, and a frame
    // that jumps from 0.75 to 0.6 still triggers both, sound first.
    const float progress = body->StunnedPoseProgress;
    if (!hasSounded && progress < kGetUpSoundProgress) {
      hasSounded = true;
      if (body->sfx_GetUp) body->sfx_GetUp->PlayEvent(body->CharacterRoot);
      StopWarningLoop();
    }
    if (!hasThrown && progress < kThrowOffProgress) {
      hasThrown = true;
      ThrowPlayerOff(*body, throwOffMass, throwOffVelocity);
    }
    co_yield Wait::NextFrame();
  }
  Notice(bossSequence, CombatEvent::BMechRecovers);
  // Set only after the get-up has finished, so the tree does not move on while the boss is still
  // rising.
  queuedStatus = BehaviorTreeStatus::Success;
}

// Stops the timed routine first; otherwise its own recovery could start alongside this one. With
// no health left the task succeeds at once and the boss stays down.
void BtbmTask_StunnedState::OnWeakSpotPopped(BoardMechWeakSpot& /*ws*/, int remainingHealth) {
  fallAndRecoverRoutine.StopIfActive();
  Notice(bossSequence, CombatEvent::PlayerBreaksWeakSpot);
  if (remainingHealth > 0) {
    StartRoutine(C_Recover(kRecoverDelay));
  } else {
    queuedStatus = BehaviorTreeStatus::Success;
  }
}

// Takes any hit receiver, but only a mallet trap sets off the prop surge. After the receiver
// itself, everything within the cast extents is struck in the same direction.
void BtbmTask_StunnedState::ShatterMalletTrap(Ref<IBoardMechHitReceiver> receiver) {
  const Vec3 direction = MalletHitDirection();
  receiver->ReceiveHit(body, BoardMechPart::Mallet, direction);
  if (receiver.As<BoardMechMalletTrap>() && bossSequence) bossSequence->DoPropSurge();
  // The impact spares the mech.
  for (const Ref<Collider>& collider : CastMalletImpact(fakeMalletCastExtents)) {
    StrikeWithMallet(collider, direction);
  }
}

void BtbmTask_StunnedState::HandleMalletCollision(ObjectTrigger& /*reporter*/,
                                                  const Collision& collision,
                                                  ObjectTrigger::ImpactType /*collisionType*/) {
  Ref<IBoardMechHitReceiver> receiver;
  if (!IBoardMechHitReceiver::TryGetFromCollider(collision.collider, receiver)) return;
  ShatterMalletTrap(receiver);
  receiver->ReceiveHit(body, BoardMechPart::Mallet, MalletHitDirection());
}

// Destroyed

void BtbmTask_TankDestroyedState::OnStart() {
  hasSlowedDown = false;
  queuedStatus = BehaviorTreeStatus::Running;
  // Not registered: the collapse and the crawl outlive the task.
  GlobalCoroutineContainer::AddThread(C_Enter(), body);
  body->headController->entrancePlugKey->OnPlugTwist.Add(
      *this, &BtbmTask_TankDestroyedState::OnEntrancePlugTwisted);
  body->headController->SetHeadClimbable(true);
}

// Leaves circlingTask unset until the collapse is over, which is how OnEntrancePlugTwisted tells
// whether there is a crawl to slow yet.
Routine BtbmTask_TankDestroyedState::C_Enter() {
  const auto collapse = RegisterTask(body->EnterTanksDestroyedState());
  bool hasSounded = false;
  bool hasThrown = false;
  while (collapse->coroutine.IsActive()) {
    const float progress = body->StunnedPoseProgress;
    if (!hasSounded && progress < kGetUpSoundProgress) {
      hasSounded = true;
      if (body->sfx_GetUp) body->sfx_GetUp->PlayEvent(body->CharacterRoot);
    }
    if (!hasThrown && progress < kThrowOffProgress) {
      hasThrown = true;
      ThrowPlayerOff(*body, throwOffMass, throwOffVelocity);
    }
    co_yield Wait::NextFrame();
  }
  circlingTask = std::make_shared<BoardMechBody::MoveTask>();
  circlingTask->goal = CirclingGoal(body, bossBrain->tanksDestroyedSpline, true);
  // The goal always lies ahead, so the move is told to go on without end; C_SlowDown aborts it.
  circlingTask->followIndefinitely = true;
  circlingTask->speedMultiplier = kCirclingSpeed;
  circlingTask->inFrontOfTargetOffset = 0.0f;
  body->AssignMoveTask(circlingTask);
  // The look function holds the body and not this task, because the body may go on calling it
  // after the task has gone.
  const Ref<BoardMechBody> lookingBody = body;
  body->lookTarget = VPSpatialTarget(
      std::function<Vec3()>([lookingBody] {
        if (!lookingBody) return Vec3();
        return lookingBody->Head()->GetPosition() +
               Flat(lookingBody->CharacterRoot->GetForward()).Normalized() * kLookAhead;
      }),
      body);
  bossBrain->KillAllDrones();
  if (bossSequence) bossSequence->DisableAndKillEnemies();
  // A twist that came during the collapse slows the crawl now.
  if (isSlowDownDue) SlowDownCircling();
}

// Only the first twist counts. One that comes during the collapse is remembered and acted on at
// the end of C_Enter.
void BtbmTask_TankDestroyedState::OnEntrancePlugTwisted() {
  if (hasSlowedDown) return;
  hasSlowedDown = true;
  if (circlingTask) {
    SlowDownCircling();
  } else {
    isSlowDownDue = true;
  }
}

void BtbmTask_TankDestroyedState::SlowDownCircling() {
  isSlowDownDue = false;
  StartRoutine(C_SlowDown());
}

Routine BtbmTask_TankDestroyedState::C_SlowDown() {
  // A copy of its own keeps the move alive and unchanged for the length of the tween.
  const BoardMechBody::MoveTaskPtr circling = circlingTask;
  co_yield ZoExtensions::zoTween(
      body,
      [circling](float t) { circling->speedMultiplier = Math::Lerp(kCirclingSpeed, 0.0f, t); },
      kSlowDownSeconds);
  // A speed of zero alone would leave the endless move running, so it is aborted once the boss
  // stands still.
  circling->TryAbort();
}

// Debug shortcut

void BtbmTask_DebugTanksDestroyedState::OnStart() {
  queuedStatus = BehaviorTreeStatus::Running;
  GlobalCoroutineContainer::AddThread(C_Enter(), body);
}

// Plays the failed swing and then the collapse, each awaited, because the collapse starts from the
// pose the fall leaves. Aiming at the world origin does away with the need for a trap.
Routine BtbmTask_DebugTanksDestroyedState::C_Enter() {
  auto failed = std::make_shared<BoardMechBody::SwingMalletTask>();
  failed->target = Vec3::Zero();
  co_yield body->TriggerFailedSwing(failed)->AwaitFinish();
  const auto collapse = body->EnterTanksDestroyedState();
  co_yield collapse->coroutine;
  body->headController->EnablePlayerEntry();
  bossBrain->DisableBackboardTurrets();
  auto circling = std::make_shared<BoardMechBody::MoveTask>();
  circling->goal = CirclingGoal(body, bossBrain->tanksDestroyedSpline, false);
  circling->followIndefinitely = true;
  circling->speedMultiplier = kCirclingSpeed;
  body->AssignMoveTask(circling);
}

}  // namespace vp
