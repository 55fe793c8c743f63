/*
 * Plays an opponent's croquet turn as two coroutines: StartTurn walks it to a spot beside its
 * ball, then ShootRoutine comments on the wicket, swings and leaves HitBall to push the ball and
 * report the strike to the manager. The two share wicket, shotDirection and distanceFromBall, so
 * the walk has to come first for the aim to be current. isMyTurn goes up when the walk starts and
 * stays up until EndTurn. The ball is held still from start-up, and TossBall must release it
 * before a shot can move it. Reactions are played from bark instances made on waking.
 */
#include "game/chapters/plaza/croquet/croquet_npc.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/chapters/plaza/croquet/croquet_ball.h"
#include "game/chapters/plaza/croquet/croquet_course.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_bark_manager.h"
#include "game/dialogue/talkers/prop_talkers.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

namespace {

using Player = CroquetManager::Player;
using Reaction = CroquetManager::Reaction;

constexpr float kBeforeWalk = 0.25f;  // seconds
constexpr float kMoundPause = 2.0f;
constexpr float kBeforeSwing = 1.0f;
constexpr float kAfterSwing = 1.0f;
constexpr float kStepBack = 2.0f;  // metres beside the ball after a shot
// A cosine: below 0.5 the line from ball to wicket is more than 60 degrees off the wicket's
// forward axis.
constexpr float kEntrySideDot = 0.5f;
constexpr int kForcePerMetreLow = 200;
constexpr int kForcePerMetreHigh = 250;  // excluded
constexpr float kBaseForce = 500.0f;

const NameHash kSwing("Swing");

Vec3 Level(Vec3 v) { return {v.x, 0.0f, v.z}; }

// Also false when no manager exists, so the routines can test it after each wait without checking
// the manager separately.
bool GameRunning() { return CroquetManager::i && CroquetManager::i->running; }

BarkInstancePtr Make(const Ref<VPBarkContainer>& bark) {
  return bark ? bark->MakeInstance() : nullptr;
}

}  // namespace

const VPCustomDialogueActionHandle CroquetNPC::vazerMove("CroquetNpc_Move",
                                                         "vazer moves up to croquet ball");
const VPCustomDialogueActionHandle CroquetNPC::vazerShoot("CroquetNpc_Shoot", "vazer shoots");

VP_DESCRIBE(CroquetNPC, PlazaNPC) {
  VP_FIELDS(player, myBall, color, movement, rb, startingTarget, a, shotOffset, closeEnough, barks,
            onScoreBark, onMissBark, onPlayerScoreBark, onPlayerMissBark, onPlayerInterfereBark,
            onBallHitMineBark, onWinBark, onLoseBark, onGameOverBark, wicketOnMoundBark,
            wicketJumpingBark, stakeMovingBark, holeTooSmallBark, myMallet, loudness,
            targetingPlayerBall);
  VP_OPERATIONS(PlayTurn, GoToBall, TakeShot, EndTurn, TossBall, HitBall);
  VP_READOUT("isMyTurn", self.isMyTurn);
  VP_READOUT("won", self.won);
  VP_READOUT("distanceFromBall", self.distanceFromBall);
}

// The cross product with up is level and at right angles to the shot, even if the shot line
// slopes. For a shot along (0, 0, 1) and a distance of 1 it gives (-1, 0, 0). The distance is
// distanceFromBall, which changes between aiming and stepping back.
Vec3 CroquetNPC::shotStandOffset() const {
  return Cross(shotDirection.Normalized(), Vec3::Up()).Normalized() * distanceFromBall;
}

// Follows the ball's body, so the result moves whenever the ball does and has to be asked for
// again while walking. Without a ball or body the offset is taken from the world origin.
Vec3 CroquetNPC::shotPos() const {
  const Vec3 ball = myBall && myBall->rb ? myBall->rb->GetPosition() : Vec3::Zero();
  return ball + shotStandOffset();
}

void CroquetNPC::WhenWoken() {
  if (barks) barks->collisionListeners = FindAllInChildren<ObjectTrigger>(Search::IncludeInactive);
  talkers = FindAllInChildren<CroquetBallTalker>(Search::IncludeInactive);
  for (const Ref<CroquetBallTalker>& talker : talkers) {
    talker->dialogueSource = dialogueSource;
    talker->color = color;
  }
  // Makes the starting place the first destination; the sequence sends the character back to the
  // same target when the game ends.
  if (movement && startingTarget) movement->desiredPosition = startingTarget->GetPosition();
  if (!rb) rb = FindComponent<RigidBody>();
  onScoreInstance = Make(onScoreBark);
  onMissInstance = Make(onMissBark);
  onPlayerScoreInstance = Make(onPlayerScoreBark);
  onPlayerMissInstance = Make(onPlayerMissBark);
  onPlayerInterfereInstance = Make(onPlayerInterfereBark);
  onBallHitMineInstance = Make(onBallHitMineBark);
  onWinInstance = Make(onWinBark);
  onLoseInstance = Make(onLoseBark);
  onGameOverInstance = Make(onGameOverBark);
  wicketOnMoundInstance = Make(wicketOnMoundBark);
  wicketJumpingInstance = Make(wicketJumpingBark);
  stakeMovingInstance = Make(stakeMovingBark);
  holeTooSmallInstance = Make(holeTooSmallBark);
}

