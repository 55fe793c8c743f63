/*
 * Runs the snail as a state machine. SetState leaves the old state and enters the new one,
 * EveryFrame ticks the current one, and the timed states run in a single coroutine kept in
 * stateRoutine. Most actions end in Aggroed, where DecideAggroed picks the next by distance,
 * chance and the flags that earlier actions left behind. Moves and turns are mostly asked for
 * through movementTarget rather than made on the body. WhenWoken has to run first, since it
 * records the start pose and the colliders that resets rely on.
 */
#include "game/enemies/robots/snail/enemy_topiary_snail_brain.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/core/math/random_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/enemies/framework/vp_enemy_manager.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/enemies/lasers/enemy_weapons.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/transform_target_rocket.h"
#include "game/render/materials/material_group.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(EnemyTopiarySnailBrain, VPEnemy) {
  VP_FIELDS(rb, locomotion, movementTarget, moveTargets, chunks, heartCollider, animator,
            forceField, larvaeSpawner, larvaeSpawnPos, eyeCannons, aimLines, aimPFX, chargePFX,
            xRotateRoots, chargeLoop, chargeCollider, hitRenderers, deathPfx, deathSfx,
            playerHitsSnailBark, vulnBark, OnAggro, OnDeath, OnBullrushPlayer, maxCombatRange,
            minAttackRange, aimTime, aimMaxSpeed, aimMask, chargeTime, fireCooldown,
            timeBetweenShots, numAttacks, timeVulnurable, flickerColor);
  VP_OPERATIONS(SetIdle, SetInactive, EnableAggro, Die, DoReset, EyePunched, BullrushKnockback,
                KnockPlayerAway, CleanUpMaterialGroup);
  VP_READOUT("State", self.GetState());
  VP_READOUT("Health", self.GetRemainingHealth());
}

namespace {

using State = EnemyTopiarySnailBrain::SnailState;

constexpr float kRamChance = 0.75f;
constexpr float kLarvaeChance = 0.15f;
// Each attempt takes one frame, and only an empty entry in moveTargets calls for another.
constexpr int kMoveTargetAttempts = 25;
constexpr float kMoveTurnRate = 70.0f;  // degrees per second
constexpr float kMoveFacingDot = 0.8f;
// At 70 degrees per second the target turns by about 70 degrees at most before the snail sets off,
// facing its goal or not.
constexpr float kMaxMoveTurnTime = 1.0f;   // seconds
constexpr float kArrivedDistance = 0.15f;  // metres

}  // namespace

// Looked up again for each decision and aim, since the player may have changed between the mech
// and the headset. The player globals must exist by then.
Ref<Transform> EnemyTopiarySnailBrain::FindAttackTarget() const {
  const VPPlayerGlobals& globals = *VPPlayerGlobals::I;
  if (globals.IsInHeadset()) return globals.pilotableHeadset->GetTransform();
  return globals.mech->eyeHitDetector->GetTransform();
}

VPTransform EnemyTopiarySnailBrain::GetBodyTrans() const { return VPTransform(*GetTransform()); }

void EnemyTopiarySnailBrain::WhenWoken() {
  currentHealth = totalHealth;
  SetState(State::Inactive);
  RegisterCollider(heartCollider);
  // Taken from a pool; CleanUpMaterialGroup has to give it back.
  hitMaterialGroup = QuarnTools::GetNewFlickerMatGroup("TopariySnailDamage", flickerColor);
  // Inactive colliders are included because parts are switched on and off during the fight.
  // SnailResetTrigger recognises the snail by this list.
  colliders = FindAllInChildren<Collider>(Search::IncludeInactive);
  startRootPosition = rb->GetPosition();
  movementTarget->SetPosition(startRootPosition);
  movementTargetPos = startRootPosition;
  movementTargetRot = rb->GetRotation();
  // The pose that ResetToStartPosition restores and that GetRespawnTrans reports.
  startTransform = VPTransform(rb->GetPosition(), rb->GetRotation());
  if (playerHitsSnailBark) {
    playerHitsSnailBarkInstance = std::make_shared<VPBarkContainerInstance>(playerHitsSnailBark);
  }
  if (vulnBark) vulnBarkInstance = std::make_shared<VPBarkContainerInstance>(vulnBark);
}

