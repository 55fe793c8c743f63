/*
 * These components run the pieces of the croquet course from per-frame timers, animator state tags
 * and physics contacts. Wickets report balls to the manager, which decides whether a pass counts,
 * and they pass a mallet's knock on to the mound beneath them. Most movement is a small state
 * machine in EveryFrame, where a knock clears bugging and so stops the piece, while size changes
 * run as tweens that start from the current scale. Knock timers count up from zero and must pass
 * kKnockCooldown before another knock counts, so one swing with several contacts acts once.
 */
#include "game/chapters/plaza/croquet/croquet_course.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/math/noise.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/croquet/croquet_ball.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {

using ZoExtensions::zoTween;

namespace {

using Player = CroquetManager::Player;

const PropertyId kOverrideColor("_OverrideVertexColor");
const PropertyId kOverrideWeight("_OverrideVertexColorWeight");
const PropertyId kAlphaMod("_AlphaMod");

constexpr float kKnockCooldown = 0.5f;   // seconds between two knocks that count
constexpr float kRestAfterKnock = 5.0f;  // seconds before a knocked wicket misbehaves again
constexpr float kGroundRayLift = 0.33f;  // metres
constexpr float kGroundRayLength = 1.0f;
constexpr float kTurnWobble = 250.0f;  // degrees a second at full noise
constexpr float kRabidRest = 2.0f;     // seconds after a snap
constexpr float kWalkerRest = 6.0f;    // seconds after a walk
constexpr float kRabidTurn = 5.0f;
constexpr float kHomeTurn = 4.0f;
constexpr float kHomeRadius = 5.0f;  // metres before a walker turns home
constexpr float kSnapNear = 1.5f;    // metres to the ball
constexpr float kSnapFar = 3.0f;
constexpr float kSnapPause = 0.5f;  // seconds after the rest
constexpr float kScaleSeconds = 1.0f;
constexpr float kMoundSeconds = 2.0f;
constexpr float kPoundSeconds = 0.2f;
constexpr float kHoleSeconds = 2.0f;
constexpr float kSwallowSeconds = 1.0f;
constexpr float kMalletPushOut = 200.0f;
constexpr float kStakeTurnSpeed = 50.0f;  // degrees a second
constexpr float kStakeTurnSeconds = 1.0f;
constexpr float kStakeHopDelay = 0.45f;
constexpr float kBurrowDepth = 0.33f;  // metres

// The triggers and tags below have to match the names set up in the animators, since pieces wait
// for a tagged state before they go on.
const NameHash kShake("shake");
const NameHash kWalk("walk");
const NameHash kStopWalking("stopWalking");
const NameHash kSnap("snap");
const NameHash kBurrow("burrow");
const NameHash kJump("jump");
const NameHash kHitTrigger("hit");
const NameHash kIdleTag("idle");
const NameHash kShakingTag("shaking");

Vec3 Level(Vec3 v) { return {v.x, 0.0f, v.z}; }

void Fire(const Ref<Animator>& a, NameHash trigger) {
  if (a) a->SetTrigger(trigger);
}

/// Without an animator, a piece counts as back in the state it waits for.
bool InState(const Ref<Animator>& a, NameHash tag) {
  return !a || a->GetCurrentState(0).HasTag(tag);
}

// An empty curve stands for a linear one, so a piece without a curve still grows or shrinks
// evenly.
float Shape(const Curve& curve, float t) { return curve.IsEmpty() ? t : curve.Evaluate(t); }

/// A pop at a contact, turned away from the player's eye.
void PopAt(const Ref<Component>& owner, Vec3 point) {
  // With no main camera, the eye is taken one unit behind the point along world forward, so point
  // - eye still has a direction to look along.
  Vec3 eye = point - Vec3::Forward();
  if (const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform()) {
    eye = camera->GetPosition();
  }
  VPParticleManager::PlayParticle(owner, ParticleTypes::Pop, point,
                                  Quat::LookRotation(point - eye));
}

Vec3 FirstContact(const Collision& collision, const Transform& fallback) {
  return collision.contactCount > 0 ? collision.contacts[0].point : fallback.GetPosition();
}

bool IsHeld(const CroquetMalletBehaviour& mallet) { return mallet.IsHeld(); }

// The ball is looked up on the rigid body and not on the collider, so a ball built from several
// colliders resolves to the same component.
Ref<CroquetBall> BallOf(const Collider& collider) {
  const Ref<RigidBody> body = collider.GetBody();
  return body ? body->FindComponent<CroquetBall>() : nullptr;
}

Ref<CroquetMalletBehaviour> MalletOf(const Collider& collider) {
  const Ref<RigidBody> body = collider.GetBody();
  return body ? body->FindComponent<CroquetMalletBehaviour>() : nullptr;
}

/// Pitch and roll gone, the heading kept.
void Level(Transform& t) {
  const Vec3 forward = Level(t.GetForward());
  // A piece that points straight up or down has no heading left once y is dropped; it keeps its
  // rotation, as a zero direction cannot be turned into one.
  if (forward.LengthSquared() > 1e-8f) t.SetRotation(Quat::LookRotation(forward.Normalized()));
}

}  // namespace

