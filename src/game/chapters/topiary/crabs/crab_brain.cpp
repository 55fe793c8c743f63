/*
 * Runs the crab as a state machine that StateStep advances once a frame, while callbacks and
 * timers change the state in between. A chase walks to a point near the mech. Ending close to that
 * point puts the claws out, and a claw's GrabMech sets HoldingMech, which starts the walk to the
 * throw point. The end of that walk starts the throw, which ThrowStep plays out over later frames
 * whatever the state has become by then. Vacuumed bushes lower vacObject, and running out of it
 * leads to Dead.
 */
#include "game/chapters/topiary/crabs/crab_brain.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/vuzi/bush_brain_ai.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(CrabBrain, Component) {
  VP_FIELDS(crabAnim, navigator, dropLarvae, throwPoint, basePoint, lifeBushObjBehaviour,
            secsToWaitToChaseAgain, stopDistance, triggerAfterBushFound, larvaAim, larvaeShoot,
            _CrabState);
  VP_OPERATIONS(StartAfterThrow, LifeWasVac);
  VP_READOUT("vacObject", self.GetRemainingLife());
  VP_READOUT("thrown", self.IsThrown());
}

VP_DESCRIBE(CrabGrabMech, Component) {
  VP_FIELDS(playerToPoint);
  VP_OPERATIONS(GrabMech);
}

namespace {

/// Metres round the mech within which a chase point is drawn.
constexpr float kChaseSpread = 5.0f;
/// Speeds of the throw: below the first it no longer moves the mech, below the second it is over.
constexpr float kThrowMoveSpeed = 0.2f;
constexpr float kThrowEndSpeed = 0.1f;
constexpr float kThrowDamping = 5.0f;
constexpr float kDropCycle = 3.5f;
constexpr float kAttentionSeconds = 2.0f;

/// A point of the unit disc, uniformly.
Vec2 InUnitDisc() {
  while (true) {
    const Vec2 point(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    // Rejects the corners of the square: (0.9, 0.9) has a squared length of 1.62 and is drawn
    // again. About 79% of draws pass, so the loop is short.
    if (point.LengthSquared() <= 1.0f) return point;
  }
}

Ref<Transform> MotionRoot() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->motionRoot : nullptr;
}

}  // namespace

void CrabBrain::WhenStarted() {
  if (triggerAfterBushFound) triggerAfterBushFound->SetActive(false);
  vacObject = static_cast<int>(lifeBushObjBehaviour.size());
  if (const Ref<VPMech> player = VPPlayerGlobals::Mech) {
    // Read before a claw can re-parent the mech, because ThrowStep uses it to put the mech back
    // where it belongs.
    ogParent = player->motionRoot->GetParent();
    mech = player->GetCharacterController();
  }
  // Inactive claws are included because they spend most of the time switched off.
  grabColliders = FindAllInScenes<CrabGrabMech>(Search::IncludeInactive);
  SetGrabCollidersActive(false);
  larvaeInCrab.clear();
  if (navigator) navigator->WarpNpc(navigator->GetTransform()->GetPosition());
}

void CrabBrain::WhenEnabled() {
  for (const Ref<BushObjBehavior>& life : lifeBushObjBehaviour) {
    // Paired with the removal in WhenDisabled. A second subscription would charge one bush's life
    // twice, so switching the crab off and on must not add another.
    if (life) life->vacEvent.AddUnique(*this, &CrabBrain::LifeWasVac);
  }
}

void CrabBrain::WhenDisabled() {
  for (const Ref<BushObjBehavior>& life : lifeBushObjBehaviour) {
    if (life) life->vacEvent.Remove(*this, &CrabBrain::LifeWasVac);
  }
}

void CrabBrain::SetGrabCollidersActive(bool active) {
  for (const Ref<CrabGrabMech>& claw : grabColliders) {
    if (claw) claw->GetSceneObject()->SetActive(active);
  }
}

// The states that a late chase callback or the rechase timer must not overwrite; otherwise a crab
// that is carrying the mech or is dead would start chasing again.
bool CrabBrain::IsSettled() const {
  return _CrabState == State::GrabbingMech || _CrabState == State::NotMoving ||
         _CrabState == State::StopChasing || _CrabState == State::Dead;
}