void CroquetNPC::WhenStarted() {
  if (barks) {
    Ref<VPNpc> npc = FindComponent<VPNpc>();
    if (!npc) npc = FindInParents<VPNpc>(Search::IncludeInactive);
    barks->InitializeFromNpc(npc);
  }
  // Vazer's demonstration in the greeting is driven by her lines.
  if (myBall && myBall->player == Player::vazer && dialogueSource) {
    dgSubscriptions.AddSubscription(vazerShoot, dialogueSource, false,
                                    [this](const VPDialogueAction&) {
                                      GlobalCoroutineContainer::AddThread(ShootRoutine(), this);
                                    });
    dgSubscriptions.AddSubscription(vazerMove, dialogueSource, false,
                                    [this](const VPDialogueAction&) {
                                      GlobalCoroutineContainer::AddThread(StartTurn(), this);
                                    });
  }
  if (!myBall) return;
  // Until TossBall undoes both settings, the ball neither moves under physics nor can be grabbed.
  if (myBall->rb) myBall->rb->SetKinematic(true);
  if (const Ref<VPObject> object = myBall->GetBaseObjSafe()) object->ungrabbable = true;
}

bool CroquetNPC::BallHeld() const {
  const Ref<VPObject> object = myBall ? myBall->GetBaseObjSafe() : nullptr;
  return object && object->GetNumGrabbers() > 0;
}

// Only the facing is decided here; where to walk is set by the turn routines. The character faces
// its ball during its own turn, and the player at other times or while somebody holds that ball.
void CroquetNPC::EveryFrame() {
  if (GameRunning()) {
    for (const Ref<CroquetBallTalker>& talker : talkers) talker->Step();
  }
  if (!movement) return;
  Ref<Transform> target;
  if (GameRunning() && isMyTurn && myBall && !BallHeld()) {
    target = myBall->GetTransform();
  } else {
    target = VPGlobals::GetPlayerRoot();
  }
  if (!target) return;
  const Vec3 toTarget = Level(target->GetPosition() - GetTransform()->GetPosition());
  // A target straight above, below or at the character leaves no level direction to look along, so
  // the last rotation is kept.
  if (toTarget.LengthSquared() > 1e-8f) movement->desiredRotation = Quat::LookRotation(toTarget);
}

RoutineHandle CroquetNPC::PlayTurn() {
  return GlobalCoroutineContainer::AddThread(PlayFullTurn(), this);
}

RoutineHandle CroquetNPC::GoToBall() {
  return GlobalCoroutineContainer::AddThread(StartTurn(), this);
}

RoutineHandle CroquetNPC::TakeShot() {
  return GlobalCoroutineContainer::AddThread(ShootRoutine(), this);
}

Routine CroquetNPC::PlayFullTurn() {
  co_yield GlobalCoroutineContainer::AddThread(StartTurn(), this);
  co_yield GlobalCoroutineContainer::AddThread(ShootRoutine(), this);
}

// Aims at the wicket's centre when the ball lies roughly in front of its entry, otherwise at a
// point one metre before it. With the wicket at (0, 0, 10) facing +z, a ball at the origin gets
// (0, 0, 10). A ball at (10, 0, 10) has a dot of 0, so the aim point becomes (0, 0, 9) and the
// direction (-10, 0, -1). With no wicket or ball the previous direction stays.
void CroquetNPC::ComputeShotDirection() {
  if (!wicket || !myBall || !myBall->rb) return;
  const Ref<Transform> w = wicket->GetTransform();
  const Vec3 ball = myBall->rb->GetPosition();
  Vec3 d = w->GetPosition() - ball;
  // Far off the wicket's line, the ball is first lined up on its entry side.
  if (Dot(d.Normalized(), w->GetForward()) < kEntrySideDot) {
    d = (w->GetPosition() - w->GetForward()) - ball;
  }
  // Left at full length because HitBall scales the force with the distance; users that need only
  // the direction normalise it themselves.
  shotDirection = d;
}