Ref<CroquetMalletBehaviour> MalletOf(const Collision& collision) {
  return collision.body ? collision.body->FindComponent<CroquetMalletBehaviour>() : nullptr;
}

// --- Wicket ---

VP_DESCRIBE(Wicket, Component) {
  VP_FIELDS(isStake, isAnimated, isRabid, isOnHill, mound, a, legs, mask, moveSpeed, goalEffect,
            OnGameStart, idle);
  VP_OPERATIONS(Initialize, SetRightUp);
  VP_READOUT("index", self.index);
  VP_READOUT("bugging", self.bugging);
  VP_READOUT("moving", self.moving);
}

void Wicket::WhenWoken() {
  noiseOffset = Random::Range(0.0f, 1.0f);
  timeOffset = Random::Range(0.0f, 3.0f);
  if (goalEffect) {
    goalMatInst = VPMaterialManagerExtensions::AssignMaterialInstance(goalEffect);
    if (goalMatInst)
      VPMaterialManagerExtensions::SetSharedFloat(goalMatInst, kOverrideWeight, 1.0f);
  }
  // Walkers misbehave from the start. Rabid wickets begin at rest, and EveryFrame wakes them once
  // hitTimer has run past kRestAfterKnock, unless set_bugging does so earlier.
  if (isAnimated && !isRabid) bugging = true;
}

void Wicket::set_bugging(bool /*value*/) {
  if (!isAnimated) return;
  Fire(a, isRabid ? kShake : kWalk);
  bugging = true;
}

// Growing aims at startSize, which the first EveryFrame records, so a scale-in has to come after
// that frame. Starting from the current scale lets a wicket that is partly shrunk grow back
// without a jump.
Routine Wicket::Scale(bool scaleIn) {
  const Ref<Transform> self = GetTransform();
  const Vec3 from = self->GetLocalScale();
  const Vec3 to = scaleIn ? startSize : Vec3::Zero();
  co_yield zoTween(
      this, [self, from, to](float t) { self->SetLocalScale(Lerp(from, to, t)); }, kScaleSeconds);
}

void Wicket::Initialize() { GlobalCoroutineContainer::AddThread(Scale(true), this); }

void Wicket::FlashGoal(Player player) {
  if (!goalEffect) return;
  goalEffect->SetEnabled(true);
  if (goalMatInst) {
    const Color color = player == Player::player   ? Color::Red()
                        : player == Player::vurara ? Color::Blue()
                                                   : Color::Green();
    VPMaterialManagerExtensions::SetSharedColor(goalMatInst, kOverrideColor, color);
  }
  GlobalCoroutineContainer::AddThread(AlphaOut(), this);
}

