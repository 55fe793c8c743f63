/*
 * Holds two behaviours of a larva near the mech: circling it in short moves from side to side, and
 * leaping at it to bore in or chew a tool. Callbacks, listeners and routines report the outcome
 * through queuedTaskStatus. The leap is a state machine over jumpStatus: C_Jump sets it to midair
 * and polls it, OnContact decides what was hit, and C_Jump then hands over to the latching or
 * chewing routine. The tree may free a task during a wait, so the routines fetch it again through
 * Resume before they use it after a yield.
 */
#include "game/enemies/larvae/tasks/larva_attack_tasks.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/larvae/body/larvae_perception.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/larvae/tasks/larva_hunting_tasks.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/haptics.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

VP_DESCRIBE(BtlTask_CircleMech, BTLarvaeAction) {
  VP_FIELDS(idleCircleRadius, shimmyCountRange, shimmyDistanceRange, shimmyDegreesRange,
            shimmyTimeoutDuration, taskTimeoutDuration, radiusAttempts);
}
VP_DESCRIBE(BtlTask_JumpAtPlayer, BTLarvaeAction) {
  VP_FIELDS(giveWarning, warningTime, targetPositionLag, maxYVelocity);
}

namespace {

using Status = BehaviorTreeStatus;
using Strategy = BtlTask_CircleMech::ShimmyPointFailStrategy;

const LayerMask kStaticMask = LayerMask::Of(LarvaeBody::kWorldStaticLayer);
constexpr float kShimmyRise = 4.0f;   // metres
constexpr float kShimmyDrop = 10.0f;  // metres
constexpr float kShimmyStuckFailTime = 0.3f;

constexpr float kLeaveHostPause = 0.05f;     // seconds
constexpr float kLandingToMissDelay = 1.5f;  // seconds
constexpr float kChewDuration = 3.0f;        // seconds on a tool before it gets in
constexpr float kToolPulseStrength = 10.0f;

VPMech& Mech() { return *VPPlayerGlobals::Mech; }

}  // namespace

void BtlTask_CircleMech::OnAwake() {
  BTLarvaeAction::OnAwake();
  if (VPPlayerGlobals::Mech) mechFeet = VPPlayerGlobals::Mech->motionRoot;
}

void BtlTask_CircleMech::OnStart() {
  phase = CirclingPhase::None;
  taskStartTimestamp = Time::Now();
  shimmyDirection = 0.0f;
  shimmyCounter = 0;
  shimmyDistance = shimmyDistanceRange.RandomInRange();
  maxShimmys = shimmyCountRange.RandomInRange();
  queuedTaskStatus = Status::Running;
  isEnding = false;
  if (!mechFeet && VPPlayerGlobals::Mech) mechFeet = VPPlayerGlobals::Mech->motionRoot;
  // Only this first try may enter the waiting state; the later ones from a finished move force a
  // point.
  TryShimmy(Strategy::EnterWaitingState);
  lManager->TryPlayLoopSfx(lManager->sfx_AggressiveGrowlLoop, loopSfxHandle,
                           larvae->GetHeadTrans());
}

// Starts the next move, or settles the task when enough were made. True means no further try is
// needed, which is what stops the waiting routine. Moves are counted as they start: with
// maxShimmys at 3, the finish callback of the third finds 3 >= 3 and queues Success.
bool BtlTask_CircleMech::TryShimmy(ShimmyPointFailStrategy strategy) {
  if (queuedTaskStatus != Status::Running || isEnding) return false;
  if (shimmyCounter >= maxShimmys) {
    queuedTaskStatus = Status::Success;
    return true;
  }
  Vec3 point;
  if (!TryFindShimmyPoint(strategy == Strategy::ForceSuccess, point)) {
    switch (strategy) {
      case Strategy::DoNothing:
        return false;
      case Strategy::EnterWaitingState:
        phase = CirclingPhase::WaitingForValidPath;
        RegisterCoroutine(
            GlobalCoroutineContainer::AddThread(C_WaitForShimmyPoint(GetSelf()), larvae));
        return false;
      case Strategy::ForceSuccess:
        break;
    }
    throw std::out_of_range("Unknown shimmy point strategy");
  }
  phase = CirclingPhase::Shimmying;
  ++shimmyCounter;
  lastShimmyStartTimestamp = Time::Now();
  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  move->goal = VPSpatialTarget(point);
  move->stuckFailTime = kShimmyStuckFailTime;
  // The result is ignored, so a move that got stuck or was aborted leads on to the next just as an
  // arrival does.
  move->onFinishCallback = [this](bool) { TryShimmy(Strategy::ForceSuccess); };
  activeShimmyTask = move;
  RegisterTask(larvae->AssignMovementTask(move));
  return true;
}

