/*
 * Runs a sculpture that chases the mech, is startled by plug hits and dies when its targets are
 * broken. A switch on one shared state value acts each frame, while navigator callbacks, a delayed
 * routine and collision events write that value between frames. A chase ends in an attack, another
 * chase or giving up, depending on how near the sculpture came to its chase point. Hard hits on
 * targets count down the damage left, and the last one sets Dead, which the next update turns into
 * the death event and a disabled brain.
 */
#include "game/enemies/sculptures/brains/sculpture_brain.h"

#include "engine/content/describe.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/plug_collision.h"

namespace vp {
namespace {

// These scale with impact speed: at speed 10 a shard gets an impulse of 0.1 along the hit
// direction and 0.4 away from the viewer, and a spin impulse between 0.2 and 1.0.
constexpr float kShardPush = 0.01f;
constexpr float kShardAwayFromViewer = 0.04f;
constexpr float kShardSpinMin = 0.02f;
constexpr float kShardSpinMax = 0.1f;

}  // namespace

VP_DESCRIBE(SculptHit, Component) { VP_FIELDS(startleEvent); }

VP_DESCRIBE(SculptureBrain, Component) {
  VP_FIELDS(navigator, targets, bodyParts, startleParticle, sculptHit, startleTime, deathEvent,
            attackEvent, _SculpState, secsToWaitToChaseAgain, stopDistance);
  VP_OPERATION_AS("FindPlayer",
                  [](SculptureBrain& brain) { brain.SetState(SculptureBrain::State::FindPlayer); });
  VP_READOUT("state", EnumName(self.GetState()));
}

VP_DESCRIBE(Target, Component) {
  VP_FIELDS(targetIntact, targetIcon, targetShards, brain, _canDestroy, _canDoDamage,
            shatterVelocityMin);
  VP_READOUT("isBroken", self.IsBroken());
}

void SculptHit::WhenCollisionEntered(const Collision& collision) {
  const Ref<SceneObject> hitter = collision.GetSceneObject();
  if (hitter && hitter->FindComponent<PlugCollision>()) startleEvent.Raise();
}

void SculptureBrain::WhenEnabled() {
  for (Ref<SculptHit> hit : sculptHit) {
    if (hit) hit->startleEvent.AddUnique(*this, &SculptureBrain::OnSculptureStartle);
  }
}

void SculptureBrain::WhenDisabled() {
  for (Ref<SculptHit> hit : sculptHit) {
    if (hit) hit->startleEvent.Remove(*this, &SculptureBrain::OnSculptureStartle);
  }
}

// One damaging hit is needed for each entry in the list, and empty entries count too.
void SculptureBrain::WhenStarted() { damageLeft = static_cast<int>(targets.size()); }

void SculptureBrain::EveryFrame() {
  SculptUpdate();
  // A developer's key, which nothing in the game binds.
  if (Input::WasKeyPressed(Key::V)) _SculpState = State::FindPlayer;
}

void SculptureBrain::SculptUpdate() {
  switch (_SculpState) {
    case State::FindPlayer:
      StartChasing();
      // Moves on in the same frame, so one chase request is made instead of a new one every frame.
      _SculpState = State::ChasingMech;
      break;
    case State::NotMoving:
      SetBodyPartWithGravity(true);
      break;
    case State::Startle:
      Startle();
      break;
    case State::Dead:
      Died();
      // Keeps deathEvent from being raised again if the brain is later enabled and updated.
      _SculpState = State::NotMoving;
      break;
    case State::ChasingMech:
    case State::Attacking:
    case State::StopChasing:
      break;
  }
}

void SculptureBrain::StartChasing() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !navigator) return;
  const Vec2 spreadX = Random::InUnitCircle();
  const Vec2 spreadZ = Random::InUnitCircle();
  // The goal is a random point around the mech, fixed for this chase; the same point is handed to
  // the callback to measure against.
  const Vec3 chasePoint =
      mech->GetRootPosition() + Vec3(kChaseSpread * spreadX.x, 0.0f, kChaseSpread * spreadZ.y);
  navigator->AssignMovementTask(
      VPSpatialTarget(chasePoint), true,
      [self = Ref<SculptureBrain>(this), chasePoint](bool) {
        if (self) self->OnChaseEnded(chasePoint);
      },
      false, false);
}