void EnemyTopiarySnailBrain::WhenDestroyed() {
  VPEnemy::WhenDestroyed();
  CleanUpMaterialGroup();
  // Stopping the sounds goes through the globals' audio manager, which may already be gone when
  // the game shuts down.
  if (VPGlobals::I && VPGlobals::I->audioManager) StopAimAndChargeAudio();
}

void EnemyTopiarySnailBrain::CleanUpMaterialGroup() {
  // The member is emptied first, so a second call, by hand or from WhenDestroyed, returns nothing
  // twice.
  if (hitMaterialGroup) std::exchange(hitMaterialGroup, nullptr)->ReturnToPool();
}

// Changes no state itself: TickIdle sees canAggro and goes to Aggroed once the target is in range.
// An Inactive snail stays as it is, since EveryFrame skips it.
void EnemyTopiarySnailBrain::EnableAggro() {
  canAggro = true;
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->StartCombatMusic(GetSceneObject(), VPMusicManager::CombatMusicIntensity::High,
                            VPEnemyManager::kCombatMusicFadeIn);
  }
  forceField->SetActive(true);
  OnAggro.Raise();
}

// Entering the current state again does nothing, so its routine is not restarted, and Dead cannot
// be left this way. LeaveState comes first because it may set the body moving again, which
// EnterState must be able to undo. While both run, currentState still holds the old state; a
// SetState made inside EnterState would be overwritten by the last line.
void EnemyTopiarySnailBrain::SetState(SnailState s) {
  if (s == currentState || currentState == State::Dead) return;
  LeaveState(currentState);
  EnterState(s);
  currentState = s;
}

// The two switches go together: either physics moves the body and the locomotion steers it, or the
// body is kinematic and the locomotion is off.
void EnemyTopiarySnailBrain::SetBodyDriven(bool driven) {
  rb->SetKinematic(!driven);
  locomotion->SetEnabled(driven);
}

void EnemyTopiarySnailBrain::LeaveState(SnailState s) {
  switch (s) {
    // The aim particles are left running, so they go on through the charge; leaving ChargingLaser
    // stops them with the charge's own.
    case State::AimingLaser:
      EnableLineRenderers(false);
      StopAimLoops();
      break;
    case State::ChargingLaser:
      EnableLineRenderers(false);
      StopAllPFX();
      break;
    case State::BullrushAttack:
      chargeCollider->SetActive(false);
      break;
    case State::Vulnurable:
      // Keeps C_Vulnurable from running on under the next state when the heart closes early, for
      // example on a hit.
      stateRoutine.StopIfActive();
      stateRoutine = {};
      SetBodyDriven(true);
      break;
    case State::Idle:
      SetBodyDriven(true);
      break;
    default:
      break;
  }
}