// Picks a point to one side of where the mech faces, measured from its feet. The side is random on
// the first call of a run and flips on each later one, even after a call that found no ground, so
// a retry looks on the other side. The angle is drawn anew each call, while shimmyDistance stays
// the same for the whole run.
bool BtlTask_CircleMech::TryFindShimmyPoint(bool allowFallback, Vec3& point) {
  shimmyDirection =
      shimmyDirection == 0.0f ? (Random::Value() > 0.5f ? -1.0f : 1.0f) : -shimmyDirection;
  const float degrees = shimmyDegreesRange.RandomInRange();
  Vec3 facing = Mech().GetRotation()->GetForward();
  facing.y = 0.0f;
  const Vec3 direction =
      Quat::AngleAxis(degrees * shimmyDirection, Vec3::Up()) * facing.Normalized();
  const Vec3 feet = mechFeet->GetPosition();
  for (const float factor : radiusAttempts) {
    // The ray starts 4 m above the height of the feet and reaches 10 m down, so it finds ground
    // from 4 m above to 6 m below them. Factors are tried in list order and the first with ground
    // wins.
    const Vec3 above = feet + direction * shimmyDistance * factor + Vec3::Up() * kShimmyRise;
    const RayHit ground =
        Physics::Raycast(Ray(above, Vec3::Down()), kShimmyDrop, kStaticMask, Triggers::Ignore);
    if (!ground) continue;
    point = ground.point;
    return true;
  }
  if (!allowFallback) return false;
  // No factor found ground, so the last one is used at the height of the feet. The list must hold
  // at least one factor.
  point = feet + direction * shimmyDistance * radiusAttempts.back();
  return true;
}

Routine BtlTask_CircleMech::C_WaitForShimmyPoint(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_CircleMech>(weak);
  if (!self) co_return;
  self->RegisterTask(LarvaHunting::StartIdleCircling(*self->larvae, self->idleCircleRadius,
                                                     /*bindToLarva=*/false));
  for (;;) {
    co_yield LarvaHunting::WaitForBetterMoment(*self->larvae);
    self = Resume<BtlTask_CircleMech>(weak);
    // DoNothing keeps a failed try from starting a second waiting routine; this loop simply waits
    // for the next moment.
    if (!self || self->TryShimmy(Strategy::DoNothing)) co_return;
  }
}

BehaviorTreeStatus BtlTask_CircleMech::OnUpdate() {
  // A queued result goes out before the timeout is looked at, so a circle completed late still
  // succeeds.
  if (queuedTaskStatus != Status::Running) return queuedTaskStatus;
  if (Time::Now() - taskStartTimestamp > taskTimeoutDuration) return Status::Failure;
  if (phase == CirclingPhase::Shimmying &&
      Time::Now() - lastShimmyStartTimestamp > shimmyTimeoutDuration && activeShimmyTask) {
    // Its finish callback starts the next shimmy.
    activeShimmyTask->TryAbort();
  }
  return Status::Running;
}

void BtlTask_CircleMech::OnEnd() {
  phase = CirclingPhase::None;
  // Set before the base ends the registered move: an aborted move runs its finish callback, and
  // without this flag TryShimmy would start a new one on a closing task.
  isEnding = true;
  BTLarvaeAction::OnEnd();
  activeShimmyTask = nullptr;
  if (lManager) lManager->StopLoopSfx(lManager->sfx_AggressiveGrowlLoop, loopSfxHandle);
}

void BtlTask_JumpAtPlayer::OnStart() {
  hitTool = nullptr;
  queuedTaskStatus = Status::Running;
  jumpStatus = JumpStatus::NotJumping;
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Jump(GetSelf()), larvae));
  ListenToPerception(&LarvaePerception::onCollisionOrTrigger, &BtlTask_JumpAtPlayer::OnContact);
  ListenToPerception(&LarvaePerception::onVacuumSuck, &BtlTask_JumpAtPlayer::OnSuckedOrBlown);
  ListenToPerception(&LarvaePerception::onVacuumBlow, &BtlTask_JumpAtPlayer::OnSuckedOrBlown);
}

