// What Razoze does by herself once the survey is over: hovering, drifting, following, wandering,
// queue talk and talk gestures.

#include <array>

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/characters/razoze/razoze.h"
#include "game/characters/razoze/razoze_emotion_manager.h"
#include "game/characters/razoze/razoze_wonder_points.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

namespace {

constexpr float kPushRadius = 0.2f;       // metres of the overlap that pushes the hover target
constexpr int kPushColliders = 10;        // colliders read by that overlap, at most
constexpr float kFollowLookAhead = 4.0f;  // metres ahead of the camera that the follow zone aims at
// Squared, since GetClosestPoi compares squared distances: 9 * 9 = 81. It is measured from the
// look-ahead spot, not from Razoze.
constexpr float kFollowRangeSqr = 81.0f;  // within 9 m
constexpr float kWanderPoiRangeSqr = 100.0f;  // within 10 m
constexpr float kWanderRadius = 8.0f;         // metres around the player for a random spot
constexpr float kNavSearch = 1.0f;            // metres to the navigation mesh, at most
constexpr float kDriftHalfSize = 0.25f;       // metres of a drift target along right and up
constexpr float kSpiralRadius = 0.5f;         // metres of the drift helix
constexpr Vec2 kDriftInterval{3.0f, 15.0f};   // seconds between two drift targets
constexpr Vec2 kWanderDuration{2.0f, 4.0f};   // seconds of a glide to a random spot
constexpr float kPoiBarkDelay = 2.0f;         // seconds at a point before she barks
constexpr float kPoiCheeryTime = 3.0f;
constexpr int kGestureCount = 7;  // her animator's first parameters are the talk gestures
constexpr float kStoppingPointDelay = 0.1f;
// Seconds, used both between two picks while the player moves and before the agent is sent off.
constexpr float kMovingStepWait = 1.5f;
constexpr float kNearPlayerRadius = 2.0f;
// A desk's view is narrow and flat: straight before the eye she would fill it and hide the way.
// There she hovers toward its upper left, at the same distance ahead, far enough aside that her
// drift of half a metre about the point keeps clear of the middle of the view, and away from the
// right hand, which carries what the body takes.
constexpr float kDeskAside = -0.9f;  // metres to the view's right
constexpr float kDeskAbove = 0.3f;   // metres up

}  // namespace

// Places the hover target afresh from the camera, which drops the offsets added to it since the
// last call. Clamping forward.y keeps a downward look from lowering it. The clamped vector is not
// renormalised, so looking 60 degrees down leaves a length of 0.5 and half of
// desiredDistFromplayer.
void Razoze::UpdatePlayerCopy() {
  const Ref<Transform> camera = GetCameraTransform();
  playerBody->SetPosition(camera->GetPosition());
  Vec3 forward = camera->GetForward();
  forward.y = std::max(forward.y, 0.0f);
  const Vec3 aside = VPInput::instance.As<IVP2DInput>()
                         ? camera->GetRight() * kDeskAside + Vec3::Up() * kDeskAbove
                         : Vec3();
  hoverTarget->SetPosition(playerBody->GetPosition() + forward * desiredDistFromplayer + aside +
                           GroundanPlayerRazozeCheck());
}

// Returns the vector from the closest point of an overlapping collider to her position, or zero
// when nothing overlaps: a surface 0.15 m away pushes by 0.15 m. With several overlaps only the
// last one reported counts; the pushes are not summed.
Vec3 Razoze::GroundanPlayerRazozeCheck() {
  std::array<Ref<Collider>, kPushColliders> found;
  const Vec3 position = GetTransform()->GetPosition();
  const int count = Physics::OverlapSphere(position, kPushRadius, found, layerMask);
  if (count == 0) return Vec3();
  return position - found[count - 1]->ClosestPoint(position);
}

// Works like GroundanPlayerRazozeCheck, but measures from bodyTransform, which the bobbing moves,
// reaches 0.7 m and tests the caller's mask instead of layerMask.
Vec3 Razoze::RazozeCantGoThroughWallsAndPlayer(LayerMask playerMask) {
  std::array<Ref<Collider>, 2> found;
  const Vec3 position = bodyTransform->GetPosition();
  const int count = Physics::OverlapSphere(position, 0.7f, found, playerMask);
  if (count == 0) return Vec3();
  return position - found[count - 1]->ClosestPoint(position);
}