Routine Wicket::AlphaOut() {
  float t = 0.0f;
  // Here t is in seconds, so the alpha falls from 1 to 0 over one second whatever the frame rate.
  // The renderer is switched off at the end, and FlashGoal switches it on again.
  while (t < 1.0f) {
    if (goalMatInst) VPMaterialManagerExtensions::SetSharedFloat(goalMatInst, kAlphaMod, 1.0f - t);
    t += Time::Delta();
    co_yield Wait::NextFrame();
  }
  if (goalEffect) goalEffect->SetEnabled(false);
}

void Wicket::SetRightUp() {
  Level(*GetTransform());
  if (legs) Level(*legs);
  _isUpRight = true;
}

void Wicket::WhenTriggerEntered(Collider& other) {
  const Ref<CroquetBall> ball = BallOf(other);
  if (ball && controller) controller->Goal(ball, this);
}

// Only a held mallet counts, so one lying against the wicket does nothing. A stake gives just the
// pop, while other wickets burrow and drop into the resting branch of EveryFrame. The mound
// applies its own cooldown in Hit, so a swing that touches both wicket and mound lowers it once.
void Wicket::WhenCollisionEntered(const Collision& collision) {
  const Ref<CroquetMalletBehaviour> mallet = MalletOf(collision);
  if (!mallet || !IsHeld(*mallet) || hitTimer <= kKnockCooldown) return;
  hitTimer = 0.0f;
  PopAt(this, FirstContact(collision, *GetTransform()));
  if (!isStake) {
    Fire(a, kBurrow);
    bugging = false;
  }
  if (isOnHill && mound) mound->Hit();
}

void Wicket::StartMove(NameHash trigger) {
  moving = true;
  animating = true;
  moveTimer = Time::Now() + timeOffset;
  Fire(a, trigger);
}

void Wicket::FollowGround() {
  const Ref<Transform> self = GetTransform();
  const Vec3 here = self->GetPosition();
  // The ray starts 0.33 m above the wicket and is 1 m long, so it finds ground from 0.33 m above
  // to 0.67 m below. Without a hit the height stays as it was, and x and z are kept in either
  // case.
  const RayHit hit = Physics::Raycast(Ray(here + Vec3::Up() * kGroundRayLift, Vec3::Down()),
                                      kGroundRayLength, mask);
  if (hit) self->SetPosition({here.x, hit.point.y, here.z});
}

void Wicket::EveryFrame() {
  const Ref<Transform> self = GetTransform();
  // Recorded before the isAnimated test, because plain wickets need startSize for Scale as well.
  if (firstFrame) {
    firstFrame = false;
    startPos = self->GetPosition();
    startSize = self->GetLocalScale();
  }
  const float dt = Time::Delta();
  hitTimer += dt;
  if (moving) FollowGround();
  if (!isAnimated) return;
  // After a knock the wicket is levelled once, with _isUpRight guarding against repeats, and then
  // rests until five seconds have passed since the knock. A rabid wicket gets its shake trigger
  // here, whereas a walker gets its walk trigger from TurnHome.
  if (!bugging) {
    if (!_isUpRight) SetRightUp();
    if (hitTimer > kRestAfterKnock) {
      _isUpRight = false;
      bugging = true;
      if (isRabid) Fire(a, kShake);
    }
    return;
  }
  // A started move lasts until the animator reaches the tagged state again, and a walker keeps
  // walking meanwhile. With no animator InState is true at once, so the move ends on the next
  // frame.
  if (animating) {
    if (InState(a, isRabid ? kShakingTag : kIdleTag)) {
      animating = false;
    } else {
      if (!isRabid) WalkAbout();
      _isUpRight = false;
      return;
    }
  }
  // StartMove left moving set, so this runs once per finished move and turns moveTimer from the
  // end of the move into the end of the rest: a walk that finishes at 20 s gives 26.
  if (moving) {
    moving = false;
    moveTimer = Time::Now() + (isRabid ? kRabidRest : kWalkerRest);
  }
  if (isRabid) {
    ChaseNearestBall();
  } else {
    TurnHome();
  }
  // Clearing the flag on active frames makes ChaseNearestBall level the wicket anew each time and
  // leaves one levelling due when a knock stops it.
  _isUpRight = false;
}

