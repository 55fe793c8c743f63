// What the second companion does by itself: following the player's walker, wandering, hovering and
// queue talk.

#include "engine/math/random.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/characters/razoze/new_razoze.h"
#include "game/characters/razoze/razoze.h"
#include "game/characters/razoze/razoze_emotion_manager.h"
#include "game/characters/razoze/razoze_wonder_points.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

namespace {

constexpr float kNudgeChance = 0.3f;
constexpr float kNudgeForce = 10.0f;
constexpr float kNudgeRadius = 1.0f;
constexpr float kNudgeSpread = 5.0f;          // metres about the world's origin
constexpr float kBehindPlayer = 2.5f;         // metres behind the head of a follow goal
constexpr float kAheadOfPlayer = 7.0f;        // metres ahead of the head of a wander goal
constexpr float kWanderSpread = 2.5f;         // metres
constexpr float kNavSearch = 1.0f;            // metres to the navigation mesh, at most
// Kept squared because the search compares squared distances: 10 m is 100, and a range of 15 m
// would have to be written as 225.
constexpr float kWanderPoiRangeSqr = 100.0f;  // within 10 m
constexpr float kPoiBarkDelay = 2.0f;         // seconds at a point before it barks
constexpr float kPoiAfterBark = 3.0f;
constexpr float kPoiCheeryTime = 3.0f;
constexpr float kLookAroundWait = 2.0f;
constexpr float kGroundProbe = 1.0f;  // metres straight down
constexpr float kStoppingPointDelay = 0.5f;

}  // namespace

void NewRazoze::EveryPhysicsStep() {
  // Assigned before the null check, so an unset look target also clears the shared rotation target
  // instead of leaving the previous one in place.
  rotationTargetTrans = dummyLookAtTrans;
  if (!dummyLookAtTrans) return;
  lookDirection = dummyLookAtTrans->GetPosition() - GetTransform()->GetPosition();
  physicsMovement->desiredRotation = Quat::LookRotation(lookDirection.Normalized(), Vec3::Up());
}

void NewRazoze::EveryFrame() {
  if (currentRazozeState == State::Idle) {
    const DataBodyLocomotion& body = *VPPlayerGlobals::I->player->dataLocomotion;
    // Stick input or a teleport turns an idle companion into a follower. The routine switches the
    // state away from Idle, and that is what stops this branch from starting another one while she
    // follows.
    if (body.GetLastMovementInput() != Vec3() || body.IsTeleporting()) {
      MovingToPlayer = GlobalCoroutineContainer::AddThread(CheckingIfCloseToPlayerMoving(), this);
    } else {
      Wander();
    }
  }
  Hover();
  // Runs after Wander, so a wander goal chosen in this frame is still built on the player position
  // copied in the previous one.
  UpdatePlayerCopy();
  if (!inQueueTalk) QueuePlaying();
}

void NewRazoze::Hover() {
  const Ref<VPObject> self = GetBaseObjSafe();
  const bool held = self && self->GetNumGrabbers() > 0;
  // Looking around replaces the bob with a slow circle of radius 0.6, one turn in about 4.5 s (2π
  // / 1.4). This test comes before the held check, so the circling goes on even while she is held.
  if (lookingAround) {
    floatTimer += Time::Delta();
    const float f = 1.4f * floatTimer;
    // The blend factor is the frame time, so at 60 frames a second the body closes about 1.7% of
    // the gap per frame. It trails the moving point and draws a smaller circle than 0.6.
    bodyToAnimateHover->SetLocalPosition(Lerp(bodyToAnimateHover->GetLocalPosition(),
                                              Vec3(0.6f * std::sin(f), 0.6f * std::cos(f), 0.0f),
                                              Time::Delta()));
    return;
  }
  if (held || currentRazozeState == State::Animating) return;
  // PingPong runs from 0 to hoverHeight and back; taking off half centres the bob on the
  // transform. With a hoverHeight of 0.2 the offset swings between -0.1 and 0.1.
  const float bob = Math::PingPong(Time::Now() * hoverSpeed, hoverHeight) - hoverHeight / 2.0f;
  bodyToAnimateHover->SetPosition(GetTransform()->GetPosition() + Vec3::Up() * bob);
  // As tuned: the nudge acts about the world's origin, so it reaches the companion only there.
  if (Random::Value() < kNudgeChance) {
    physicsMovement->_rb->AddExplosionForce(kNudgeForce, Random::InUnitSphere() * kNudgeSpread,
                                            kNudgeRadius);
  }
}

