/*
 * Drives the croquet balls and the mallet that strikes them. A mallet contact calls the ball's Hit
 * and then tells CroquetManager, and the ball's EveryFrame works out whether it still rolls, helps
 * the player's aim and lets it walk. Walking is a request: WalkToPosition stores targetPos and
 * sets wantsToWalk, and TryWalking acts on them each frame unless the flag hit is set. Picking a
 * ball up and taking a break run as routines beside that update, and inBreak finally shuts the
 * update off.
 */
#include "game/chapters/plaza/croquet/croquet_ball.h"

#include <cmath>
#include <numbers>

#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/croquet/croquet_course.h"
#include "game/chapters/plaza/croquet/croquet_npc.h"
#include "game/chapters/plaza/croquet/legs.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/render/pulses/pulse_fx_manager.h"

namespace vp {

using ZoExtensions::zoTween;

namespace {

using Player = CroquetManager::Player;
using Reaction = CroquetManager::Reaction;

constexpr int kHitBurst = 15;
constexpr float kAimAssistSeconds = 1.0f;
constexpr float kAimAssistMinDistance = 0.5f;  // metres to the wicket
constexpr float kWanderAfterSeconds = 30.0f;
constexpr float kMalletTooClose = 2.0f;  // metres of the mallet's head
constexpr float kWalkSettleSeconds = 1.0f;
constexpr float kContactCooldown = 1.0f;
constexpr float kShakeSeconds = 1.0f;
constexpr float kThrowUpForce = 300.0f;
constexpr float kThrowTorque = 25.0f;
constexpr float kUngrabbableSeconds = 2.0f;
constexpr float kBreakHopForce = 250.0f;
constexpr float kHopSeconds = 1.0f;
constexpr float kHopHeight = 0.5f;
constexpr float kBreakSpring = 10.0f;
constexpr float kBreakDamper = 1.0f;
constexpr float kHeldBeforeThud = 1.5f;  // seconds the mallet is held before it shakes the world
constexpr float kBallStrikeCooldown = 0.5f;
constexpr float kPulseMagnitude = 0.7f;

Vec3 Level(Vec3 v) { return {v.x, 0.0f, v.z}; }

bool GameRunning() { return CroquetManager::i && CroquetManager::i->running; }

void PlayOn(const Ref<VPAudioEvent>& sound, const Ref<Transform>& at) {
  if (sound) sound->PlayEvent(at);
}

}  // namespace

// --- The ball ---

VP_DESCRIBE(CroquetBall, VPObjectBehavior) {
  VP_FIELDS(player, goalIndex, hasWon, closeEnough, walkSpeed, maxSpeed, legs, movementScript, rb,
            aimAssistStrength, breakSpot, ballResetTransform, t, hitBallSound, hitMalletSound,
            popSound, hitBarks, dialogueSource, coffee, rotationUpOnWalk, dodgeHit);
  VP_OPERATIONS(Hit, WalkAwayFromPlayer, TakeBreak, ResetPosition, PlayHitFX, PlayBark);
  VP_READOUT("goalIndex", self.goalIndex);
  VP_READOUT("hasWon", self.hasWon);
  VP_READOUT("moving", self.moving);
  VP_READOUT("hit", self.hit);
  VP_READOUT("wantsToWalk", self.wantsToWalk);
  VP_READOUT("inBreak", self.inBreak);
}

Vec3 CroquetBall::dirToWicket() const {
  const Ref<CroquetManager> manager = CroquetManager::i;
  // A missing manager also gives zero, and a zero vector fails the minimum distance of the aim
  // assist, so no force comes of it.
  const Ref<Wicket> next = manager ? manager->GetGoal(*this) : nullptr;
  if (!next) return Vec3::Zero();
  return next->GetTransform()->GetPosition() - GetTransform()->GetPosition();
}

void CroquetBall::WhenStarted() {
  if (!rb) rb = FindComponent<RigidBody>();
  if (movementScript) movementScript->SetEnabled(false);
  if (coffee) coffee->SetActive(false);
}

void CroquetBall::Hit() {
  scored = false;
  // Stores the resting spot for the walk back. A ball struck again while it rolls keeps the
  // earlier spot, which is why this comes before moving is set.
  if (!moving) targetPos = GetTransform()->GetPosition();
  aimAssistTimer = kAimAssistSeconds;
  moving = true;
}

void CroquetBall::WalkToPosition(Vec3 p) {
  // TryWalking refuses to walk while hit is set, so a new walk ends the shot.
  hit = false;
  targetPos = p;
  wantsToWalk = true;
}

void CroquetBall::WalkAwayFromPlayer() {
  // The step is a random unit vector with its height dropped, so it is at most 1 m long: (0.6,
  // 0.8, 0) gives a walk of 0.6 m.
  WalkToPosition(GetTransform()->GetPosition() + Level(Random::UnitVector()));
}

void CroquetBall::TakeBreak() {
  wantsToWalk = true;
  PlayOn(popSound, GetTransform());
  if (breakSpot) targetPos = breakSpot->GetPosition();
  GlobalCoroutineContainer::AddThread(WalkBack(), this);
}

void CroquetBall::ResetPosition() {
  const Ref<VPObject> object = GetBaseObjSafe();
  if (object && object->GetNumGrabbers() > 0) {
    // Released first, so that the hand does not hold the ball while it is moved.
    object->DropMe();
    PlayOn(popSound, GetTransform());
  }
  if (t) t->Clear();
  moving = false;
  hit = false;
  wantsToWalk = false;
  if (rb) {
    rb->SetVelocity(Vec3::Zero());
    rb->SetAngularVelocity(Vec3::Zero());
  }
  // Without a reset spot the ball is still dropped and halted, but stays where it is.
  if (!ballResetTransform) return;
  // Body and transform are both moved, so that physics and scene agree on the new place at once.
  if (rb) rb->SetPosition(ballResetTransform->GetPosition());
  GetTransform()->SetPosition(ballResetTransform->GetPosition());
}

void CroquetBall::PlayHitFX() {
  if (const Ref<CroquetManager> manager = CroquetManager::i; manager && manager->ballHit) {
    manager->ballHit->GetTransform()->SetPosition(GetTransform()->GetPosition());
    manager->ballHit->Emit(kHitBurst);
  }
  PlayOn(hitMalletSound, GetTransform());
}

void CroquetBall::PlayBark() { PlayOn(hitBarks, GetTransform()); }

void CroquetBall::ShouldWalk(bool on) {
  // The legs' collider, their stepping and the movement script switch together, so a ball that is
  // not walking is left to roll by physics alone.
  if (legs) {
    if (legs->col) legs->col->SetEnabled(on);
    legs->canWalk = on;
  }
  if (movementScript) movementScript->SetEnabled(on);
}

void CroquetBall::EveryFrame() {
  if (inBreak) return;
  const float dt = Time::Delta();
  if (GameRunning()) {
    CheckIfStopped();
    if (player == Player::player) {
      if (aimAssistTimer > 0.0f) {
        aimAssistTimer -= dt;
        const Vec3 toWicket = dirToWicket();
        // The push comes only in the first second after a strike, while the ball heads less than
        // 90 degrees away from the wicket and is more than 0.5 m from it. It bends a shot that is
        // roughly right and leaves one going the other way alone.
        if (rb && Dot(rb->GetVelocity().Normalized(), toWicket.Normalized()) > 0.0f &&
            toWicket.Length() > kAimAssistMinDistance) {
          rb->AddForce(toWicket.Normalized() * dt * aimAssistStrength);
        }
      }
      const Ref<CroquetManager> manager = CroquetManager::i;
      const Ref<CroquetMalletBehaviour> mallet =
          manager->mallets.empty() ? nullptr : manager->mallets[0];
      // The clock is set back only when the ball wanders off here, so a mallet that stays within 2
      // m sets it walking about once in 30 s, not on each frame.
      if (timeSinceWalking > kWanderAfterSeconds && mallet && mallet->head &&
          Distance(mallet->head->GetPosition(), GetTransform()->GetPosition()) < kMalletTooClose) {
        WalkAwayFromPlayer();
        timeSinceWalking = 0.0f;
      }
    }
    // Runs down only during a game. Contacts between balls need it below zero, so after one click
    // the next must wait for a little over a second of play.
    timer -= dt;
  }
  timeSinceWalking += dt;
  TryWalking();
  if (Input::WasKeyPressed(Key::T)) TakeBreak();
}

void CroquetBall::CheckIfStopped() {
  // A ball without a body counts as standing still.
  const float speed = rb ? rb->GetVelocity().Length() : 0.0f;
  if (speed > kMovingSpeed) {
    moving = true;
    return;
  }
  moving = false;
  // The player's ball keeps its shot open until its first wicket.
  if (player == Player::player && hit && !scored && goalIndex > 0) hit = false;
  scored = false;
}

void CroquetBall::TryWalking() {
  // A shot in progress outranks the wish to walk. wantsToWalk is kept, so the walk begins once hit
  // is cleared.
  if (!wantsToWalk || hit) {
    ShouldWalk(false);
    return;
  }
  ShouldWalk(true);
  if (movementScript) movementScript->desiredPosition = targetPos;
  timeSinceDisplaced += Time::Delta();
  // Arrival is not judged in the first second of walking, so a ball that is already near its
  // target still stays on its legs for a moment.
  if (timeSinceDisplaced <= kWalkSettleSeconds) return;
  // Height is left out, so a ball standing higher or lower than its target can still arrive.
  if (Level(GetTransform()->GetPosition() - targetPos).Length() < closeEnough) {
    wantsToWalk = false;
    timeSinceDisplaced = 0.0f;
  }
}

void CroquetBall::OnCollisionEntered(const Collision& collision) {
  const Ref<CroquetBall> other =
      collision.body ? collision.body->FindComponent<CroquetBall>() : nullptr;
  if (!other || other == this || timer >= 0.0f) return;
  const Ref<CroquetManager> manager = CroquetManager::i;
  if (manager && manager->ballHit && collision.contactCount > 0) {
    manager->ballHit->GetTransform()->SetPosition(collision.contacts[0].point);
    manager->ballHit->Emit(kHitBurst);
  }
  PlayOn(hitBallSound, GetTransform());
  timer = kContactCooldown;
  if (!manager || !manager->running || player == Player::player) return;
  // Only a ball struck on its own player's turn draws a reaction, and it comes from the owner of
  // the other ball. A ball that is merely bumped fails this test.
  if (manager->turn != player || !hit) return;
  if (other->player != Player::player) manager->PlayReaction(other->player, Reaction::Hit);
}

void CroquetBall::OnGrabInitialize(IGrabber& /*newGrabber*/) {
  if (t) t->Clear();
  // The ball must answer to forces again, since DropBall ends by throwing it upwards.
  if (rb) rb->SetKinematic(false);
  GlobalCoroutineContainer::AddThread(DropBall(), this);
  if (player != Player::player && CroquetManager::i) {
    CroquetManager::i->PlayReaction(player, Reaction::Cheat);
  }
}

Routine CroquetBall::DropBall() {
  VPParticleManager::PlayParticle(this, ParticleTypes::Sweat, GetTransform(), VPSpaces::World);
  if (legs) legs->kickLegs = true;
  // After the throw, or an early release, the ball walks to targetPos by itself.
  wantsToWalk = true;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kShakeSeconds, this);
  if (legs) legs->kickLegs = false;
  const Ref<VPObject> object = GetBaseObjSafe();
  // If the player let go during the second of shaking, there is nothing to break free from, so the
  // pop and the throw are skipped.
  if (!object || object->GetNumGrabbers() == 0) co_return;
  const Vec3 here = GetTransform()->GetPosition();
  // Without a camera the eye is taken to be 1 m behind the ball, which keeps the direction for
  // LookRotation from being zero.
  Vec3 eye = here - Vec3::Forward();
  if (const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform()) {
    eye = camera->GetPosition();
  }
  VPParticleManager::PlayParticle(this, ParticleTypes::Pop, here, Quat::LookRotation(here - eye));
  PlayOn(popSound, GetTransform());
  if (rb) {
    rb->AddForce(Vec3::Up() * kThrowUpForce);
    rb->AddTorque(Random::UnitVector() * kThrowTorque);
  }
  object->DropMe();
  // Barred for 2 s, so that the hand cannot catch the ball again straight away.
  object->ungrabbable = true;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kUngrabbableSeconds, this);
  object->ungrabbable = false;
}