void CrabBrain::EveryFrame() {
  // Runs apart from the state, which moves on to StopChasing and beyond while the mech is still
  // flying.
  if (thrown) ThrowStep();
  const Ref<Transform> root = MotionRoot();
  if (_CrabState != State::Dead && root) {
    if (navigator && navigator->GetLookAt()) {
      navigator->GetLookAt()->SetTarget(VPSpatialTarget(root), false, kAttentionSeconds, false);
    }
    if (dropLarvae) dropLarvae->LookAt(root->GetPosition());
  }
  StateStep();
}

void CrabBrain::StateStep() {
  switch (_CrabState) {
    case State::FindPlayer:
      StartChasing();
      _CrabState = State::ChasingMech;
      if (crabAnim) crabAnim->SetTrigger("Walk");
      break;
    case State::ChasingMech:
    case State::GrabbingMech:
      break;
    case State::TryingToGrab:
      if (crabAnim) crabAnim->SetTrigger("Idle");
      _CrabState = State::ShootingLarvae;
      break;
    case State::HoldingMech:
      if (crabAnim) crabAnim->SetTrigger("WalkGrab");
      // HoldingMech lasts for a single step: it starts the carry, pulls the claws in, and hands
      // over to GrabbingMech, the one state in which OnWalkEnded throws.
      GoToPoint(throwPoint);
      SetGrabCollidersActive(false);
      _CrabState = State::GrabbingMech;
      break;
    case State::ShootingLarvae:
      dropTimer += Time::Delta();
      larvaeTimer = Math::Repeat(dropTimer, 1.0f);
      if (dropTimer > kDropCycle) dropTimer = 0.0f;
      // Forgets larvae that were destroyed or switched off. This state has no exit of its own;
      // C_ChaseAgainLater, a claw or the loss of the last life ends it.
      std::erase_if(larvaeInCrab, [](const Ref<Transform>& larva) {
        return !larva || !larva->GetSceneObject()->IsActiveInHierarchy();
      });
      break;
    case State::NotMoving:
      if (crabAnim) crabAnim->SetTrigger("Nothing");
      break;
    case State::ThrowingPlayer:
      if (triggerAfterBushFound) triggerAfterBushFound->SetActive(true);
      _CrabState = State::StopChasing;
      break;
    case State::StopChasing:
      if (vacObject < 1) {
        _CrabState = State::Dead;
      } else {
        _CrabState = State::NotMoving;
        // This walk also ends in OnWalkEnded, which ignores it because the state is no longer
        // GrabbingMech.
        GoToPoint(basePoint);
      }
      break;
    case State::Dead:
      if (triggerAfterBushFound) triggerAfterBushFound->SetActive(false);
      if (crabAnim) crabAnim->SetTrigger("Nothing");
      break;
  }
}

// --- The chase ---

void CrabBrain::StartChasing() {
  const Ref<Transform> root = MotionRoot();
  const Vec3 around = root ? root->GetPosition() : GetTransform()->GetPosition();
  // The offset's two parts come from two draws, as they always have.
  const float x = InUnitDisc().x;
  const float z = InUnitDisc().y;
  // Each axis stays within kChaseSpread, but the pair can lie farther out: 0.9 and 0.9 give 4.5 m
  // each way, about 6.4 m from the mech. The point is fixed here and does not follow the mech.
  chasePoint = around + Vec3(x, 0.0f, z) * kChaseSpread;
  SetGrabCollidersActive(false);
  if (!navigator) return;
  const Ref<CrabBrain> self = this;
  navigator->AssignMovementTask(VPSpatialTarget(chasePoint), true, [self](bool /*wasSuccess*/) {
    if (self) self->OnChaseEnded();
  });
}

