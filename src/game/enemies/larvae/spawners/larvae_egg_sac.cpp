/*
 * Counts hard knocks on an egg and, once they run out or the mech touches it, replaces the egg
 * with a ring of larvae. Both ways of breaking end in CrackOpen, which turns the colliders off,
 * releases the larvae, leaves particles and a sound behind and destroys the object last. isOpen is
 * the latch they share: once it is set, neither further collisions nor a repeated CrackOpen do
 * anything.
 */
#include "game/enemies/larvae/spawners/larvae_egg_sac.h"

#include "engine/behaviour/behavior_tree_asset.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {

VP_DESCRIBE(LarvaeEggSac, VPObjectBehavior) {
  VP_FIELDS(larvaeTemplate, defaultBehavior, ambushBehavior, sfx_crack, sfx_destroyed, crackMeshes,
            destroyParticleType, numHitsBeforeBreak, damagingHitForce, numLarvaeToSpawn,
            ambushDistanceThreshold);
  VP_OPERATIONS(CrackOpen);
}

namespace {

constexpr float kRingRadius = 0.8f;         // metres around the egg
constexpr float kRingHeightJitter = 0.25f;  // metres up or down

}  // namespace

void LarvaeEggSac::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  hitsRemaining = numHitsBeforeBreak;
  eggMeshFilter = FindInChildren<MeshRenderer>(Search::IncludeInactive);
  eggColliders = FindAllInChildren<Collider>(Search::IncludeInactive);
}

bool LarvaeEggSac::IsMechCollider(const Collider& collider) const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech && std::ranges::count(mech->mechColliders, Ref<Collider>(&collider)) > 0;
}

void LarvaeEggSac::OnCollisionEntered(const Collision& collision) {
  VPObjectBehavior::OnCollisionEntered(collision);
  // The cooldown runs from the last knock that counted and holds back the mech's touch too; a
  // knock too weak to count does not start it. The first one passes because the timestamp begins
  // at minus infinity.
  if (isOpen || Time::Now() - lastHitTimestamp < k_HitCooldown) return;
  if (collision.collider && IsMechCollider(*collision.collider)) return CrackOpen();
  if (collision.relativeVelocity.Length() <= damagingHitForce) return;
  lastHitTimestamp = Time::Now();
  --hitsRemaining;
  if (hitsRemaining > 0) {
    // With 3 hits to break, the first leaves 2 and shows mesh 1, the second leaves 1 and shows
    // mesh 2, and the third opens the egg. An index past the list leaves the mesh as it is.
    const int index = numHitsBeforeBreak - hitsRemaining;
    if (eggMeshFilter && index >= 0 && index < static_cast<int>(crackMeshes.size())) {
      eggMeshFilter->SetMesh(crackMeshes[index]);
    }
    if (sfx_crack) sfx_crack->PlayEvent(GetTransform());
    return;
  }
  CrackOpen();
}

void LarvaeEggSac::CrackOpen() {
  if (isOpen) return;
  isOpen = true;
  for (const Ref<Collider>& collider : eggColliders) {
    if (collider) collider->SetEnabled(false);
  }
  ReleaseLarvae();
  const Ref<Transform> egg = GetTransform();
  VPParticleManager::PlayParticle(this, destroyParticleType, egg->GetPosition(), egg->GetRotation(),
                                  VPSpaces::World);
  if (sfx_destroyed) {
    // Moved to the egg's parent before the egg is destroyed, since a child would go with it and
    // cut the sound.
    sfx_destroyed->GetTransform()->SetParent(egg->GetParent(), Keep::WorldPose);
    sfx_destroyed->PlayOnSelf();
  }
  Destroy(GetSceneObject());
}

void LarvaeEggSac::ReleaseLarvae() {
  if (!larvaeTemplate) {
    // The egg still breaks, only empty.
    Log::Error("{} has no larva to release", GetName());
    return;
  }
  const Vec3 egg = GetTransform()->GetPosition();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const float mechDistance =
      mech ? Distance(egg, mech->motionRoot->GetPosition()) : Math::kInfinity;
  // Without a mech the distance is infinite, so the larvae get the default behaviour.
  const bool ambush = mechDistance < ambushDistanceThreshold;
  for (int i = 0; i < numLarvaeToSpawn; ++i) {
    // Even steps round the circle: 5 larvae stand 72 degrees apart. With a count of 0 the loop is
    // not entered, so nothing is divided by it.
    const float angle =
        2.0f * Math::kPi * static_cast<float>(i) / static_cast<float>(numLarvaeToSpawn);
    const Vec3 position = egg + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * kRingRadius +
                          Vec3::Up() * Random::Range(-kRingHeightJitter, kRingHeightJitter);
    const Ref<SceneObject> larva = VPSceneManager::Instantiate(
        *GetSceneObject(), larvaeTemplate, position, Quat::Identity(), VPSpaces::World);
    const Ref<EnemyLarvaeBrain> brain = larva ? larva->FindComponent<EnemyLarvaeBrain>() : nullptr;
    if (!brain) continue;
    brain->Aggro();
    brain->RunBehavior(ambush ? ambushBehavior : defaultBehavior);
  }
}

}  // namespace vp
