/*
 * Runs a bomb that rises from the floor, stays up for a limited time and sinks again, or goes off
 * when eaten and stuns the contestants among its eaters. Activate starts the lifecycle routine
 * together with the fuse sound and particles. Sinking and eating both finish in Deactivate, which
 * destroys the object, so a bomb serves only once.
 */
#include "game/enemies/larvae/arena/rounds/larvae_arena_frenzy_bomb.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/larvae/arena/contest_larvae_brain.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/particle_types.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaFrenzyBomb, VPObjectBehavior) {
  VP_FIELDS(availabilityLifespan, startBelowFloorDist, emergeDuration, meshesRoot, sfx_fuseLoop,
            sfx_explode, fuseParticles);
  VP_OPERATIONS(Deactivate);
}

void LarvaeArenaFrenzyBomb::Activate(Vec3 spawnPos) {
  GetBaseObjSafe()->DoReset(false);
  lifecycleCoroutine = GlobalCoroutineContainer::AddThread(C_Lifecycle(spawnPos), this);
  if (sfx_fuseLoop) fuseLoopEmitter = sfx_fuseLoop->PlayEvent(GetTransform());
  if (fuseParticles) fuseParticles->Play();
}

Routine LarvaeArenaFrenzyBomb::C_Move(Vec3 from, Vec3 to, bool rising) {
  const Ref<Transform> self = GetBaseObjSafe()->GetTransform();
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    const float t = emergeDuration > 0.0f ? Math::Clamp01(elapsed / emergeDuration) : 1.0f;
    // The rise starts fast and slows, reaching half the height after a quarter of emergeDuration;
    // the sinking starts slowly, with 1/16 of the way covered by then.
    self->SetPosition(Lerp(from, to, rising ? std::sqrt(t) : t * t));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
}

Routine LarvaeArenaFrenzyBomb::C_Lifecycle(Vec3 spawnPos) {
  VPObject& object = *GetBaseObjSafe();
  object.isGlitchable = false;
  const Vec3 below = spawnPos + Vec3::Down() * startBelowFloorDist;
  object.GetTransform()->SetPose(below, Quat::AngleAxis(Random::Range(0.0f, 360.0f), Vec3::Up()));
  co_yield C_Move(below, spawnPos, true);
  object.isGlitchable = true;
  for (float available = 0.0f; available < availabilityLifespan; available += Time::Delta()) {
    // An enemy already in the bomb ends the routine here, so the bomb does not sink while it is
    // being eaten; OnEatenByLarvae then takes over the ending.
    if (!object.GetInfestedEnemies().empty()) co_return;
    co_yield Wait::NextFrame();
  }
  object.isGlitchable = false;
  co_yield C_Move(spawnPos, below, false);
  Deactivate();
}

void LarvaeArenaFrenzyBomb::OnEatenByLarvae(const std::vector<Ref<LarvaeBody>>& eaters) {
  VPObject& object = *GetBaseObjSafe();
  for (const Ref<Collider>& collider : object.GetColliders()) {
    if (collider) collider->SetEnabled(false);
  }
  // The routine may have ended by itself. If it still runs, it must stop here, or it could sink
  // the exploded bomb and call Deactivate as well.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(lifecycleCoroutine)) lifecycleCoroutine.Stop();
  VPParticleManager::PlayParticle(this, ParticleTypes::TurretDeath, GetTransform()->GetPosition());
  if (sfx_explode) sfx_explode->PlayEvent(GetTransform());
  if (meshesRoot) meshesRoot->GetSceneObject()->SetActive(false);
  object.isGlitchable = false;
  for (const Ref<LarvaeBody>& eater : eaters) {
    if (!eater) continue;
    if (const Ref<ContestLarvaeBrain> contestant = eater->FindComponent<ContestLarvaeBrain>()) {
      contestant->ExecuteStunBomb();
    }
  }
  // The object stays for k_explodedLinger with its meshes hidden. It may be gone before the delay
  // ends, so the callback tests its reference first.
  const Ref<LarvaeArenaFrenzyBomb> self = this;
  ZoExtensions::delayedFunction(
      this,
      [self] {
        if (self) self->Deactivate();
      },
      k_explodedLinger);
}

void LarvaeArenaFrenzyBomb::Deactivate() {
  if (fuseParticles) fuseParticles->Stop();
  // The emitter may play another sound by now.
  if (fuseLoopEmitter && fuseLoopEmitter->lastPlayedEvent == sfx_fuseLoop) fuseLoopEmitter->Stop();
  fuseLoopEmitter = nullptr;
  const Ref<SceneObject> whole = GetBaseObjSafe()->GetSceneObject();
  whole->SetActive(false);
  Destroy(whole);
}

}  // namespace vp