void CrabBrain::OnChaseEnded() {
  if (IsSettled()) return;
  // Measured to the chase point, not to the mech. With stopDistance at 3, ending 2 m away opens
  // the claws, 10 m away draws a new point, and 30 m away gives up, since the last test overrides
  // the FindPlayer set before it.
  const float d = Distance(chasePoint, navigator->GetTransform()->GetPosition());
  if (d < stopDistance) {
    SetGrabCollidersActive(true);
    _CrabState = State::TryingToGrab;
    GlobalCoroutineContainer::AddThread(C_ChaseAgainLater(), this);
  } else {
    _CrabState = State::FindPlayer;
  }
  if (d > kGiveUpDistance) _CrabState = State::StopChasing;
}

Routine CrabBrain::C_ChaseAgainLater() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(secsToWaitToChaseAgain, this);
  // If nothing was seized during the wait, the chase starts over, and StartChasing pulls the claws
  // back in.
  if (!IsSettled()) _CrabState = State::FindPlayer;
}

void CrabBrain::GoToPoint(Ref<Transform> point) {
  if (!navigator || !point) return;
  const Ref<CrabBrain> self = this;
  navigator->AssignMovementTask(VPSpatialTarget(point->GetPosition()), true,
                                [self](bool /*wasSuccess*/) {
                                  if (self) self->OnWalkEnded();
                                });
}

void CrabBrain::OnWalkEnded() {
  if (_CrabState != State::GrabbingMech) return;
  thrown = true;
  // The throw goes along the world's x axis, wherever the crab stands.
  AddImpact(Vec3::Right(), kThrowForce);
  _CrabState = State::ThrowingPlayer;
}

// --- The throw ---

void CrabBrain::AddImpact(Vec3 dir, float force) {
  dir = dir.Normalized();
  if (dir.y < 0.0f) dir.y = -dir.y;
  // Pushes add up, so one given during a throw joins whatever is left of it.
  impact += dir * force;
}

void CrabBrain::ThrowStep() {
  // The push fades by a share of itself each frame: at 0.02 s a frame it loses a tenth, 70 to 63
  // to 56.7. A throw of 70 therefore lasts about 1.3 s and carries the mech some 14 m if nothing
  // blocks it.
  if (impact.Length() > kThrowMoveSpeed && mech) mech->Move(impact * Time::Delta());
  if (impact.Length() <= kThrowEndSpeed) {
    thrown = false;
    if (const Ref<Transform> root = MotionRoot()) {
      // Until now the mech has still been a child of the claw's hold point. It returns to its
      // first parent and takes that parent's rotation, dropping any tilt picked up while held.
      root->SetParent(ogParent);
      if (ogParent) root->SetRotation(ogParent->GetRotation());
    }
  }
  impact = Lerp(impact, Vec3::Zero(), Time::Delta() * kThrowDamping);
}

// --- Life ---

void CrabBrain::LifeWasVac() { SubtractingBushLife(); }

void CrabBrain::SubtractingBushLife() {
  // The bushes left on a beaten crab are only bushes: swallowing them finds Vuzi no more.
  if (_CrabState == State::Dead) return;
  // Starts at the number of bush objects and may pass below zero: five objects give 5, 3, 1, -1,
  // so the third one vacuumed beats the crab.
  vacObject -= kLifePerBush;
  if (vacObject > 0) return;
  if (const Ref<BushBrainAI> vuzi = FindInScenes<BushBrainAI>()) {
    vuzi->_bushState = BushBrainAI::BushState::Found;
    vuzi->_whichZone = BushBrainAI::Zone::SculptureGarden;
  }
  _CrabState = State::Dead;
}

// --- A claw ---

void CrabGrabMech::WhenStarted() { crabBrain = FindInScenes<CrabBrain>(Search::IncludeInactive); }

void CrabGrabMech::GrabMech() {
  Log::Info("GrabPlayer");
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech) return;
  mech->locomotion->ForceStop(false);
  if (playerToPoint) {
    // Placed first and parented second, so the mech is at the hold point when it begins to travel
    // with the claw.
    mech->motionRoot->SetPosition(playerToPoint->GetPosition());
    mech->motionRoot->SetParent(playerToPoint);
  }
  // Only marks the seizure; the crab's next StateStep starts the carry.
  if (crabBrain) crabBrain->_CrabState = CrabBrain::State::HoldingMech;
}

}  // namespace vp