void EnemyTopiarySnailBrain::EnterState(SnailState s) {
  switch (s) {
    case State::Inactive:
    // Both resting states end the fight completely: body frozen, routine, sounds and particles
    // stopped, combat music faded and force field off.
    case State::Idle:
      rb->SetKinematic(true);
      rb->SetUseGravity(false);
      locomotion->SetEnabled(false);
      stateRoutine.StopIfActive();
      StopAimAndChargeAudio();
      StopAllPFX();
      if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
        music->StopCombatMusic(GetSceneObject(), VPEnemyManager::kCombatMusicFadeOut, false);
      }
      forceField->SetActive(false);
      break;
    case State::Aggroed:
      // Eyes that were knocked out in the last volley can fire in the next.
      eyeCanAttack.fill(true);
      break;
    case State::MovingToPosition:
      SetBodyDriven(true);
      stateRoutine.StopIfActive();
      stateRoutine = {};
      // Allows a ram again at the next close decision; only C_Bullrush sets this flag.
      bullrushedLastAction = false;
      stateRoutine = GlobalCoroutineContainer::AddThread(C_MoveToPosition(), this);
      break;
    case State::AimingLaser:
      bullrushedLastAction = false;
      SetRandomTargetOffsets();
      PlayAimPFX();
      PlayAimLoops();
      EnableLineRenderers(true);
      break;
    case State::ChargingLaser:
    case State::ShootingLaser:
    case State::SpawningLarvae:
    case State::Regenerating:
      break;
    case State::BullrushAttack:
      stateRoutine.StopIfActive();
      stateRoutine = GlobalCoroutineContainer::AddThread(C_Bullrush(), this);
      break;
    case State::Vulnurable:
      stateRoutine.StopIfActive();
      locomotion->SetEnabled(false);
      rb->SetKinematic(true);
      // The body is frozen here, so the target is laid on it; otherwise the snail would lurch
      // towards an old target once it is driven again.
      movementTarget->SetPose(rb->GetPosition(), rb->GetRotation());
      StopAllPFX();
      StopAimAndChargeAudio();
      VPGlobals::I->audioManager->enemySoundPool->TryPlaySfx(EnemySoundType::TopiarySnailVulnurable,
                                                             rb->GetPosition(), VPSpaces::World);
      stateRoutine = GlobalCoroutineContainer::AddThread(C_Vulnurable(), this);
      break;
    case State::Hit:
      stateRoutine.StopIfActive();
      stateRoutine = GlobalCoroutineContainer::AddThread(C_Hit(), this);
      break;
    case State::Dead:
      EnterDead();
      break;
  }
}

void EnemyTopiarySnailBrain::EveryFrame() {
  if (currentState == State::Inactive) return;
  if (currentState != State::Vulnurable && currentState != State::Hit &&
      currentState != State::Dead) {
    // Comes before the tick and may change the state, which is why the switch below reads
    // currentState afresh. It is skipped where the heart is already open, hit or dead.
    TestVulnerability();
  }
  // States without a case here are carried on by their routines.
  switch (currentState) {
    case State::Idle:
      TickIdle();
      break;
    case State::Aggroed:
      DecideAggroed();
      break;
    case State::AimingLaser:
      TickAim();
      break;
    case State::SpawningLarvae:
      ReleaseLarvae();
      break;
    case State::Dead:
      TickDead();
      break;
    default:
      break;
  }
}

void EnemyTopiarySnailBrain::TickIdle() {
  // Kept as it is: the index restarts each frame, so the same fifteen positions are tested.
  chunkCheckIdx = 0;
  for (int i = 0; i < checksPerFrame && !chunks.empty(); ++i) {
    chunkCheckIdx = (chunkCheckIdx + 1) % static_cast<int>(chunks.size());
    const Ref<HedgeChunk> chunk = chunks[chunkCheckIdx];
    if (chunk && !chunk->IsIntact()) EnableAggro();
  }
  // Going idle does not clear canAggro, so a snail that lost its target beyond maxCombatRange
  // fights again as soon as the target comes back within it.
  if (!canAggro) return;
  currentAttackTarget = FindAttackTarget();
  if (Distance(rb->GetPosition(), currentAttackTarget->GetPosition()) < maxCombatRange) {
    SetState(State::Aggroed);
  }
}

// With the default ranges and forceMove clear, a target at 3 m brings a ram at a chance of 0.75,
// or else a move; right after a ram it is always a move. At 10 m it is larvae at a chance of 0.15,
// or else the laser. From 20 m on the snail goes idle. A set forceMove picks the first case at any
// distance, and it starts out set.
void EnemyTopiarySnailBrain::DecideAggroed() {
  currentAttackTarget = FindAttackTarget();
  const float d = Distance(rb->GetPosition(), currentAttackTarget->GetPosition());
  if (d < minAttackRange || forceMove) {
    const bool ram = !bullrushedLastAction && QuarnTools::RandBool(kRamChance);
    SetState(ram ? State::BullrushAttack : State::MovingToPosition);
  } else if (d < maxCombatRange) {
    if (shouldSpawnLarvae || QuarnTools::RandBool(kLarvaeChance)) {
      SetState(State::SpawningLarvae);
    } else if (d < bullrushTriggerDist) {
      SetState(State::BullrushAttack);
    } else {
      SetState(State::AimingLaser);
    }
  } else {
    SetState(State::Idle);
  }
}