// Both axes stay within 0.25 m, so the offset is at most about 0.35 m long. It uses her own axes,
// so the drift plane turns with her.
Vec3 Razoze::RandomVectorInRazozeXY() {
  const Ref<Transform> self = GetTransform();
  return self->GetRight() * Random::Range(-kDriftHalfSize, kDriftHalfSize) +
         self->GetUp() * Random::Range(-kDriftHalfSize, kDriftHalfSize);
}

// Follows a helix along spiralZDir as randomMoveLerp goes from 0 to 1. At speed 1 the angle ends
// at pi, half a turn: the offset starts at 0.5 * spiralXDir and ends at spiralZDir - 0.5 *
// spiralXDir. Speed 2 makes a full turn and ends at spiralZDir + 0.5 * spiralXDir.
Vec3 Razoze::SpiralCurveLerp() {
  const float t = randomMoveLerp;
  const float angle = Math::kPi * t * randomMoveSpeed;
  return spiralXDir * (kSpiralRadius * std::cos(angle)) +
         Vec3::Up() * (kSpiralRadius * std::sin(angle)) + spiralZDir * t;
}

// The drift is added to the hover target's present position, so the target has to be placed anew
// before each call, as UpdatePlayerCopy does; otherwise the offsets pile up from frame to frame.
void Razoze::UpdateTransforms() {
  const float dt = Time::Delta();
  const float now = VPTimeInfo::Now();
  if (now > timeOfNextMove) {
    lastRandomTargetMoveOffset = randomTargetMoveOffset;
    randomTargetMoveOffset = RandomVectorInRazozeXY();
    spiralZDir = randomTargetMoveOffset - lastRandomTargetMoveOffset;
    // Horizontal and square to the drift, and as long as the horizontal share of the drift's
    // direction. A drift straight up makes it zero, which leaves only the vertical swing.
    spiralXDir = Cross(spiralZDir.Normalized(), Vec3::Up());
    randomMoveLerp = 0.0f;
    randomMoveSpeed = static_cast<float>(Random::Range(1, 3));
    timeOfNextMove = now + Random::Range(kDriftInterval.x, kDriftInterval.y);
  }
  // Speed 1 finishes the curve in one second, speed 2 in half a second. The cap then holds the end
  // offset until the next target is drawn.
  randomMoveLerp = std::min(randomMoveLerp + randomMoveSpeed * dt, 1.0f);
  randomMoveOffset = SpiralCurveLerp();
  hoverTarget->SetPosition(hoverTarget->GetPosition() + randomMoveOffset);
  // Without something to face, the easing of dummyMovementTarget below is skipped too.
  if (!rotationTarget) return;
  const Vec3 toTarget = rotationTarget->GetPosition() - GetTransform()->GetPosition();
  movementScript->desiredRotation =
      Slerp(movementScript->desiredRotation, Quat::LookRotation(toTarget, Vec3::Up()),
            dt * rotationSpeed);
  dummyMovementTarget->SetPosition(Lerp(dummyMovementTarget->GetPosition(),
                                        movementTarget->GetPosition(), dt * testingFollowSpeed));
}

// Only the first trigger decides. An empty list or a null first entry counts as the player being
// outside.
bool Razoze::ShouldFollowPlayer() const {
  return !poiTriggers.empty() && poiTriggers.front() && poiTriggers.front()->playerInside;
}

// The limit is squared and exclusive, and of two equally near points the first in the list wins.
// Null entries are skipped, and the result is null when no point is close enough. Visited and
// follow-only points are candidates too, so a caller that minds those flags must test them.
Ref<RazozeWonderPoints> Razoze::GetClosestPoi(const std::vector<Ref<RazozeWonderPoints>>& points,
                                              Vec3 from, float maxSqrDist) {
  Ref<RazozeWonderPoints> best;
  float bestSqr = maxSqrDist;
  for (const Ref<RazozeWonderPoints>& point : points) {
    if (!point) continue;
    const float sqr = DistanceSquared(point->GetTransform()->GetPosition(), from);
    if (sqr < bestSqr) {
      best = point;
      bestSqr = sqr;
    }
  }
  return best;
}

// The result is that of GoToPoint, which GoToPOIAndBark polls each frame as the sign of arrival.
// The point must not be null; its lookPos may be.
bool Razoze::GoToPOI(Ref<RazozeWonderPoints> point, bool faceLookPos) {
  if (faceLookPos && point->lookPos) {
    movementScript->desiredRotation = Quat::LookRotation(
        point->lookPos->GetPosition() - GetTransform()->GetPosition(), Vec3::Up());
  }
  return GoToPoint(point->GetTransform()->GetPosition());
}

