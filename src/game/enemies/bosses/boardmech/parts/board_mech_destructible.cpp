/*
 * Records the rest pose, renderers and combined bounds of a prop's pieces once, then runs two
 * opposite routines on them. The shatter frees the pieces and drives the reset amount up with the
 * tween. The respawn puts the pieces back at the recorded poses and drives the amount down. Both
 * work through one material group, which also holds the static model's renderers. TryInitialize
 * has to succeed first, because it fills the poses, bounds and swap flag that the routines read.
 */
#include "game/enemies/bosses/boardmech/parts/board_mech_destructible.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/physics/collider_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/globals/vp_global_constants.h"

namespace vp {

namespace {

// Pieces sit on the solid layer while intact and on the debris layer from the shatter until the
// respawn.
constexpr int kDebrisLayer = 9;
constexpr int kSolidLayer = 10;
constexpr float kBurstForce = 40.0f;
constexpr float kBurstRadius = 50.0f;
constexpr float kBurstLift = 10.0f;
constexpr float kMinDissolveSeconds = 2.0f;
constexpr float kMaxDissolveSeconds = 3.0f;
constexpr float kGatherSeconds = 3.0f;

}  // namespace

VP_DESCRIBE(BoardMechDestructible, IBoardMechHitReceiver) {
  VP_FIELDS(particleEmitLocators, sfx_Smash, chunkRbs, optionalStaticDebrisRoot, particleType);
}

bool BoardMechDestructible::TryInitialize() {
  if (!IBoardMechHitReceiver::TryInitialize()) return false;
  startScale = GetTransform()->GetLocalScale();
  // Decided once; the routines later use the static root without a null check on the strength of
  // this flag.
  useStaticSwap = static_cast<bool>(optionalStaticDebrisRoot);
  matGroup = VPMaterialManager::GetNewMaterialGroup(*this, true);
  matGroup->SetShaderFeatures(VPShaderFeatures::Reset, true);
  // Entry i must belong to chunkRbs[i], so poses left from an earlier call would shift the
  // pairing.
  ogChunkTranses.clear();
  for (size_t i = 0; i < chunkRbs.size(); ++i) {
    const Ref<RigidBody>& chunk = chunkRbs[i];
    const Transform& piece = *chunk->GetTransform();
    ogChunkTranses.emplace_back(piece.GetLocalPosition(), piece.GetLocalRotation());
    for (const Ref<Renderer>& renderer :
         piece.FindAllInChildren<Renderer>(Search::IncludeInactive)) {
      matGroup->AddRenderer(renderer);
    }
    const Bounds pieceBounds = ZoExtensions::GetBounds(*chunk);
    // The first piece replaces the default box instead of joining it. Pieces spanning x 10 to 12
    // and 14 to 15 thus give 10 to 15, with nothing else mixed in.
    if (i == 0) {
      bounds = pieceBounds;
    } else {
      bounds.Encapsulate(pieceBounds);
    }
    chunk->SetKinematic(true);
    chunk->GetSceneObject()->SetActive(!useStaticSwap);
    ZoExtensions::SetLayerRecursively(chunk->GetSceneObject(), kSolidLayer);
  }
  if (useStaticSwap) {
    optionalStaticDebrisRoot->SetActive(true);
    for (const Ref<Renderer>& renderer :
         optionalStaticDebrisRoot->FindAllInChildren<Renderer>(Search::IncludeInactive)) {
      matGroup->AddRenderer(renderer);
    }
  }
  return true;
}

// Does nothing while there is no material group, that is before TryInitialize and after
// WhenDestroyed.
void BoardMechDestructible::SetResetAmount(float amount) {
  if (matGroup) matGroup->SetFloat(VPGlobalConstants::localResetAmtPropId, amount);
}

Routine BoardMechDestructible::C_ExecuteShatter() {
  for (const Ref<Transform>& locator : particleEmitLocators) {
    VPParticleManager::PlayParticle(this, particleType, locator->GetPosition());
  }
  if (sfx_Smash) sfx_Smash->PlayEvent(GetTransform()->GetPosition(), VPSpaces::World);
  if (useStaticSwap) optionalStaticDebrisRoot->SetActive(false);
  for (const Ref<RigidBody>& chunk : chunkRbs) {
    ZoExtensions::SetLayerRecursively(chunk->GetSceneObject(), kDebrisLayer);
    // Has to come before the force, since a kinematic body does not respond to forces.
    chunk->SetKinematic(false);
    chunk->GetSceneObject()->SetActive(true);
    chunk->AddExplosionForce(kBurstForce, bounds.center, kBurstRadius, kBurstLift,
                             ForceKind::VelocityChange);
  }
  // The object is switched off only after the dissolve has ended, because this routine waits for
  // the tween.
  co_yield ZoExtensions::zoTween(
      this, [this](float t) { SetResetAmount(t); },
      Random::Range(kMinDissolveSeconds, kMaxDissolveSeconds));
  GetSceneObject()->SetActive(false);
}

Routine BoardMechDestructible::RespawnTweenIn() {
  for (size_t i = 0; i < chunkRbs.size(); ++i) {
    const Ref<RigidBody>& chunk = chunkRbs[i];
    // Physics must let go of the piece before it is placed, or leftover motion could carry it off
    // its pose.
    chunk->SetKinematic(true);
    chunk->SetAngularVelocity(Vec3::Zero());
    chunk->SetVelocity(Vec3::Zero());
    // A piece added to the list after initialization has no recorded pose and stays where it is.
    if (i < ogChunkTranses.size()) {
      chunk->GetTransform()->SetLocalPosition(ogChunkTranses[i].position);
      chunk->GetTransform()->SetLocalRotation(ogChunkTranses[i].rotation);
    }
    chunk->GetSceneObject()->SetActive(!useStaticSwap);
    ZoExtensions::SetLayerRecursively(chunk->GetSceneObject(), kSolidLayer);
  }
  if (useStaticSwap) optionalStaticDebrisRoot->SetActive(true);
  // Mirrors the shatter: t = 0.25 gives an amount of 0.75.
  co_yield ZoExtensions::zoTween(
      this, [this](float t) { SetResetAmount(1.0f - t); }, kGatherSeconds);
}

void BoardMechDestructible::WhenDestroyed() {
  // Clearing the pointer turns a late SetResetAmount call into a no-op once the group is back in
  // the pool.
  if (matGroup) matGroup->ReturnToPool();
  matGroup = nullptr;
  IBoardMechHitReceiver::WhenDestroyed();
}

}  // namespace vp