Vec3 CroquetBall::BreakTarget() const {
  const Vec3 spot = breakSpot ? breakSpot->GetPosition() : GetTransform()->GetPosition();
  // Takes the spot's level position but the ball's own height, so that height never keeps WalkBack
  // from finishing. A spot at (4, 1, 2) and a ball at height 0.1 give (4, 0.1, 2). With no spot
  // the target is the ball itself.
  return {spot.x, GetTransform()->GetPosition().y, spot.z};
}

Routine CroquetBall::WalkBack() {
  if (legs) {
    legs->canWalk = true;
    if (legs->col) legs->col->SetEnabled(true);
  }
  if (rb) rb->AddForce(Vec3::Up() * kBreakHopForce);
  WalkToPosition(BreakTarget());
  // Both must hold before the ball sits down: TryWalking has ended the walk, and the ball is
  // within closeEnough of the spot. The target is refreshed each frame because the spot and the
  // ball's height may change on the way.
  while (wantsToWalk || Distance(GetTransform()->GetPosition(), BreakTarget()) >= closeEnough) {
    if (wantsToWalk) {
      targetPos = BreakTarget();
    } else {
      // Settled short of the spot: set off again.
      WalkToPosition(BreakTarget());
    }
    co_yield Wait::NextFrame();
  }
  // EveryFrame returns at once from here on. Otherwise TryWalking, finding wantsToWalk cleared,
  // would switch off the legs that are turned on below.
  inBreak = true;
  if (movementScript) movementScript->SetEnabled(false);
  if (rb) {
    // Kinematic, so that gravity and knocks do not pull the ball off the spot it is now parented
    // to.
    rb->SetKinematic(true);
    rb->SetVelocity(Vec3::Zero());
  }
  if (breakSpot) {
    GetTransform()->SetParent(breakSpot);
    GetTransform()->SetLocalPosition(Vec3::Zero());
  }
  if (const Ref<VPObject> object = GetBaseObjSafe()) object->ungrabbable = true;
  if (legs) {
    legs->canWalk = true;
    if (legs->col) legs->col->SetEnabled(true);
    legs->GetTransform()->SetRotation(Quat::Identity());
  }
  GetTransform()->SetRotation(Quat::Identity());
  if (coffee) coffee->SetActive(true);
  if (!breakSpot) co_return;
  if (player == Player::player) {
    const Vec3 from = GetTransform()->GetPosition();
    const Vec3 spot = breakSpot->GetPosition();
    co_yield zoTween(
        this,
        [this, from, spot](float s) {
          // The sine adds nothing at the start and end and 0.5 m halfway. The ball was just placed
          // on the spot, so unless the spot has an offset body this is a hop straight up and down.
          const Vec3 hop = Vec3::Up() * kHopHeight * std::sin(std::numbers::pi_v<float> * s);
          GetTransform()->SetPosition(Lerp(from, spot, s) + hop);
        },
        kHopSeconds);
  } else if (const Ref<RigidBody> spotBody = breakSpot->FindComponent<RigidBody>()) {
    // The other players' balls are tied to the spot by a spring, which needs a body there; without
    // one the ball simply stays parented.
    const Ref<SpringJoint> joint = GetSceneObject()->AddComponent<SpringJoint>();
    joint->SetConnectedBody(spotBody);
    joint->spring = kBreakSpring;
    joint->damper = kBreakDamper;
  }
}