// The search is centred ahead of the camera, so she picks a point where the player is heading his
// view rather than one near herself, even if it was visited before. With no point in range her
// target and rotation stay as they are.
void Razoze::FollowPlayerNowInPOI() {
  const Ref<Transform> camera = GetCameraTransform();
  const Vec3 from = camera->GetPosition() + camera->GetForward() * kFollowLookAhead;
  const Ref<RazozeWonderPoints> point = GetClosestPoi(pointsToGo, from, kFollowRangeSqr);
  if (!point) return;
  GoToPoint(point->GetTransform()->GetPosition());
  movementScript->desiredRotation =
      Quat::LookRotation(camera->GetPosition() - GetTransform()->GetPosition(), Vec3::Up());
}

// lookingAround keeps it to one trip at a time: both routines started here set it as they begin
// and clear it as they end. A draw without a usable point or spot returns early, which also skips
// the push at the end, and a later call draws again.
void Razoze::RandomAroundPlayer() {
  const Ref<Transform> camera = GetCameraTransform();
  playerBody->SetPosition(Lerp(playerTransform->GetPosition(), camera->GetPosition(), 0.75f));
  if (!lookingAround) {
    if (Random::Value() > 0.5f) {
      const Ref<RazozeWonderPoints> point =
          GetClosestPoi(pointsToGo, GetTransform()->GetPosition(), kWanderPoiRangeSqr);
      // Only the nearest point is tested. If it is ruled out, a farther unvisited one is not tried
      // in this draw.
      if (!point || point->hasVisited || point->onlyForFollowPlayer) return;
      GlobalCoroutineContainer::AddThread(GoToPOIAndBark(point->bark, point), this);
    } else {
      const Vec3 around = playerTransform->GetPosition() + Random::InUnitSphere() * kWanderRadius;
      // The random spot comes from a full ball and may hang in the air, so it is used only if the
      // navigation mesh is near enough, and then as the point on the mesh.
      const std::optional<NavHit> hit = Navigation::FindNearest(around, kNavSearch);
      if (!hit) return;
      const float duration = Random::Range(kWanderDuration.x, kWanderDuration.y);
      GlobalCoroutineContainer::AddThread(
          GoingWithSpiral(dummyMovementTarget, hit->position, duration - 0.1f, true), this);
    }
  }
  hoverTarget->SetPosition(hoverTarget->GetPosition() + GroundanPlayerRazozeCheck());
}

// lookingAround stays set until the bark is over, not just until arrival, so RandomAroundPlayer
// starts no new trip while she talks.
Routine Razoze::GoToPOIAndBark(Ref<VPBarkContainer> bark, Ref<RazozeWonderPoints> point) {
  lookingAround = true;
  GoToPOI(point, true);
  while (!GoToPOI(point, false)) co_yield Wait::NextFrame();
  point->hasVisited = true;
  point->ReactToRazoze();
  if (!bark) {
    lookingAround = false;
    co_return;
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPoiBarkDelay, this);
  const BarkInstancePtr instance = bark->MakeInstance();
  PlayEmote(NpcEmotion::Cheery, kPoiCheeryTime, true);
  // Holds the countdown in QueuePlaying, so that it starts no queue talk over this bark.
  canCount = false;
  instance->TryInterrupt(false, false, false);
  while (instance->IsPlaying()) co_yield Wait::NextFrame();
  canCount = true;
  lookingAround = false;
}

// The agent heads for the goal while toMove glides from its start to wherever the agent is at that
// moment. At t = 0.5 it is halfway to the agent, and at t = 1 it sits on the agent, even if the
// agent has not reached the goal.
Routine Razoze::GoingWithSpiral(Ref<Transform> toMove, Vec3 goal, float duration, bool doSpin) {
  lookingAround = true;
  GoFreeMove();
  const Vec3 start = toMove->GetPosition();
  razozeAgenthelper->AssignMovementTask(VPSpatialTarget(goal), true, nullptr, false, false);
  const Ref<Razoze> self = this;
  co_yield ZoExtensions::zoTween(
      this,
      [self, toMove, start, doSpin](float t) {
        self->floatTimer += Time::Delta();
        if (doSpin) {
          // A circle of 0.2 m radius at 2 rad/s, one round in about 3.1 seconds. The timer is
          // shared with AnimatingRazozeFloat, so the phase carries over between them.
          const float f = 2.0f * self->floatTimer;
          const Vec3 bob(0.2f * std::sin(f), 0.2f * std::cos(f), 0.0f);
          self->bodyTransform->SetLocalPosition(
              Lerp(self->bodyTransform->GetLocalPosition(), bob, t));
        }
        self->movementScript->desiredRotation = Quat::LookRotation(
            toMove->GetPosition() - self->GetTransform()->GetPosition(), Vec3::Up());
        toMove->SetPosition(Lerp(start, self->followAgent->GetPosition(), t));
      },
      duration);
  lookingAround = false;
}