void Wicket::WalkAbout() {
  const Ref<Transform> self = GetTransform();
  const float dt = Time::Delta();
  const Vec3 here = self->GetPosition();
  self->SetPosition(MoveTowards(here, here + self->GetForward(), moveSpeed * dt));
  const float now = Time::Now();
  // Noise of 0.5 means straight ahead, 0 turns at +125 degrees a second and 1 at -125. Each
  // wicket's noiseOffset samples another part of the noise, so walkers do not all wander alike.
  const float noise = Noise::Perlin(now + 1000.0f * noiseOffset, 1000.0f * noiseOffset - now);
  self->Rotate(Quat::AngleAxis((0.5f - noise) * kTurnWobble * dt, self->GetUp()));
  // Past moveTimer the stop trigger is sent on each frame until EveryFrame sees the idle tag; the
  // wicket keeps moving during that time.
  if (now > moveTimer) Fire(a, kStopWalking);
}

void Wicket::ChaseNearestBall() {
  if (!_isUpRight) SetRightUp();
  const Ref<Transform> self = GetTransform();
  const Ref<CroquetBall> nearest = controller ? controller->GetNearestBall(*self) : nullptr;
  if (!nearest) return;
  const Ref<Transform> parent = self->GetParent();
  const Vec3 origin = parent ? parent->GetPosition() : Vec3::Zero();
  const Vec3 toBall = Level(nearest->GetTransform()->GetPosition() - origin);
  const float dt = Time::Delta();
  // The target is a direction of length one in local space, so the wicket leans out towards the
  // ball but stays tethered near its parent instead of running across the lawn.
  self->SetLocalPosition(
      MoveTowards(self->GetLocalPosition(), toBall.Normalized(), moveSpeed * dt));
  if (toBall.LengthSquared() > 1e-8f) {
    self->SetRotation(Slerp(self->GetRotation(), Quat::LookRotation(toBall), kRabidTurn * dt));
  }
  const float distance = toBall.Length();
  // The distance is measured from the parent, not from the wicket itself. Since moveTimer holds
  // the end of the rest, a snap that finished at 10 s sets it to 12, and the next can start after
  // 12.5.
  if (distance > kSnapNear && distance < kSnapFar && Time::Now() - moveTimer > kSnapPause) {
    _isUpRight = false;
    StartMove(kSnap);
  }
}

void Wicket::TurnHome() {
  const Ref<Transform> self = GetTransform();
  const Vec3 home = Level(startPos - self->GetPosition());
  if (home.LengthSquared() > 1e-8f) {
    // The pull home fades in over one metre: up to 5 m away it is 0 and the heading stays, at 5.4
    // m it is 0.4, and from 6 m on the wicket turns fully towards startPos.
    const float homeward =
        std::clamp(Distance(startPos, self->GetPosition()) - kHomeRadius, 0.0f, 1.0f);
    const Quat current = self->GetRotation();
    const Quat target = Slerp(current, Quat::LookRotation(home), homeward);
    self->SetRotation(Slerp(current, target, kHomeTurn * Time::Delta()));
  }
  if (Time::Now() > moveTimer) {
    // The duration has to be drawn before StartMove, which adds it to the clock: at 30 s with 3
    // drawn, the walk is told to stop after 33 s.
    timeOffset = Random::Range(2.0f, 4.0f);
    targetPos = self->GetPosition() + self->GetForward();
    StartMove(kWalk);
    _isUpRight = false;
  }
}

// --- Mound ---

VP_DESCRIBE(CroquetMound, Component) {
  VP_FIELDS(mound, hitsNeeded, hitForceRequired, popUpCurve);
  VP_OPERATIONS(Hit, Initialize);
  VP_READOUT("isFlattened", self.isFlattened);
  VP_READOUT("height", self.mound ? self.mound->GetLocalScale().y : 0.0f);
}

