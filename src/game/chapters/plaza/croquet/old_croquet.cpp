/*
 * Runs a turn-based croquet match for three balls, with OldCroquetManager::i as the point where
 * balls and mallets find the rules. A held mallet that touches its holder's ball calls BallHit,
 * which starts a shot; the ball's EveryFrame clears moving once it slows down, and the manager's
 * Step then hands the turn on or, if Goal has set scored meanwhile, grants another shot. Wickets
 * must be passed in list order, and the last one ends the match.
 */
#include "game/chapters/plaza/croquet/old_croquet.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/croquet/croquet_npc.h"
#include "game/chapters/plaza/croquet/legs.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/objects/object/vp_object.h"

namespace vp {

namespace {

using Player = CroquetManager::Player;

constexpr int kBurst = 15;
constexpr int kGoalBurst = 20;
constexpr float kContactCooldown = 1.0f;

void BurstAt(const Ref<ParticleSystem>& particles, Vec3 at, int count) {
  if (!particles) return;
  particles->GetTransform()->SetPosition(at);
  particles->Emit(count);
}

void PlayOn(const Ref<VPAudioEvent>& sound, const Ref<Transform>& at) {
  if (sound) sound->PlayEvent(at);
}

Ref<OldCroquetBall> OldBallOf(const Collider& collider) {
  const Ref<RigidBody> body = collider.GetBody();
  return body ? body->FindComponent<OldCroquetBall>() : nullptr;
}

bool HeldObject(const Ref<VPObject>& object) { return object && object->GetNumGrabbers() > 0; }

}  // namespace

// --- The rules ---

VP_DESCRIBE(OldCroquetManager, Component) {
  VP_FIELDS(OldWickets, playerBall, vuraraBall, vazerBall, curBall, mallets, Vazer, Vurara, running,
            turn, scored, gameplayBounds, goal, ballHit, isTalking, conversationData, debug,
            debugGoal);
  VP_OPERATIONS(SwitchTurn);
}

void OldCroquetManager::WhenStarted() {
  i = this;
  for (size_t index = 0; index < OldWickets.size(); ++index) {
    if (!OldWickets[index]) continue;
    OldWickets[index]->controller = this;
    OldWickets[index]->index = static_cast<int>(index);
  }
}

void OldCroquetManager::WhenDestroyed() {
  // A newer manager may have taken i over already and must not be cleared.
  if (i == this) i = nullptr;
}

Ref<CroquetNPC> OldCroquetManager::NpcOf(Player player) const {
  return CroquetManager::ForPlayer<Ref<CroquetNPC>>(player, Vazer, Vurara, nullptr);
}

Ref<OldCroquetBall> OldCroquetManager::BallOf(Player player) const {
  return CroquetManager::ForPlayer<Ref<OldCroquetBall>>(player, vazerBall, vuraraBall, playerBall);
}

Ref<OldWicket> OldCroquetManager::GetGoal(const OldCroquetBall& ball) const {
  if (ball.goalIndex < 0 || ball.goalIndex >= static_cast<int>(OldWickets.size())) return nullptr;
  return OldWickets[ball.goalIndex];
}

bool OldCroquetManager::IsInBounds(Vec3 position) const {
  return !gameplayBounds || gameplayBounds->GetBounds().Contains(position);
}

void OldCroquetManager::EveryFrame() {
  if (running) Step();
}

void OldCroquetManager::Step() {
  // hit without moving means a shot that has come to rest; clearing hit makes it count once.
  if (!curBall || !curBall->hit || curBall->moving) return;
  curBall->hit = false;
  if (!scored) {
    SwitchTurn();
    return;
  }
  scored = false;
  // A pass earns another shot; the player simply shoots again.
  if (const Ref<CroquetNPC> npc = NpcOf(turn)) npc->PlayTurn();
}

// EndTurn must come before turn changes, as NpcOf goes by it, and curBall must be right by the
// time PlayTurn runs. The order wraps: value 2 goes to (2 + 1) % 3 = 0. Clearing scored keeps a
// pass from earning the next player a shot.
void OldCroquetManager::SwitchTurn() {
  if (const Ref<CroquetNPC> npc = NpcOf(turn)) npc->EndTurn();
  scored = false;
  turn = static_cast<Player>((static_cast<int>(turn) + 1) % 3);
  curBall = BallOf(turn);
  if (const Ref<CroquetNPC> npc = NpcOf(turn)) npc->PlayTurn();
}

void OldCroquetManager::BallHit(Ref<OldCroquetBall> ball) {
  if (!running || !ball) return;
  // A ball struck out of its turn goes back to its last place; on the player's turn that also
  // costs the turn, while an NPC keeps its own.
  if (ball->player != turn) {
    ball->ReturnToLastRest();
    if (turn == Player::player) SwitchTurn();
    return;
  }
  if (curBall && curBall->moving) {
    SwitchTurn();
    return;
  }
  ball->StartShot();
}

void OldCroquetManager::Goal(Ref<OldCroquetBall> ball, Ref<OldWicket> wicket) {
  // A ball has to pass its own next wicket: with goalIndex 2, passing wicket 3 does nothing.
  if (!running || !ball || !wicket || wicket->index != ball->goalIndex) return;
  // With six wickets, index 5 ends the match. Clearing running stops Step and turns away further
  // hits and goals, so no turn follows.
  if (wicket->index == static_cast<int>(OldWickets.size()) - 1) {
    running = false;
    scored = true;
    return;
  }
  if (goal) {
    const Ref<Transform> burst = goal->GetTransform();
    burst->SetRotation(Quat::LookRotation(wicket->GetTransform()->GetForward(), Vec3::Up()));
    burst->SetPosition(ball->GetTransform()->GetPosition());
    goal->startColor = ParticleColor(CroquetManager::GetPlayerColor(ball->player));
    goal->Emit(kGoalBurst);
  }
  // The ball moves on to its next wicket whoever knocked it through, but another shot is earned
  // just by the ball of the current turn.
  ++ball->goalIndex;
  if (ball->player == turn) scored = true;
}

// --- The ball ---

VP_DESCRIBE(OldCroquetBall, VPObjectBehavior) {
  VP_FIELDS(player, goalIndex, walkSpeed, breakSpot, legs, rb, hitBallSound);
  VP_OPERATIONS(TakeBreak, ReturnToLastRest);
  VP_READOUT("goalIndex", self.goalIndex);
  VP_READOUT("moving", self.moving);
  VP_READOUT("hit", self.hit);
  VP_READOUT("wantsToWalk", self.wantsToWalk);
}

void OldCroquetBall::WhenStarted() {
  if (!rb) rb = FindComponent<RigidBody>();
  lastmovingPos = GetTransform()->GetPosition();
}

Vec3 OldCroquetBall::dirToWicket() const {
  const Ref<OldCroquetManager> manager = OldCroquetManager::i;
  const Ref<OldWicket> next = manager ? manager->GetGoal(*this) : nullptr;
  if (!next) return Vec3::Zero();
  return next->GetTransform()->GetPosition() - GetTransform()->GetPosition();
}

bool OldCroquetBall::IsHeld() { return HeldObject(GetBaseObjSafe()); }

void OldCroquetBall::StartShot() {
  moving = true;
  hit = true;
  // A shot that leaves the bounds comes back to the spot it was struck from.
  lastmovingPos = GetTransform()->GetPosition();
}

void OldCroquetBall::WalkToPosition(Vec3 p) {
  targetPos = p;
  wantsToWalk = true;
}

void OldCroquetBall::TakeBreak() {
  if (breakSpot) WalkToPosition(breakSpot->GetPosition());
}

// Clears hit as well, so Step does not see a finished shot; a caller that means to end the turn
// has to call SwitchTurn itself, as EveryFrame does.
void OldCroquetBall::ReturnToLastRest() {
  moving = false;
  hit = false;
  if (rb) {
    rb->SetVelocity(Vec3::Zero());
    rb->SetAngularVelocity(Vec3::Zero());
    rb->SetPosition(lastmovingPos);
  }
  GetTransform()->SetPosition(lastmovingPos);
}

void OldCroquetBall::EveryFrame() {
  const Ref<OldCroquetManager> manager = OldCroquetManager::i;
  const bool running = manager && manager->running;
  timer -= Time::Delta();
  const Vec3 here = GetTransform()->GetPosition();
  if (moving && rb && rb->GetVelocity().Length() <= kMovingSpeed) {
    moving = false;
    lastmovingPos = here;
  }
  // Watches a rolling ball and, during the match, one with no shot pending, such as a ball carried
  // off by hand. Leaving the bounds costs the turn if it is this ball's own.
  if (manager && (moving || (running && !hit)) && !manager->IsInBounds(here)) {
    ReturnToLastRest();
    if (running && manager->turn == player) manager->SwitchTurn();
  }
  Walk(IsHeld());
}

void OldCroquetBall::Walk(bool held) {
  if (!rb) return;
  const bool walking = wantsToWalk && !moving && !held;
  if (legs) legs->canWalk = walking;
  Freeze freeze = rb->GetFreeze();
  // Rotation is locked so that physics does not roll a walking ball, and freed so that a struck
  // one can roll; other freeze flags are kept.
  freeze = walking ? freeze | Freeze::Rotation : freeze & ~Freeze::Rotation;
  rb->SetFreeze(freeze);
  if (!walking) return;
  Vec3 toTarget = targetPos - GetTransform()->GetPosition();
  toTarget.y = 0.0f;
  // Height is dropped before normalizing so that it takes nothing from the pace: an offset of (3,
  // 5, 4) at walkSpeed 2 gives 1.2 and 1.6 across. The vertical speed is left to physics.
  const Vec3 level = toTarget.Normalized() * walkSpeed;
  rb->SetVelocity(Vec3(level.x, rb->GetVelocity().y, level.z));
}

void OldCroquetBall::OnGrabInitialize(IGrabber& /*newGrabber*/) {
  // Let go, the ball walks back to where it was picked up, unless it already had somewhere to go.
  if (!wantsToWalk) WalkToPosition(GetTransform()->GetPosition());
  if (rb) rb->SetKinematic(false);
}

void OldCroquetBall::OnCollisionEntered(const Collision& collision) {
  const Ref<OldCroquetBall> other =
      collision.body ? collision.body->FindComponent<OldCroquetBall>() : nullptr;
  if (!other || other == this || timer >= 0.0f) return;
  const Ref<OldCroquetManager> manager = OldCroquetManager::i;
  if (manager && collision.contactCount > 0) {
    BurstAt(manager->ballHit, collision.contacts[0].point, kBurst);
  }
  PlayOn(hitBallSound, GetTransform());
  timer = kContactCooldown;
}

// --- The mallet ---

VP_DESCRIBE(OldCroquetMalletBehaviour, VPObjectBehavior) {
  VP_FIELDS(grabber, hitBall, hitEffect, hitCooldown, hitThreshold);
  VP_OPERATIONS(GrabFromPlayer, ResetPosition);
}

bool OldCroquetMalletBehaviour::IsHeld() { return HeldObject(GetBaseObjSafe()); }

void OldCroquetMalletBehaviour::EveryFrame() { timer -= Time::Delta(); }

void OldCroquetMalletBehaviour::OnCollisionEntered(const Collision& collision) {
  if (!IsHeld() || timer >= 0.0f) return;
  const Ref<OldCroquetBall> ball =
      collision.body ? collision.body->FindComponent<OldCroquetBall>() : nullptr;
  if (!ball) return;
  if (collision.contactCount > 0) BurstAt(hitEffect, collision.contacts[0].point, kBurst);
  PlayOn(hitBall, GetTransform());
  timer = hitCooldown;
  // A ball that is not the holder's goes back here without reaching BallHit, so it costs no turn.
  if (ball->player != grabber) {
    ball->ReturnToLastRest();
    return;
  }
  if (OldCroquetManager::i) OldCroquetManager::i->BallHit(ball);
}

// --- The wicket ---

VP_DESCRIBE(OldWicket, Component) { VP_READOUT("index", self.index); }

void OldWicket::WhenTriggerEntered(Collider& other) {
  const Ref<OldCroquetBall> ball = OldBallOf(other);
  // OldCroquetManager::WhenStarted fills in controller; whether this wicket is the ball's next is
  // settled in Goal.
  if (ball && controller) controller->Goal(ball, this);
}

}  // namespace vp
