// How the topiary snail opens its heart, is hurt there, grows its shell back, dies and is reset.

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/enemies/framework/vp_enemy_manager.h"
#include "game/enemies/robots/snail/enemy_topiary_snail_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/body/transform_target_rocket.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/plug_gun/plug_gun.h"

namespace vp {

namespace {

using State = EnemyTopiarySnailBrain::SnailState;

// TestVulnerability compares with `<=`, so seven intact chunks keep the heart shut and six open
// it.
constexpr int kMaxIntactChunksWhenOpen = 6;
constexpr float kHeartPunchDamage = 2.0f;
constexpr float kHitFlickerTime = 0.5f;  // seconds
constexpr int kHitFlickerCount = 5;
constexpr float kRollOverDegrees = 90.0f;
constexpr float kFollowAfterDeath = 2.0f;  // seconds

// Dereferences the globals, the audio manager and the pool unchecked, so they must exist before
// the snail makes a sound.
VPEnemySoundEventPool& Sounds() { return *VPGlobals::I->audioManager->enemySoundPool; }

}  // namespace

void EnemyTopiarySnailBrain::TestVulnerability() {
  // Null, broken and deactivated chunks all count as lost shell, so switching a chunk's object off
  // helps to open the heart just as breaking it does.
  const auto intact = std::ranges::count_if(chunks, [](Ref<HedgeChunk> chunk) {
    return chunk && chunk->IsIntact() && chunk->GetSceneObject()->IsActiveInHierarchy();
  });
  if (intact <= kMaxIntactChunksWhenOpen) SetState(State::Vulnurable);
}

void EnemyTopiarySnailBrain::SetVulnurable(bool open) {
  // A request made while the handle is still held is dropped, not queued.
  if (vulnurableRoutine) return;
  vulnurableRoutine = GlobalCoroutineContainer::AddThread(C_SetVulnurable(open), this);
}

void EnemyTopiarySnailBrain::SetVulnurableVisuals(bool open) {
  animator->SetBool(vulnurableAnimationBool, open);
}

Routine EnemyTopiarySnailBrain::C_Vulnurable() {
  SetVulnurable(true);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(timeVulnurable, this);
  SetVulnurable(false);
}

Routine EnemyTopiarySnailBrain::C_SetVulnurable(bool open) {
  SetVulnurableVisuals(open);
  if (open) {
    if (vulnBarkInstance) vulnBarkInstance->TryInterrupt(/*force=*/true);
  } else {
    // The body is stopped and held kinematic while the shell comes back, and the movement target
    // is moved to its present pose so that locomotion has no old goal to chase when it is enabled
    // below.
    rb->SetVelocity(Vec3::Zero());
    rb->SetKinematic(true);
    movementTarget->SetPose(rb->GetPosition(), rb->GetRotation());
    for (Ref<HedgeChunk> chunk : chunks) {
      if (!chunk) continue;
      // Order matters: the chunk is made active, then reset, and only then set up for the snail,
      // so that the resets can't undo the setup.
      chunk->GetSceneObject()->SetActive(true);
      // A chunk that the shop-vac swallowed grows back out of the mech, not as a copy of itself.
      const Ref<VPObject> object = chunk->GetBaseObjSafe();
      if (object && (object->isInside || object->inVacOrVacHose)) object->DoReset();
      chunk->OnDoReset();
      chunk->SetUpForSnail();
    }
    Sounds().TryPlaySfx(EnemySoundType::TopiarySnailRegrow, rb->GetPosition(), VPSpaces::World);
    rb->SetKinematic(false);
    locomotion->SetEnabled(true);
    // Closing is also the way back into the fight: both the timeout in C_Vulnurable and the end of
    // C_Hit reach Aggroed through here.
    SetState(State::Aggroed);
  }
  // The handle is kept until the next frame, which makes SetVulnurable ignore further calls until
  // then.
  co_yield Wait::NextFrame();
  vulnurableRoutine = {};
}

void EnemyTopiarySnailBrain::TakeDamage(float damage, Ref<Transform> /*perpetrator*/) {
  // A surviving hit requests the Hit state, and damage counts only in Vulnurable, so punches
  // landing during the flicker do nothing. With 6 health and 2 per punch, the health goes 4, 2, 0
  // and the third punch kills.
  if (currentState != State::Vulnurable) return;
  currentHealth -= damage;
  if (currentHealth <= 0.0f) {
    Die();
    return;
  }
  if (playerHitsSnailBarkInstance) playerHitsSnailBarkInstance->TryInterrupt();
  Sounds().TryPlaySfx(EnemySoundType::TopiarySnailDamage, rb->GetPosition(), VPSpaces::World);
  SetState(State::Hit);
}

Routine EnemyTopiarySnailBrain::C_Hit() {
  SetIgnoreCollisionWithPlayer(true);
  // Collisions with the mech stay off until the flicker has finished; closing the shell comes last
  // because it regrows the chunks and changes the state.
  co_yield QuarnTools::FlickerRenderers(hitRenderers, hitMaterialGroup, kHitFlickerTime,
                                        kHitFlickerCount, this);
  shouldSpawnLarvae = true;
  SetIgnoreCollisionWithPlayer(false);
  SetVulnurable(false);
}

void EnemyTopiarySnailBrain::SetIgnoreCollisionWithPlayer(bool ignore) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  for (Ref<Collider> own : colliders) {
    if (!own) continue;
    // Ignoring works on pairs, so each own collider is matched with each of the mech's. Passing
    // false walks the same pairs to undo it.
    for (Ref<Collider> other : mech->mechColliders) {
      if (other) Physics::IgnoreCollision(*own, *other, ignore);
    }
  }
}