// While canCount is false or the bark has no lines, the countdown freezes and later goes on from
// where it stood. TryQueueTalk clears canCount, so the refilled counter waits for the talk to end.
void Razoze::QueuePlaying() {
  if (!canCount || !queueBark || queueBark->dialogue.empty()) return;
  queueCounter -= Time::Delta();
  if (queueCounter > 0.0f) return;
  GlobalCoroutineContainer::AddThread(TryQueueTalk(), this);
  queueCounter = secondsHU;
}

// Both ways out must leave inQueueTalk false and canCount true: directly when the talk ends, or
// through WaitingForStoppingPoint when her state changes. With canCount left false, QueuePlaying
// would never count again.
Routine Razoze::TryQueueTalk() {
  HoverNearPlayer();
  LookAtPlayer();
  queuInstance->PlayAndClearQueue(false);
  inQueueTalk = true;
  canCount = false;
  while (true) {
    if (!queuInstance->IsPlaying()) {
      dialogue->StopCurrent();
      inQueueTalk = false;
      canCount = true;
      co_return;
    }
    if (state != State::idle) {
      // The sequence that took her over keeps its state; the wait lets the line run on to its
      // stopping point.
      co_yield GlobalCoroutineContainer::AddThread(WaitingForStoppingPoint(), this);
      co_return;
    }
    co_yield Wait::NextFrame();
  }
}

Routine Razoze::WaitingForStoppingPoint() {
  // A line without a stopping point, or one that ends first, ends the wait too; otherwise her
  // queue would stop for good.
  while (inQueueTalk && queuInstance && queuInstance->IsPlaying()) co_yield Wait::NextFrame();
  inQueueTalk = false;
  dialogue->StopCurrent();
  // The countdown stays held during this delay, since canCount returns only after it.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kStoppingPointDelay, this);
  canCount = true;
}

// The sine swings 0.25 m either way, one cycle in about 6.3 seconds. Easing by dt lags behind it,
// so the body settles to a swing of about 0.18 m. A talk gesture needs animationTimer below zero
// and the animator in a state tagged idle.
void Razoze::AnimatingRazozeFloat() {
  const float dt = Time::Delta();
  floatTimer += dt;
  bodyTransform->SetLocalPosition(
      Lerp(bodyTransform->GetLocalPosition(), Vec3::Up() * (0.25f * std::sin(floatTimer)), dt));
  if (!a || !dialogue->IsPlaying() || animationTimer >= 0.0f) return;
  if (!a->GetCurrentState(0).HasTag("idle")) return;
  // Reset before the parameter check, so a missing gesture is logged once per delay and not in
  // every frame.
  animationTimer = animationDelay;
  // Drawn again until it differs from the last one, so no gesture comes twice in a row.
  int index = lastAnimationIndex;
  while (index == lastAnimationIndex) index = Random::Range(0, kGestureCount);
  const auto parameters = a->GetParameters();
  if (index >= static_cast<int>(parameters.size())) {
    Log::Error("Razoze's animator {} has no parameter {} for a talk gesture",
               a->GetSceneObject()->GetName(), index);
  } else {
    a->SetTrigger(parameters[index].name);
  }
  lastAnimationIndex = index;
}

Routine Razoze::LookingNearPlayerWhilePlayerMoves() {
  const Ref<DataBodyLocomotion> body = VPPlayerGlobals::I->player->dataLocomotion;
  Vec3 goal;
  if (!ShouldFollowPlayer() || state != State::idle) co_return;
  while (true) {
    // While the player moves, this only renews the goal; a failed search keeps the previous one.
    // The agent is sent there in the branch below, once a check finds the player still and the
    // wait has passed.
    if (body->GetLastMovementInput() != Vec3() || body->IsTeleporting()) {
      const Vec3 around =
          playerTransform->GetPosition() + Random::InUnitSphere() * kNearPlayerRadius;
      if (const std::optional<NavHit> hit = Navigation::FindNearest(around, kNavSearch)) {
        goal = hit->position;
      }
      GoToAgent();
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kMovingStepWait, this);
      continue;
    }
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kMovingStepWait, this);
    razozeAgenthelper->AssignMovementTask(VPSpatialTarget(goal), true);
    if (!ShouldFollowPlayer() || state != State::idle) co_return;
  }
}

}  // namespace vp