void CroquetMound::WhenStarted() {
  if (!mound) mound = GetTransform();
  startSize = mound->GetLocalScale();
  // A count of zero or less makes the step the whole height, which avoids the division and lets
  // one hit flatten the mound.
  sizeStep = hitsNeeded > 0.0f ? startSize.y / hitsNeeded : startSize.y;
}

void CroquetMound::EveryFrame() { timeSinceHit += Time::Delta(); }

// Resetting the timer makes the mound ignore hits for the first half second of its rise. The
// unclamped blend lets a curve that goes above 1 overshoot the final size before it settles.
RoutineHandle CroquetMound::ScaleIn() {
  timeSinceHit = 0.0f;
  const Ref<Transform> shape = mound;
  const Vec3 from = shape->GetLocalScale();
  const Vec3 to = startSize;
  const Curve curve = popUpCurve;
  return zoTween(
      this,
      [shape, from, to, curve](float t) {
        shape->SetLocalScale(LerpUnclamped(from, to, Shape(curve, t)));
      },
      kMoundSeconds);
}

// Width and depth return to their starting values while the height sinks. Unlike PoundDown, this
// leaves isFlattened alone, so hiding a mound does not count as flattening it.
RoutineHandle CroquetMound::ScaleDown() {
  const Ref<Transform> shape = mound;
  const Vec3 from = shape->GetLocalScale();
  const Vec3 to(startSize.x, kFlatHeight, startSize.z);
  return zoTween(
      this, [shape, from, to](float t) { shape->SetLocalScale(Lerp(from, to, t)); }, kMoundSeconds);
}

// Both the mound's own collision and a wicket on it end up here. The timer is reset before
// pounding, so the second report of the same swing is dropped.
void CroquetMound::Hit() {
  if (timeSinceHit <= kKnockCooldown) return;
  hasBeenHit = true;
  timeSinceHit = 0.0f;
  PoundDown();
}

RoutineHandle CroquetMound::PoundDown() {
  const Ref<Transform> shape = mound;
  const Vec3 from = shape->GetLocalScale();
  // With a starting height of 0.9 and three hits, the step is 0.3 and the height goes 0.9, 0.6,
  // 0.3 and then 0.1, where the floor holds it and the mound counts as flat. The std::max keeps
  // the upper bound from falling below the lower one, which std::clamp requires.
  const float height =
      std::clamp(from.y - sizeStep, kFlatHeight, std::max(startSize.y, kFlatHeight));
  // A height that rounding leaves a hair above the floor is flat too.
  if (height <= kFlatHeight + 1e-4f) isFlattened = true;
  const Vec3 to(from.x, height, from.z);
  const Curve curve = popUpCurve;
  return zoTween(
      this,
      [shape, from, to, curve](float t) {
        // The last step lands exactly on the target even if the curve does not end at 1; otherwise
        // the next hit, which measures from the current scale, would start from a wrong height.
        shape->SetLocalScale(t >= 1.0f ? to : LerpUnclamped(from, to, Shape(curve, t)));
      },
      kPoundSeconds);
}

void CroquetMound::WhenCollisionEntered(const Collision& collision) {
  if (!MalletOf(collision) || timeSinceHit <= kKnockCooldown) return;
  // The speed must exceed the threshold, not just equal it, and a weaker touch leaves timeSinceHit
  // running, so it does not block a harder blow right after.
  if (collision.relativeVelocity.Length() <= hitForceRequired) return;
  Hit();
  PopAt(this, FirstContact(collision, *GetTransform()));
}

// --- Hole ---

VP_DESCRIBE(CroquetHole, Component) {
  VP_FIELDS(scaleTransform, minScale, maxScale, stepSize, popUpCurve, destination);
  VP_READOUT("ballsInHole", static_cast<int>(self.ballsInHole.size()));
}