// Returns a fixed point, so the leap goes to where the eye or hand was at the draw and does not
// follow it.
Vec3 BtlTask_JumpAtPlayer::DrawJumpTarget() const {
  const MechHandManager& hands = *Mech().handManager;
  switch (Random::Range(0, 3)) {
    case 0:
      return LarvaHunting::GetMechEyePoint();
    case 1:
      return hands.GetMechHandTransforms(VPInput::Hand::left)->GetPosition();
    default:
      return hands.GetMechHandTransforms(VPInput::Hand::right)->GetPosition();
  }
}

Routine BtlTask_JumpAtPlayer::C_Jump(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_JumpAtPlayer>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larvae = self->larvae;
  const Ref<LarvaeManager> manager = self->lManager;
  if (larvae->IsInfesting()) {
    larvae->ExitInfest(false);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLeaveHostPause, larvae);
    if (!(self = Resume<BtlTask_JumpAtPlayer>(weak))) co_return;
  }
  Vec3 target;
  if (self->giveWarning) {
    self->jumpStatus = JumpStatus::ThreateningJump;
    larvae->SetAnimation(LarvaeBody::AnimState::Threaten);
    manager->TryPlaySfx(manager->sfx_WarnBite, larvae->GetHeadTrans());
    self->RegisterTask(larvae->StandAtAttention(
        VPSpatialTarget(std::function<Vec3()>([] { return LarvaHunting::GetMechEyePoint(); }))));
    const float lag = self->targetPositionLag;
    // With a warning of 1 s and a lag of 0.25 s, the larva threatens for 0.75 s, takes its target,
    // and leaps 0.25 s later at where that was. A lag longer than the warning makes this wait 0,
    // and the threat then lasts as long as the lag.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(Math::Max(0.0f, self->warningTime - lag),
                                                          larvae);
    if (!(self = Resume<BtlTask_JumpAtPlayer>(weak))) co_return;
    target = self->DrawJumpTarget();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(lag, larvae);
    if (!(self = Resume<BtlTask_JumpAtPlayer>(weak))) co_return;
  } else {
    target = self->DrawJumpTarget();
  }

  self->jumpStatus = JumpStatus::Midair;
  manager->TryPlaySfx(manager->sfx_LeapAttack, larvae->GetHeadTrans());
  auto leap = MakePooledShared<LarvaeBody::LeapTask>();
  leap->target = target;
  leap->maxVertSpeed = self->maxYVelocity;
  self->RegisterTask(larvae->PhysicsLeap(leap));
  // OnContact ends this loop by changing jumpStatus. If the larva touched only things that settle
  // nothing, the leap counts as missed 1.5 s after the first such touch; until then a hit on the
  // eye or a tool still counts.
  while (self->jumpStatus == JumpStatus::Midair) {
    if (self->potentialLandingTimestamp > 0.0f &&
        Time::Now() - self->potentialLandingTimestamp >= kLandingToMissDelay) {
      self->jumpStatus = JumpStatus::Missed;
      break;
    }
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_JumpAtPlayer>(weak))) co_return;
  }

  switch (self->jumpStatus) {
    case JumpStatus::HitMech:
      co_yield C_LatchOntoMech(weak);
      co_return;
    case JumpStatus::HitTool:
      co_yield C_ChewTool(weak);
      co_return;
    default:
      manager->TryPlaySfx(manager->sfx_MissLeap, larvae->GetHeadTrans());
      self->queuedTaskStatus = Status::Failure;
      co_return;
  }
}

Routine BtlTask_JumpAtPlayer::C_LatchOntoMech(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_JumpAtPlayer>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larvae = self->larvae;
  const Ref<LarvaeManager> manager = self->lManager;
  manager->TryPlaySfx(manager->sfx_LatchOnMech, larvae->GetHeadTrans());
  // Directly: this loop plays past the limiter.
  self->chewingLoopEmitter = manager->sfx_BoringIntoMechLoop->PlayEvent(larvae->GetHeadTrans());
  self->lManager->NotifyLarvaeLatchesOnMech(*self->brain);
  // Copied out beforehand, so the callback can deal the damage even when the task is gone; only
  // setting Success needs the live task.
  const int damage = self->brain->mechDamageOnInvade;
  const auto latch = self->RegisterTask(
      larvae->LatchAndInvade(Mech().eyeHitDetectorRb, [ref = self->GetSelfRef(), damage] {
        if (Duzu9000::i) Duzu9000::i->DamageMech(damage, true);
        if (auto* task = Resume<BtlTask_JumpAtPlayer>(ref))
          task->queuedTaskStatus = Status::Success;
      }));
  co_yield latch->coroutine;
}

