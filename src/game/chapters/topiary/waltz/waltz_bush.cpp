/*
 * Switches a hedge bush between an alive and a dead body as its chunks are lost, and brings it
 * back. SetState does the switching; EveryFrame tests the chunks only while the bush dances or
 * attacks, and makes it Dead when none holds it up. An attacking bush also spawns larvae on a
 * random timer. Both resets run C_ResetPosition, which sinks the bush, raises it at its start
 * place, regrows the chunks and ends in Inactive. WhenWoken records the parents and poses that
 * later states and resets restore.
 */
#include "game/chapters/topiary/waltz/waltz_bush.h"

#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/core/components/motion/transform_follow.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/npc/body/transform_target_rocket.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(WaltzBush, Component) {
  VP_FIELDS(rocket, transformFollow, centerOfMasstarget, fireParticleRoot, deathFireRoot, chunks,
            fireSFX, resetSFX, larvaeSpawner, aliveRoot, deathRoot, startTrans,
            larvaeSpawnTimeModifier, _attackingTag);
  VP_OPERATIONS(SetState, EnableFire, DisableFire, SetConsumable, SetRocketTarget, DoReset);
  VP_OPERATION_AS("PreWaltzSetup", [](WaltzBush& self) { self.PreWaltzSetup(); });
  VP_READOUT("bushState", self.GetState());
  VP_READOUT("isOnfire", self.IsOnFire());
}

void WaltzBush::WhenWoken() {
  // Recorded before SetState, which puts deathRoot under startDeathParent and would otherwise use
  // a parent not yet set.
  if (deathRoot) startDeathParent = deathRoot->GetTransform()->GetParent();
  SetState(State::Inactive);
  startParent = GetTransform()->GetParent();
  if (const Ref<RigidBody> body = FindComponent<RigidBody>(); body && centerOfMasstarget) {
    body->SetLocalCenterOfMass(centerOfMasstarget->GetLocalPosition());
  }
  if (aliveRoot)
    aliveRenderers = aliveRoot->FindAllInChildren<MeshRenderer>(Search::IncludeInactive);
  // SetState(Inactive) has just deactivated deathRoot, so its renderers are found only if inactive
  // objects are included.
  if (deathRoot)
    deadRenderers = deathRoot->FindAllInChildren<MeshRenderer>(Search::IncludeInactive);
  if (fireParticleRoot) {
    const Ref<Transform> fire = fireParticleRoot->GetTransform();
    // SetState has by now moved the fire under the bush through DisableFire, so this parent is the
    // bush itself and the pose below is in its frame.
    fireStartParent = fire->GetParent();
    fireStartLocalPos = fire->GetLocalPosition();
    fireStartLocalRot = fire->GetLocalRotation();
  }
}

void WaltzBush::EveryFrame() {
  if (bushState == State::DancingKinematic) DanceTick();
  if (bushState == State::AttackingPlayer) AttackTick();
}

bool WaltzBush::IsRegrowing() const {
  // The first chunk stands for the whole bush; with no chunks the answer is false.
  return !chunks.empty() && chunks.front() && chunks.front()->IsRegrowing();
}

// True when no chunk holds the bush up any more. A chunk does so while it is regrowing, or intact
// and active, unless it is grabbed; one without an object counts as not grabbed. With one chunk
// broken and one held, a third intact chunk keeps the bush alive. An empty list gives true.
bool WaltzBush::ShouldDie() const {
  for (const Ref<HedgeChunk>& chunk : chunks) {
    if (!chunk) continue;
    const bool standing = (chunk->IsIntact() && chunk->GetSceneObject()->IsActiveInHierarchy()) ||
                          chunk->IsRegrowing();
    if (!standing) continue;
    const Ref<VPObject> object = chunk->GetBaseObjSafe();
    if (!object || !object->isGrabbed) return false;
  }
  return true;
}

bool WaltzBush::ShouldDieOrDead() const {
  return ShouldDie() || bushState == State::Dead || !GetSceneObject()->IsActiveInHierarchy();
}

void WaltzBush::DanceTick() {
  if (!ShouldDie()) return;
  if (!chunks.empty() && chunks.front()) chunks.front()->SetSurfaceVisibility(true);
  SetState(State::Dead);
}

void WaltzBush::AttackTick() {
  // Tested before the timer, so that a bush without standing chunks spawns no more larvae.
  if (ShouldDie()) {
    SetState(State::Dead);
    return;
  }
  if (VPTimeInfo::Now() <= nextTimeToAttack) return;
  if (larvaeSpawner) larvaeSpawner->EnableAndSpawnAllowRepeats();
  // The modifier stretches only the upper end. With a rate of 5, a variance of 2 and a modifier of
  // 3, the next wait is 5 to 11, while the first one, set on entering the attack, is 3 to 7.
  ScheduleNextAttack(
      larvaeSpawnRate,
      larvaeSpawnRate + larvaeSpawnVarience * static_cast<float>(larvaeSpawnTimeModifier));
}