void CroquetHole::WhenTriggerEntered(Collider& other) {
  if (const Ref<CroquetBall> ball = BallOf(other)) {
    // A ball with several colliders can enter more than once; listing it once keeps EveryFrame
    // from starting two teleports for it.
    if (std::find(ballsInHole.begin(), ballsInHole.end(), ball) == ballsInHole.end()) {
      ballsInHole.push_back(ball);
    }
    return;
  }
  const Ref<CroquetMalletBehaviour> mallet = MalletOf(other);
  if (!mallet) return;
  // A mallet that nobody holds is pushed away from the hole's centre and does not make it grow.
  if (!mallet->IsHeld()) {
    if (const Ref<RigidBody> body = other.GetBody()) {
      const Vec3 out = body->GetPosition() - GetTransform()->GetPosition();
      body->AddForce(out.Normalized() * kMalletPushOut);
    }
    return;
  }
  if (timeSinceHit <= kKnockCooldown) return;
  hasBeenHit = true;
  ScaleIn();
}

void CroquetHole::WhenTriggerExited(Collider& other) {
  const Ref<CroquetBall> ball = BallOf(other);
  if (!ball) return;
  std::erase(ballsInHole, ball);
}

RoutineHandle CroquetHole::ScaleIn() {
  timeSinceHit = 0.0f;
  const Ref<Transform> shape = scaleTransform ? scaleTransform : GetTransform();
  const Vec3 from = shape->GetLocalScale();
  // Each strike adds one step within the limits: from 0 with a step of 0.4 and a maximum of 1, the
  // width goes 0.4, 0.8, 1. It is measured from the size reached so far, so a strike during the
  // two-second growth adds less than a full step to the earlier target.
  const Vec3 to(std::clamp(from.x + stepSize, minScale, maxScale), 0.1f,
                std::clamp(from.z + stepSize, minScale, maxScale));
  const Curve curve = popUpCurve;
  return zoTween(
      this,
      [shape, from, to, curve](float t) {
        shape->SetLocalScale(LerpUnclamped(from, to, Shape(curve, t)));
      },
      kHoleSeconds);
}

void CroquetHole::EveryFrame() {
  const Ref<Transform> shape = scaleTransform ? scaleTransform : GetTransform();
  // Balls stay listed until the hole has reached its full width. Clearing the list right after
  // starting the routines gives each ball one routine, and later arrivals are taken on a following
  // frame.
  if (!ballsInHole.empty() && shape->GetLocalScale().x >= maxScale) {
    for (const Ref<CroquetBall>& ball : ballsInHole) {
      if (ball) GlobalCoroutineContainer::AddThread(TeleportBall(ball), this);
    }
    ballsInHole.clear();
  }
  timeSinceHit += Time::Delta();
}

// The ball is passed by value because the caller clears its list while this waits. Collisions stay
// off until the ball has been moved, so nothing blocks it on the way, and its velocity is zeroed
// so that it does not shoot out of the destination. With no destination it stops where it is.
Routine CroquetHole::TeleportBall(Ref<CroquetBall> ball) {
  const Ref<RigidBody> body = ball->rb;
  if (body) body->SetDetectCollisions(false);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSwallowSeconds, this);
  if (!ball) co_return;
  if (body) {
    body->SetVelocity(Vec3::Zero());
    if (destination) body->SetPosition(destination->GetPosition());
  }
  if (destination) ball->GetTransform()->SetPosition(destination->GetPosition());
  if (body) body->SetDetectCollisions(true);
}

// --- Jumping stake ---

VP_DESCRIBE(JumpingStake, Component) { VP_FIELDS(a, moveSpeed, bugging); }