Routine BtlTask_JumpAtPlayer::C_ChewTool(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_JumpAtPlayer>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larvae = self->larvae;
  const Ref<VPTool> tool = self->hitTool;
  larvae->StartInfest(tool.As<IInfestable>(), /*shouldEat=*/false, /*giveInfestedGravity=*/false);
  self->lManager->TryPlaySfx(self->lManager->sfx_InfestTool, tool->GetTransform());
  self->PulseTool();
  for (float chewed = 0.0f;;) {
    // The larva may have left the tool since the last frame; the attack then fails without damage.
    if (larvae->infestedObject != tool.As<IInfestable>()) {
      self->queuedTaskStatus = Status::Failure;
      co_return;
    }
    chewed += Time::Delta();
    if (chewed >= kChewDuration) break;
    self->PulseTool();
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_JumpAtPlayer>(weak))) co_return;
  }
  if (Duzu9000::i) Duzu9000::i->DamageMech(self->brain->mechDamageOnInvade, true);
  self->lManager->TryPlaySfx(self->lManager->sfx_OnInvade, larvae->GetHeadPosition(),
                             larvae->spaceType);
  // The larva dies of it, and this routine with it.
  self->queuedTaskStatus = Status::Success;
  larvae->ExecuteInvasion(false);
}

void BtlTask_JumpAtPlayer::PulseTool() const {
  if (VPPlayerGlobals::I && VPPlayerGlobals::I->IsInHeadset()) return;
  hitTool->HandleTriggeredHapticThing(kToolPulseStrength, HapticsPriority::BackgroundAdd);
}

void BtlTask_JumpAtPlayer::OnContact(LarvaeBody& /*larva*/, Collider& other) {
  // The first decisive contact takes the status out of midair, so those after it are ignored.
  if (jumpStatus != JumpStatus::Midair) return;
  const VPMech& mech = Mech();
  // Tested before triggers are dropped, so the eye counts even if its collider is a trigger.
  if (Ref<Collider>(other) == Ref<Collider>(mech.eyeHitDetector)) {
    jumpStatus = JumpStatus::HitMech;
    return;
  }
  if (other.IsTrigger()) return;
  hitTool = mech.ColliderToTool(other, /*mechArmCounts=*/true);
  // A tool that already holds an enemy is no target; the contact then goes on to the layer test
  // below.
  if (hitTool && hitTool->IsInfestable() && hitTool->GetInfestedEnemies().empty()) {
    jumpStatus = JumpStatus::HitTool;
    return;
  }
  if (other.GetSceneObject()->GetLayer() != LarvaeBody::kWorldStaticLayer) {
    // Touching something that is neither static world nor an enemy starts the landing clock once,
    // and later touches do not restart it. Static world is a miss at once.
    if (potentialLandingTimestamp <= 0.0f && !VPEnemy::GetEnemyFromCollider(other)) {
      potentialLandingTimestamp = Time::Now();
    }
    return;
  }
  jumpStatus = JumpStatus::Missed;
}

void BtlTask_JumpAtPlayer::OnSuckedOrBlown(ShopVacTool& /*tool*/, float /*distance*/) {
  // Suction or blowing breaks off only the warning; a larva already midair keeps its leap.
  if (jumpStatus == JumpStatus::ThreateningJump) queuedTaskStatus = Status::Failure;
}

void BtlTask_JumpAtPlayer::OnEnd() {
  BTLarvaeAction::OnEnd();
  jumpStatus = JumpStatus::NotJumping;
  // A value not above 0 means no landing yet. It is cleared here so that an old time cannot end
  // the next leap early.
  potentialLandingTimestamp = -1.0f;
  // The loop was started past the manager's limiter, so it is stopped through its own emitter.
  if (const Ref<VPAudio::VPAudioEmitter> loop = std::exchange(chewingLoopEmitter, nullptr);
      loop && loop->IsPlayingOrPaused()) {
    loop->Stop();
  }
}

}  // namespace vp