void WaltzBush::ScheduleNextAttack(float low, float high) {
  nextTimeToAttack = VPTimeInfo::Now() + Random::Range(low, high);
}

void WaltzBush::SetActiveIfDifferent(const Ref<SceneObject>& object, bool active) {
  if (object && object->IsActiveSelf() != active) object->SetActive(active);
}

void WaltzBush::StopDeathBody() {
  if (!deathRoot) return;
  // Both callers run this while deathRoot is or may be inactive, hence the wider search. Speed
  // left from an earlier death would otherwise carry over into the next.
  if (const Ref<RigidBody> body = deathRoot->FindInChildren<RigidBody>(Search::IncludeInactive)) {
    body->SetVelocity(Vec3::Zero());
    body->SetAngularVelocity(Vec3::Zero());
  }
}

void WaltzBush::SetState(State state) {
  // Set first because DisableFire reads bushState to choose the fire's parent.
  bushState = state;
  if (_attackingTag) _attackingTag->SetActive(state == State::AttackingPlayer);
  if (deathRoot) deathRoot->GetTransform()->SetParent(startDeathParent);
  switch (state) {
    case State::Inactive:
      DisableFire();
      if (rocket) rocket->SetEnabled(false);
      if (transformFollow) transformFollow->SetEnabled(false);
      if (deathRoot) deathRoot->SetActive(false);
      if (aliveRoot) aliveRoot->SetActive(true);
      break;
    case State::DancingKinematic:
      if (rocket) rocket->SetEnabled(false);
      if (transformFollow) transformFollow->SetEnabled(true);
      break;
    case State::AttackingPlayer:
      // The followers stay as they are: a dancing bush dances on while it attacks.
      ScheduleNextAttack(larvaeSpawnRate - larvaeSpawnVarience,
                         larvaeSpawnRate + larvaeSpawnVarience);
      break;
    // Beyond the tag and the dead body's parent, this state changes nothing.
    case State::Regrowing:
      break;
    case State::Dead:
      if (deathRoot) {
        StopDeathBody();
        // The pose is local to startDeathParent, so it is set before the body moves to the bush's
        // own parent, where it no longer hangs below the bush.
        deathRoot->GetTransform()->SetLocalPose(Vec3::Zero(), Quat::Identity());
        deathRoot->SetActive(true);
        deathRoot->GetTransform()->SetParent(GetTransform()->GetParent());
      }
      // Only moves the fire: a burning bush burns on as a dead one, and a fire that is off stays
      // off.
      if (fireParticleRoot && deathFireRoot) {
        fireParticleRoot->GetTransform()->SetParent(deathFireRoot);
        fireParticleRoot->GetTransform()->SetLocalPose(Vec3::Zero(), Quat::Identity());
      }
      if (aliveRoot) aliveRoot->SetActive(false);
      if (transformFollow) transformFollow->SetEnabled(false);
      if (rocket) rocket->SetEnabled(false);
      break;
  }
}

void WaltzBush::EnableFire() {
  // Set even when there are no particles to show, so the flag does not depend on the effect.
  isOnfire = true;
  if (!fireParticleRoot) return;
  const Ref<Transform> fire = fireParticleRoot->GetTransform();
  if (bushState == State::Dead) {
    if (deathFireRoot) fire->SetParent(deathFireRoot);
  } else if (fireStartParent) {
    fire->SetParent(fireStartParent);
    fire->SetLocalPose(fireStartLocalPos, fireStartLocalRot);
  }
  fireParticleRoot->SetActive(true);
  if (fireSFX) fireSFX->PlayEvent(fire);
}

void WaltzBush::DisableFire() {
  isOnfire = false;
  if (!fireParticleRoot) return;
  const Ref<Transform> fire = fireParticleRoot->GetTransform();
  fire->SetParent(bushState == State::Dead && deathFireRoot ? deathFireRoot : GetTransform());
  fireParticleRoot->SetActive(false);
}

void WaltzBush::SetConsumable(bool s) {
  for (const Ref<HedgeChunk>& chunk : chunks) {
    if (!chunk) continue;
    if (const Ref<VPObject> object = chunk->GetBaseObjSafe()) object->isConsumable = s;
  }
}

void WaltzBush::SetRocketTarget(Ref<Transform> t) {
  if (rocket) rocket->_target = t;
}