void SculptureBrain::OnChaseEnded(Vec3 chasePoint) {
  const float distance = Distance(chasePoint, navigator->GetRoot()->GetPosition());
  // The outcome rests on distance alone, not on the flag the navigator passes to the callback.
  if (distance < stopDistance) {
    GlobalCoroutineContainer::AddThread(ChaseAfterSeconds(secsToWaitToChaseAgain), this);
    Attack();
    _SculpState = State::Attacking;
  } else {
    _SculpState = State::FindPlayer;
  }
  // Comes last so that it overrides both branches above: a sculpture left too far away stops
  // instead of asking for another chase.
  if (distance > kGiveUpDistance) _SculpState = State::StopChasing;
}

Routine SculptureBrain::ChaseAfterSeconds(float sec) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(sec, this);
  // The state may have changed during the wait. Only the chase and attack states start over, so a
  // sculpture that is startled, dead, not moving or has given up is not pulled back into a chase.
  // One already chasing gets a fresh point.
  if (_SculpState == State::FindPlayer || _SculpState == State::ChasingMech ||
      _SculpState == State::Attacking) {
    _SculpState = State::FindPlayer;
  }
}

void SculptureBrain::OnSculptureStartle() {
  Log::Info("inStartleEvent");
  if (startleParticle) startleParticle->Play();
  // Cancelled before Startle is written, so that Startle stands even if the cancelled task answers
  // through OnChaseEnded at once.
  if (navigator) navigator->CancelTask();
  // The punch that shatters the last target also startles: the sculpture stays dead.
  if (_SculpState != State::Dead) _SculpState = State::Startle;
}

// The time must be exceeded, not just reached: with startleTime 1.0 and frames of 0.25, the fourth
// frame sums to 1.0 and still waits, and the fifth resumes the chase. Another hit meanwhile does
// not restart the count.
void SculptureBrain::Startle() {
  timerStartle += Time::Delta();
  if (timerStartle <= startleTime) return;
  timerStartle = 0.0f;
  if (_SculpState != State::Dead) _SculpState = State::FindPlayer;
  SetBodyPartWithGravity(true);
}

void SculptureBrain::SetBodyPartWithGravity(bool _isActive) {
  for (Ref<RigidBody> part : bodyParts) {
    if (!part) continue;
    // The two settings are always opposite: a part either falls under physics or is held kinematic
    // without gravity.
    part->SetKinematic(!_isActive);
    part->SetUseGravity(_isActive);
  }
}

void SculptureBrain::Died() {
  // Raised first, so listeners run while the navigator and the brain have not yet been disabled
  // here.
  deathEvent.Raise();
  if (navigator) navigator->SetEnabled(false);
  SetEnabled(false);
}

void SculptureBrain::SculptureDamage() {
  // With three targets the count goes 2, 1, 0, and the third call passes this line. The hinges
  // then go, so the parts are no longer held by them.
  if (--damageLeft > 0) return;
  for (Ref<RigidBody> part : bodyParts) {
    if (!part) continue;
    if (const Ref<HingeJoint> hinge = part->GetSceneObject()->FindComponent<HingeJoint>()) {
      Destroy(hinge);
    }
  }
  _SculpState = State::Dead;
}

void Target::WhenCollisionEntered(const Collision& collision) {
  const float speed = collision.relativeVelocity.Length();
  if (speed <= shatterVelocityMin) return;
  // Points from the target's centre towards the contact, and is reused for the shards' push and
  // spin.
  const Vec3 direction =
      (collision.GetContact(0).point - GetTransform()->GetPosition()).Normalized();
  // Must come before Shatter, which sets _isBroken; the other way round, the breaking hit would
  // not count as damage.
  if (!_isBroken && _canDoDamage && brain) brain->SculptureDamage();
  if (_canDestroy) Shatter(speed, direction);
}

void Target::Shatter(float magnitude, Vec3 direction) {
  _isBroken = true;
  const Vec3 viewer = VPCameraAccess::Get().GetPosition(true);
  if (targetIntact) {
    if (const auto renderer = targetIntact->FindComponent<MeshRenderer>())
      renderer->SetEnabled(false);
    if (const auto box = targetIntact->FindComponent<BoxCollider>()) box->SetEnabled(false);
  }
  if (targetIcon) targetIcon->SetEnabled(false);
  for (Ref<RigidBody> shard : targetShards) {
    if (!shard) continue;
    shard->GetSceneObject()->SetActive(true);
    // Each shard has its own direction from the viewer, so the pieces fan out from the camera as
    // well as following the hit.
    const Vec3 away = (shard->GetTransform()->GetPosition() - viewer).Normalized();
    shard->AddForce(direction * magnitude * kShardPush + away * magnitude * kShardAwayFromViewer,
                    ForceKind::Impulse);
    shard->AddTorque(direction * magnitude * Random::Range(kShardSpinMin, kShardSpinMax),
                     ForceKind::Impulse);
  }
}

}  // namespace vp