// --- The mallet ---

VP_DESCRIBE(CroquetMalletBehaviour, VPObjectBehavior) {
  VP_FIELDS(grabber, head, startTransform, hitSoundThreshold, hitWobbleThreshold, hitGroundSound,
            hitCooldown);
  VP_OPERATIONS(ResetPosition, GrabFromPlayer);
  VP_READOUT("timeSincePickedUp", self.timeSincePickedUp);
}

void CroquetMalletBehaviour::WhenStarted() { startPos = GetTransform()->GetPosition(); }

bool CroquetMalletBehaviour::IsHeld() const {
  // Looks the object up when baseObj is not set yet, so the answer does not depend on start order.
  const Ref<VPObject> object = baseObj ? baseObj : FindComponent<VPObject>();
  return object && object->GetNumGrabbers() > 0;
}

void CroquetMalletBehaviour::EveryFrame() {
  const float dt = Time::Delta();
  timer -= dt;
  // Despite its name this counts down: a strike sets it to 0.5, and the next is accepted once it
  // falls below zero.
  timeSinceHitBall -= dt;
  // Letting go sets it back to zero, so the 1.5 s needed before a thud must be one unbroken hold.
  timeSincePickedUp = IsHeld() ? timeSincePickedUp + dt : 0.0f;
}