Ref<Transform> WaltzBush::GetRocketTarget() const { return rocket ? rocket->_target : nullptr; }

// --- Resets ---

RoutineHandle WaltzBush::PreWaltzSetup() {
  // Started without an owner, so that it can run for an inactive bush, which it then activates
  // before starting the reset bound to it.
  return GlobalCoroutineContainer::AddGlobalThread(C_PreWaltzSetup(this));
}

Routine WaltzBush::C_PreWaltzSetup(Ref<WaltzBush> bush) {
  if (!bush) co_return;
  bush->SetActiveIfDifferent(bush->GetSceneObject(), true);
  bush->GetTransform()->SetParent(bush->startParent);
  // Puts the fire out before the bush sinks; SetToInitialState leaves that to the SetState call at
  // the end of the reset.
  bush->DisableFire();
  // Two resets at once would move the same transform against each other, so the older one is
  // stopped.
  bush->resetRoutine.StopIfActive();
  bush->resetRoutine = GlobalCoroutineContainer::AddThread(bush->C_ResetPosition(true), bush);
  co_yield bush->resetRoutine;
}

void WaltzBush::SetToInitialState() {
  SetActiveIfDifferent(GetSceneObject(), true);
  GetTransform()->SetParent(startParent);
  resetRoutine.StopIfActive();
  resetRoutine = GlobalCoroutineContainer::AddThread(C_ResetPosition(false), this);
}

Routine WaltzBush::C_ResetPosition(bool renderHandle) {
  SetActiveIfDifferent(aliveRoot, true);
  SetActiveIfDifferent(deathRoot, false);
  StopDeathBody();
  if (deathRoot) {
    deathRoot->GetTransform()->SetParent(startDeathParent);
    deathRoot->GetTransform()->SetLocalPose(Vec3::Zero(), Quat::Identity());
  }

  const Ref<Transform> self = GetTransform();
  const Vec3 sinkFrom = self->GetPosition();
  co_yield ZoExtensions::zoTween(
      this,
      [self, sinkFrom](float t) {
        if (self) self->SetPosition(Lerp(sinkFrom, sinkFrom - Vec3::Up() * kSinkDepth, t));
      },
      kSinkSeconds);

  if (renderHandle) {
    for (const Ref<MeshRenderer>& renderer : aliveRenderers) {
      if (renderer) renderer->SetEnabled(true);
    }
    for (const Ref<MeshRenderer>& renderer : deadRenderers) {
      if (renderer) renderer->SetEnabled(true);
    }
  }
  // Without startTrans the bush rises again where it stood when the reset began. With a home at
  // height 2 and a depth of 3, say, it is set to -1 and rises to 2.
  const Vec3 home = startTrans ? startTrans->GetPosition() : sinkFrom;
  const Quat homeRotation = startTrans ? startTrans->GetRotation() : self->GetRotation();
  const Vec3 below = home - Vec3::Up() * kSinkDepth;
  self->SetPose(below, homeRotation);
  co_yield ZoExtensions::zoTween(
      this,
      [self, below, home](float t) {
        if (self) self->SetPosition(Lerp(below, home, t));
      },
      kSinkSeconds);

  for (const Ref<HedgeChunk>& chunk : chunks) {
    if (!chunk) continue;
    chunk->GetSceneObject()->SetActive(true);
    if (const Ref<VPObject> object = chunk->GetBaseObjSafe()) object->SetObjectInside(false, false);
    // A chunk that cannot regrow yet is left to a thread of its own, so the reset does not wait
    // for it and can end with that chunk still down.
    if (!TryRegrow(*chunk)) {
      GlobalCoroutineContainer::AddGlobalThread(C_RetryRegrow(this, chunk));
    }
  }
  if (resetSFX && aliveRoot) resetSFX->PlayEvent(aliveRoot->GetTransform());
  // Comes last, so the reset itself leaves the former state in place during both moves.
  SetState(State::Inactive);
}

bool WaltzBush::TryRegrow(HedgeChunk& chunk) { return chunk.Regrow(); }

// The first retry comes without a wait, and after kRegrowRetries failures the chunk is given up
// silently. Both references are tested on each round because either object may be gone after the
// delay.
Routine WaltzBush::C_RetryRegrow(Ref<WaltzBush> bush, Ref<HedgeChunk> chunk) {
  for (int attempt = 0; attempt < kRegrowRetries; ++attempt) {
    if (!bush || !chunk) co_return;
    if (TryRegrow(*chunk)) co_return;
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRegrowRetryDelay, bush);
  }
}

}  // namespace vp