// Ends either when the character is within closeEnough of the shot position or when the game
// stops. isMyTurn is left set in both cases, and ShootRoutine checks the game again for itself.
Routine CroquetNPC::StartTurn() {
  isMyTurn = true;
  wicket = CroquetManager::i && myBall ? CroquetManager::i->GetGoal(*myBall) : nullptr;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeforeWalk, this);
  // The last shot left the step-back distance here, so it is reset before shotPos is first used.
  distanceFromBall = shotOffset;
  ComputeShotDirection();
  Vec3 n = Level(shotPos() - GetTransform()->GetPosition());
  while (n.Length() > closeEnough) {
    // While the ball is held the destination and the distance are left alone and the loop merely
    // waits; once it is let go, the aim and the walk follow its new place.
    if (!BallHeld()) {
      n = Level(shotPos() - GetTransform()->GetPosition());
      if (!GameRunning()) co_return;
      if (movement) movement->desiredPosition = shotPos();
      ComputeShotDirection();
    }
    co_yield Wait::NextFrame();
  }
}

Routine CroquetNPC::ShootRoutine() {
  if (!GameRunning()) co_return;
  const Ref<CroquetManager> manager = CroquetManager::i;
  // A rabid wicket takes precedence over a mound, and its comment is made once per character.
  // Later turns at such a wicket skip the mound branch too. The mound comment repeats each turn
  // until the mound is flattened, and adds two seconds to the two that the swing takes.
  if (wicket && wicket->isAnimated && wicket->isRabid) {
    if (!triggeredRabidWicket) {
      triggeredRabidWicket = true;
      wicket->set_bugging(true);
      manager->PlayReaction(player, Reaction::WicketMoving);
    }
  } else if (wicket && wicket->isOnHill && wicket->mound && !wicket->mound->isFlattened) {
    manager->PlayReaction(player, Reaction::WicketOnMound);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kMoundPause, this);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeforeSwing, this);
  if (a) {
    a->SetTrigger(kSwing);
  } else {
    // Without a swing to call it, the strike lands as the swing would.
    HitBall();
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterSwing, this);
  // Widens the offset so that the shotPos read by EndTurn lies two metres from the ball instead of
  // at the aiming distance.
  distanceFromBall = kStepBack;
}

// Sends the character beside wherever the ball is at this moment; the destination is not updated
// again as the ball rolls on.
void CroquetNPC::EndTurn() {
  isMyTurn = false;
  if (myBall) myBall->targetPos = myBall->GetTransform()->GetPosition();
  if (movement) movement->desiredPosition = shotPos();
}

// Reverses the hold put on the ball in WhenStarted, then sends it to a point one metre in front of
// the character.
void CroquetNPC::TossBall() {
  if (!myBall) return;
  if (myBall->rb) myBall->rb->SetKinematic(false);
  const Ref<VPObject> object = myBall->GetBaseObjSafe();
  if (object) object->ungrabbable = false;
  myBall->WalkToPosition(GetTransform()->GetPosition() + GetTransform()->GetForward());
  // Turns the ball's trigger volumes into solid colliders, inactive children included.
  for (const Ref<Collider>& collider :
       myBall->GetSceneObject()->FindAllInChildren<Collider>(Search::IncludeInactive)) {
    collider->SetTrigger(false);
  }
}

// Force grows with distance plus a fixed base. For a shot of 4 metres the factor is drawn from 200
// to 249, giving 1300 to 1496. The manager is told after the force is applied, with this character
// as the hitter.
void CroquetNPC::HitBall() {
  if (!myBall || !myBall->rb) return;
  const int perMetre = Random::Range(kForcePerMetreLow, kForcePerMetreHigh);
  const float strength = shotDirection.Length() * static_cast<float>(perMetre) + kBaseForce;
  myBall->rb->AddForce(shotDirection.Normalized() * strength);
  if (CroquetManager::i) CroquetManager::i->BallHit(myBall, player);
}

// A reaction without a case, or whose bark was not assigned, ends with a null bark and plays
// nothing.
void CroquetNPC::GetReaction(Reaction reaction) {
  BarkInstancePtr bark;
  switch (reaction) {
    case Reaction::Score:
      bark = onScoreInstance;
      break;
    case Reaction::Miss:
      bark = onMissInstance;
      break;
    case Reaction::Hit:
      bark = onBallHitMineInstance;
      break;
    case Reaction::Interfere:
    case Reaction::Cheat:
      bark = onPlayerInterfereInstance;
      break;
    case Reaction::Win:
      bark = onWinInstance;
      break;
    case Reaction::OpponentScore:
      bark = onPlayerScoreInstance;
      break;
    case Reaction::OpponentMiss:
    case Reaction::OpponentWin:
      bark = onPlayerMissInstance;
      break;
    case Reaction::WicketOnMound:
      bark = wicketOnMoundInstance;
      break;
    case Reaction::WicketMoving:
      bark = wicketJumpingInstance;
      break;
    case Reaction::StakeMoving:
      bark = stakeMovingInstance;
      break;
    case Reaction::HoleInGround:
      bark = holeTooSmallInstance;
      break;
  }
  if (bark) bark->TryInterrupt(false, false);
}

}  // namespace vp