void NewRazoze::UpdatePlayerCopy() {
  const Ref<Transform> head = GetPlayerCameraTrans();
  playerBodyCopy->SetPosition(head->GetPosition());
  Vec3 forward = head->GetForward();
  // A downward gaze must not pull the hover point towards the floor. Looking straight down, (0,
  // -1, 0) becomes (0, 0, 0), so the point stays at the head plus the ground offset.
  forward.y = std::max(forward.y, 0.0f);
  nearbyPlayerTransform->SetPosition(playerBodyCopy->GetPosition() +
                                     forward * desiredDistFromplayer +
                                     GroundOffset(*GetTransform()));
  // As written: the body's up vector taken as a position.
  playerFeet->SetPosition(VPPlayerGlobals::I->player->dataLocomotion->GetBodyUp());
}

// Gives the upward vector from the floor to the transform, or zero when no floor lies within the
// probe's length. At 0.4 m above the floor it returns (0, 0.4, 0); at 1.5 m it returns zero.
Vec3 NewRazoze::GroundOffset(const Transform& t) const {
  const Vec3 at = t.GetPosition();
  const RayHit hit = Physics::Raycast(Ray(at, Vec3::Down()), kGroundProbe, floorLayerMask);
  return hit ? at - hit.point : Vec3();
}

void NewRazoze::QueuePlaying() {
  const Ref<VPObject> self = GetBaseObjSafe();
  if (currentRazozeState != State::Idle || (self && self->GetNumGrabbers() > 0)) return;
  if (!canCount || !queueBark || queueBark->dialogue.empty()) return;
  // The countdown advances only while she is idle, not held, allowed to count and has lines to
  // say. Otherwise it pauses and keeps its remaining time.
  queueCounter -= Time::Delta();
  if (queueCounter > 0.0f) return;
  GlobalCoroutineContainer::AddThread(TryQueueTalk(), this);
  queueCounter = secondsHU;
}

// Called on every idle frame until a trip sets lookingAround. About half the calls try a nearby
// point of interest, the rest a random spot ahead of the player.
void NewRazoze::Wander() {
  if (lookingAround) return;
  if (Random::Value() > 0.5f) {
    const Ref<RazozeWonderPoints> point =
        Razoze::GetClosestPoi(pointsToGo, GetTransform()->GetPosition(), kWanderPoiRangeSqr);
    // An already visited closest point ends this try without falling back to a free wander; the
    // next idle frame rolls again.
    if (!point || point->hasVisited) return;
    GlobalCoroutineContainer::AddThread(GotToPOI(point->bark, point), this);
    return;
  }
  const Ref<Transform> head = GetPlayerCameraTrans();
  nearPlayerNav = playerBodyCopy->GetPosition() + head->GetForward() * kAheadOfPlayer +
                  Random::InUnitSphere() * kWanderSpread;
  // A spot with no navigation mesh within 1 m is dropped, and a later idle frame picks a new one.
  if (const std::optional<NavHit> hit = Navigation::FindNearest(nearPlayerNav, kNavSearch)) {
    GlobalCoroutineContainer::AddThread(GoingWithSpiral(hit->position), this);
  }
}