void CroquetMalletBehaviour::ResetPosition() {
  const Ref<VPObject> object = GetBaseObjSafe();
  if (object && object->GetNumGrabbers() > 0) object->DropMe();
  if (!startTransform) return;
  const Ref<RigidBody> body = object ? object->rb : FindComponent<RigidBody>();
  if (body) {
    body->SetVelocity(Vec3::Zero());
    body->SetAngularVelocity(Vec3::Zero());
    body->SetPosition(startTransform->GetPosition());
    body->SetRotation(startTransform->GetRotation());
  }
  GetTransform()->SetPosition(startTransform->GetPosition());
  GetTransform()->SetRotation(startTransform->GetRotation());
}

void CroquetMalletBehaviour::OnCollisionEntered(const Collision& collision) {
  if (!IsHeld()) return;
  const Ref<CroquetBall> ball =
      collision.body ? collision.body->FindComponent<CroquetBall>() : nullptr;
  if (ball) {
    if (timeSinceHitBall >= 0.0f) return;
    // The ball stores its resting spot before the manager learns of the strike, so the manager can
    // already rely on targetPos.
    ball->Hit();
    if (CroquetManager::i) CroquetManager::i->BallHit(ball, grabber);
    timeSinceHitBall = kBallStrikeCooldown;
    // Also starts the ground cool-down, so that a swing that hits a ball and then the ground makes
    // no extra thud.
    timer = hitCooldown;
    return;
  }
  if (timer >= 0.0f || timeSincePickedUp <= kHeldBeforeThud) return;
  const float speed = collision.relativeVelocity.Length();
  // This gate comes first, so a pulse never comes without passing it. With thresholds of 1 and 3,
  // a knock at 2 m/s only sounds, one at 4 also sends a pulse, and one at 4 against the quiet
  // layer only sounds.
  if (speed <= hitSoundThreshold) return;
  const bool quiet =
      collision.collider && collision.collider->GetSceneObject()->GetLayer() == kQuietLayer;
  if (speed > hitWobbleThreshold && !quiet && collision.contactCount > 0) {
    if (const Ref<PulseFXManager> pulses = PulseFXManager::instance) {
      pulses->BeginPulse(collision.contacts[0].point, Vec3::Up(), false, kPulseMagnitude,
                         VPSpaces::World);
    }
  }
  if (hitGroundSound) hitGroundSound->PlayEvent(GetTransform());
  timer = hitCooldown;
}

// Names no renderers; the pulse feature requested below is marked global through IsGlobalEnable.
std::vector<Ref<Renderer>> CroquetMalletBehaviour::GetRenderers(int /*group*/) { return {}; }

std::vector<VPFeatureCombination> CroquetMalletBehaviour::GetFeatureCombinations(int /*group*/) {
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Pulse)};
}

}  // namespace vp