void EnemyTopiarySnailBrain::Die() {
  SetState(State::Dead);
  OnDeath.Raise();
}

void EnemyTopiarySnailBrain::EnterDead() {
  // Stopped first, so that a routine of the previous state can't carry on after death.
  stateRoutine.StopIfActive();
  heartCollider->GetSceneObject()->SetActive(false);
  rb->SetUseGravity(true);
  StopAllPFX();
  StopAimAndChargeAudio();
  const Vec3 body = rb->GetPosition();
  Sounds().TryPlaySfx(EnemySoundType::TopiarySnailDeath, body, VPSpaces::World);
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->StopCombatMusic(GetSceneObject(), VPEnemyManager::kCombatMusicFadeOut, false);
  }
  forceField->SetActive(false);
  VPParticleManager::PlayParticle(this, ParticleTypes::DroneDeath, body);
  // The roll is multiplied on the left because the forward axis is given in world space; this tips
  // the body onto its side around its own length.
  movementTarget->SetPose(
      body, Quat::AngleAxis(kRollOverDegrees, GetTransform()->GetForward()) * rb->GetRotation());
  if (deathPfx) deathPfx->Play();
  if (deathSfx) deathSfx->PlayEvent(body, VPSpaces::World);
}

void EnemyTopiarySnailBrain::TickDead() {
  // Locomotion keeps running for the first two seconds so that the body can follow the rolled-over
  // target. After that it is switched off and the non-kinematic body is left to the gravity turned
  // on in EnterDead.
  if (timeDead < kFollowAfterDeath) {
    timeDead += Time::Delta();
    return;
  }
  if (locomotion->IsEnabled()) locomotion->SetEnabled(false);
  rb->SetKinematic(false);
}

void EnemyTopiarySnailBrain::DoReset() {
  currentHealth = totalHealth;
  SetState(State::Idle);
  SetVulnurable(false);
}

VP_DESCRIBE(EnemyTopiarySnailWeakspot, Component) { VP_FIELDS(brain); }

void EnemyTopiarySnailWeakspot::WhenCollisionEntered(const Collision& collision) {
  if (!brain || brain->GetState() != EnemyTopiarySnailBrain::SnailState::Vulnurable) return;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Ref<PlugGun> gun = mech->ColliderToTool<PlugGun>(collision.collider);
  // Touching the heart is not enough: the collider must belong to a plug gun that is firing at the
  // moment of contact.
  if (gun && gun->IsFiring()) brain->TakeDamage(kHeartPunchDamage, mech->eyeCenter);
}

}  // namespace vp