void JumpingStake::EveryFrame() {
  const float dt = Time::Delta();
  hitTimer += dt;
  if (!bugging) return;
  const Ref<Transform> self = GetTransform();
  // While idle the stake turns for one second, about 50 degrees, then fixes a target one unit
  // ahead and jumps. Without an animator InState is true on every frame, so the stake turns but
  // never travels.
  if (InState(a, kIdleTag)) {
    rotate = true;
    self->Rotate(Quat::AngleAxis(kStakeTurnSpeed * dt, self->GetUp()));
    turning += dt;
    if (turning > kStakeTurnSeconds) {
      turning = 0.0f;
      rotate = false;
      rotateTimer = 0.0f;
      targetPos = self->GetPosition() + self->GetForward();
      Fire(a, kJump);
    }
    return;
  }
  turning = 0.0f;
  rotateTimer += dt;
  // Movement waits 0.45 s after the jump trigger so that the stake does not slide before it hops.
  // The target was fixed before the jump, so it travels in a straight line.
  if (rotateTimer > kStakeHopDelay) {
    self->SetPosition(MoveTowards(self->GetPosition(), targetPos, moveSpeed * dt));
  }
}

void JumpingStake::WhenCollisionEntered(const Collision& collision) {
  const Ref<CroquetMalletBehaviour> mallet = MalletOf(collision);
  if (!mallet || hitTimer <= kKnockCooldown) return;
  PopAt(this, FirstContact(collision, *GetTransform()));
  if (mallet->hitGroundSound) mallet->hitGroundSound->PlayEvent(GetTransform());
  hitTimer = 0.0f;
  Fire(a, kHitTrigger);
  bugging = false;
}

// --- The plain animated wicket ---

VP_DESCRIBE(WicketBehaviour, Component) { VP_FIELDS(a, bugging, moveSpeed, rotationSpeed); }

void WicketBehaviour::WhenStarted() { Fire(a, kShake); }

void WicketBehaviour::WhenCollisionEntered(const Collision& collision) {
  const Ref<CroquetMalletBehaviour> mallet = MalletOf(collision);
  if (!mallet) return;
  if (mallet->hitGroundSound) mallet->hitGroundSound->PlayEvent(GetTransform());
  PopAt(this, FirstContact(collision, *GetTransform()));
  // The first knock while bugging makes it snap and later ones make it burrow. There is no
  // cooldown, so two contacts from one swing can play both.
  if (bugging) {
    bugging = false;
    Fire(a, kSnap);
  } else {
    Fire(a, kBurrow);
  }
}

// --- Burrowing wicket ---

VP_DESCRIBE(BurrowingWicket, VPObjectBehavior) { VP_FIELDS(speed, movementCurve); }

void BurrowingWicket::WhenStarted() {
  bugging = true;
  startPos = GetTransform()->GetPosition();
}

void BurrowingWicket::EveryFrame() {
  if (!bugging) return;
  // The fraction of the cycle drives the curve: at speed 0.5 and 3 s the cycle is 1.5 and the
  // phase 0.5. The offset is taken from startPos each frame, so errors do not add up.
  const float cycle = speed * Time::Now();
  const float phase = cycle - std::floor(cycle);
  GetTransform()->SetPosition(startPos - GetTransform()->GetUp() * kBurrowDepth *
                                             movementCurve.Evaluate(phase));
}

// EveryFrame rewrites the position while bugging is set, which would pull the wicket out of the
// grabbing hand.
void BurrowingWicket::OnGrabInitialize(IGrabber& /*newGrabber*/) { bugging = false; }

// --- Stake and kill zone ---

VP_DESCRIBE(CroquetStake, Component) { VP_FIELDS(winIndex); }

VP_DESCRIBE(CroquetKillzone, Component) {}

// Pieces are reset on leaving, so the trigger volume has to enclose the whole playing area. Bodies
// that are neither ball nor mallet are ignored.
void CroquetKillzone::WhenTriggerExited(Collider& other) {
  const Ref<RigidBody> body = other.GetBody();
  if (!body) return;
  if (const Ref<CroquetBall> ball = body->FindComponent<CroquetBall>()) {
    ball->ResetPosition();
  } else if (const Ref<CroquetMalletBehaviour> mallet =
                 body->FindComponent<CroquetMalletBehaviour>()) {
    mallet->ResetPosition();
  }
}

}  // namespace vp