Routine NewRazoze::CheckingIfCloseToPlayerMoving() {
  SwitchState(State::FollowingPlayer);
  // Any switch to another state, such as a sequence starting, ends the following at the next frame
  // without putting her back to Idle.
  while (currentRazozeState == State::FollowingPlayer) {
    LookAtPlayer();
    const Ref<Transform> head = GetPlayerCameraTrans();
    nearPlayerNav = playerFeet->GetPosition() - head->GetForward() * kBehindPlayer +
                    Random::InUnitSphere() * nearPlayerRadiousLook;
    // The hover point in front of the player serves as the goal whenever no navigation point is
    // found.
    Vec3 goal = nearbyPlayerTransform->GetPosition();
    if (const std::optional<NavHit> hit = Navigation::FindNearest(nearPlayerNav, kNavSearch)) {
      goal = hit->position;
      behindPlayer->SetPosition(goal);
    }
    agentLocomotion->AssignMovementTask(VPSpatialTarget(goal), true);
    if (CloseEnoughToTarget()) SwitchState(State::Idle);
    co_yield Wait::NextFrame();
  }
}

Routine NewRazoze::GotToPOI(Ref<VPBarkContainer> bark, Ref<RazozeWonderPoints> point) {
  // Blocks Wander from starting a second trip while this one runs; cleared again at the end.
  lookingAround = true;
  // Marked on departure rather than on arrival, so the point is already ruled out for later
  // wandering while she is on her way.
  point->hasVisited = true;
  GoToTransform(point->GetTransform(), RazozeMovement::MovingNoAgent);
  if (point->lookPos) LookAtPoint(point->lookPos->GetPosition());
  while (!CloseEnoughToTarget()) {
    if (currentRazozeState == State::Sequence) lookingAround = false;
    co_yield Wait::NextFrame();
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPoiBarkDelay, this);
  point->ReactToRazoze();
  if (bark) {
    const BarkInstancePtr instance = bark->MakeInstance();
    PlayEmote(NpcEmotion::Cheery, kPoiCheeryTime, true);
    // Holds the queue talk countdown while the point's bark plays, so the two do not compete.
    canCount = false;
    instance->TryInterrupt(false, false, false);
    while (instance->IsPlaying()) co_yield Wait::NextFrame();
    canCount = true;
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPoiAfterBark, this);
  SwitchState(State::Idle);
  lookingAround = false;
}

Routine NewRazoze::GoingWithSpiral(Vec3 goal) {
  lookingAround = true;
  GoToAgent();
  // Suspends until the movement task ends; only then does the two second look around begin.
  co_yield agentLocomotion->AssignAndAwaitMovementTask(VPSpatialTarget(goal), true);
  LookAtPoint(agentFollowTransform->GetPosition());
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLookAroundWait, this);
  lookingAround = false;
}

// Brings her to her target, then plays the queue line. Leaving Idle first keeps QueuePlaying from
// starting another talk during the approach, before canCount is cleared.
Routine NewRazoze::TryQueueTalk() {
  SwitchState(State::TalkingToPlayer);
  while (!CloseEnoughToTarget() && currentRazozeState != State::Sequence) {
    co_yield Wait::NextFrame();
  }
  queuInstance->TryInterrupt(false, false, true);
  inQueueTalk = true;
  canCount = false;
  // If the line does not start, the loop is skipped and she returns to Idle at once with both
  // flags restored.
  while (queuInstance->IsPlaying()) {
    if (currentRazozeState == State::Sequence) {
      // The sequence keeps its state; the wait lets the line run on to its stopping point.
      GlobalCoroutineContainer::AddThread(WaitingForStoppingPoint(), this);
      // Returns with inQueueTalk still true and canCount still false; WaitingForStoppingPoint
      // takes over restoring them.
      co_return;
    }
    co_yield Wait::NextFrame();
  }
  dialogue->StopCurrent();
  inQueueTalk = false;
  canCount = true;
  SwitchState(State::Idle);
}

Routine NewRazoze::WaitingForStoppingPoint() {
  // The line's stopping point counts while this waits; a line without one, or that ends first,
  // ends the wait too.
  shouldCosiderAction = true;
  while (inQueueTalk && queuInstance->IsPlaying()) co_yield Wait::NextFrame();
  inQueueTalk = false;
  dialogue->StopCurrent();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kStoppingPointDelay, this);
  // Counting resumes only after the half second pause, so no queue talk can begin right behind the
  // interrupted line.
  canCount = true;
  shouldCosiderAction = false;
}

}  // namespace vp