// Lifts or lowers the point to the body's height, so that turns made from the result stay level.
// From a body at (0, 1, 0), the point (3, 5, 4) gives (0.6, 0, 0.8).
Vec3 EnemyTopiarySnailBrain::LevelDirectionTo(Vec3 point) const {
  const Vec3 body = rb->GetPosition();
  return (point.WithY(body.y) - body).Normalized();
}

Routine EnemyTopiarySnailBrain::C_MoveToPosition() {
  // The snail's own place is the fallback: with no usable set point the goal is where it already
  // stands.
  movementTargetPos = rb->GetPosition();
  for (int attempt = 0; attempt < kMoveTargetAttempts; ++attempt) {
    if (moveTargets.empty()) break;
    // Two draws, of which the second counts.
    Random::Index(moveTargets.size());
    const Ref<Transform> pick = moveTargets[Random::Index(moveTargets.size())];
    co_yield Wait::NextFrame();
    if (pick) {
      movementTargetPos = pick->GetPosition();
      break;
    }
  }

  for (float turned = 0.0f; turned < kMaxMoveTurnTime; turned += Time::Delta()) {
    const Vec3 direction = LevelDirectionTo(movementTargetPos);
    // Within about 37 degrees is near enough to set off.
    if (Dot(GetTransform()->GetForward(), direction) > kMoveFacingDot) break;
    movementTarget->SetRotation(RotateTowards(movementTarget->GetRotation(),
                                              Quat::LookRotation(direction),
                                              kMoveTurnRate * Time::Delta()));
    co_yield Wait::NextFrame();
  }

  // The volume of the ram is on during plain moves too, so the snail can also strike the mech on
  // its way.
  chargeCollider->SetActive(true);
  while (true) {
    // The target slides at chargeSpeed, 11 m in 2 s, and the body follows it. Arrival is judged by
    // the target, not by the body.
    movementTarget->SetPosition(
        MoveTowards(movementTarget->GetPosition(), movementTargetPos, chargeSpeed * Time::Delta()));
    co_yield Wait::NextFrame();
    if (Distance(movementTarget->GetPosition(), movementTargetPos) < kArrivedDistance) break;
  }
  chargeCollider->SetActive(false);
  // Cleared only on arrival, so a move that was interrupted is asked for again.
  forceMove = false;
  SetState(State::Aggroed);
  stateRoutine = {};
}

void EnemyTopiarySnailBrain::ReleaseLarvae() {
  if (larvaeSpawner) {
    // The group spawns around its own transform, so it is brought to the snail first. Repeats are
    // allowed because the same group serves each release.
    larvaeSpawner->GetTransform()->SetPosition(larvaeSpawnPos->GetPosition());
    larvaeSpawner->EnableAndSpawnAllowRepeats();
  }
  shouldSpawnLarvae = false;
  SetState(State::Aggroed);
}

void EnemyTopiarySnailBrain::ResetToStartPosition() {
  // Kinematic first, so that physics does not act on the body while it is put back. Body,
  // transform and target all get the start pose; a target left behind would draw the snail away
  // again. A dead snail is moved too, but SetState keeps it Dead.
  rb->SetKinematic(true);
  rb->SetPosition(startTransform.position);
  rb->SetRotation(startTransform.rotation);
  GetTransform()->SetPose(startTransform.position, startTransform.rotation);
  movementTarget->SetPose(startTransform.position, startTransform.rotation);
  movementTargetPos = startTransform.position;
  movementTargetRot = startTransform.rotation;
  SetState(State::Idle);
}

VP_DESCRIBE(SnailResetTrigger, Component) { VP_FIELDS(brain); }

void SnailResetTrigger::WhenTriggerEntered(Collider& other) {
  if (!brain) return;
  // Compares by identity with the snail's own colliders, so the mech, gloves or other enemies
  // passing through do nothing.
  if (std::ranges::count(brain->GetColliders(), &other) > 0) brain->ResetToStartPosition();
}

}  // namespace vp
