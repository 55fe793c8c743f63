/*
 * Switches groups of rocks on and off and breaks a rock into its children when a laser blows it
 * up. A pool sets up its rocks on waking, listens for their explosions to place the sound, and
 * then hides them until EnableAsteroids is called. An exploding rock hands its children to the
 * same pool, so later switching covers them too. The bark is shared by all pools and the flicker
 * material group by all rocks.
 */
#include "game/chapters/endgame/trench/trench_asteroids.h"

#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/endgame/trench/vp_scripted_sequence_trench.h"
#include "game/core/components/feedback/renderer_flicker.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/material_group.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {

namespace {

constexpr float kFlickerSeconds = 1.5f;
constexpr int kFlickers = 14;

}  // namespace

// --- The pool ---

VP_DESCRIBE(SpawnedAsteroidPool, Component) {
  VP_FIELDS(asteroids, asteroidBarks, parentSequence, explodingSFX);
  VP_OPERATIONS(EnableAsteroids, DisableAsteroids, PlayAsteroidBark);
  VP_READOUT("hasPlayedBark", self.hasPlayedBark);
}

void SpawnedAsteroidPool::Init() {
  for (const Ref<AsteroidBehavior>& asteroid : asteroids) {
    if (!asteroid) continue;
    asteroid->Init(this);
    asteroid->onAsteroidExplode.Add(*this, &SpawnedAsteroidPool::PlaySound);
  }
  DisableAsteroids();
  // Held only while the trench is loaded: a new visit makes it again.
  if (!sharedBark && asteroidBarks) sharedBark = asteroidBarks->MakeInstance();
}

void SpawnedAsteroidPool::EnableAsteroids() {
  for (const Ref<AsteroidBehavior>& asteroid : asteroids) {
    // A rock without a body is passed over, since the object switched on and off is the one that
    // carries the body.
    if (!asteroid || !asteroid->baseObj || !asteroid->baseObj->rb) continue;
    asteroid->baseObj->rb->GetSceneObject()->SetActive(true);
    asteroid->baseObj->rb->WakeUp();
  }
  PlayAsteroidBark();
}

void SpawnedAsteroidPool::DisableAsteroids() {
  for (const Ref<AsteroidBehavior>& asteroid : asteroids) {
    if (!asteroid) continue;
    const Ref<VPObject> object = asteroid->GetBaseObjSafe();
    if (!object || !object->rb) continue;
    object->rb->Sleep();
    object->rb->GetSceneObject()->SetActive(false);
  }
}

void SpawnedAsteroidPool::PlayAsteroidBark() {
  using Stage = VPScriptedSequenceTrench::SequenceState;
  // The flag belongs to this pool, although the bark itself is shared.
  if (!parentSequence || hasPlayedBark) return;
  const Stage stage = parentSequence->GetSequenceState();
  // Returning before the flag is set keeps the remark for later: a pool enabled in another stage
  // stays silent and can still speak when enabled again in one of these three.
  if (stage != Stage::LookingForZodida && stage != Stage::LookingForRezovudov &&
      stage != Stage::LookingForBush) {
    return;
  }
  hasPlayedBark = true;
  if (sharedBark) sharedBark->TryInterrupt(false, false, false);
}

void SpawnedAsteroidPool::PlaySound(Vec3 position) {
  if (!explodingSFX) return;
  // One source serves the whole pool, so it is moved to the blast before it plays.
  explodingSFX->GetTransform()->SetPosition(position);
  explodingSFX->PlayOnSelf();
}

// --- One rock ---

VP_DESCRIBE(AsteroidBehavior, VPObjectBehavior) {
  VP_FIELDS(flickerColor, childAsteroids);
  VP_OPERATIONS(CleanUp);
}

void AsteroidBehavior::Init(Ref<SpawnedAsteroidPool> owner) {
  // The weak pointer does not keep the group alive. Once it has expired, the next rock set up
  // makes a new group in its own colour.
  if (sharedFlickerGroup.expired()) {
    sharedFlickerGroup = QuarnTools::GetNewFlickerMatGroup("Trench Asteroid", flickerColor);
  }
  pool = owner;
  // The list is taken once, so renderers that are inactive at this moment have to be included.
  renderers = FindAllInChildren<Renderer>(Search::IncludeInactive);
}

void AsteroidBehavior::OnLazerHit(Vec3 /*relativeVelocity*/) {
  if (const std::shared_ptr<MaterialGroup> group = sharedFlickerGroup.lock()) {
    QuarnTools::FlickerRenderers(renderers, group, kFlickerSeconds, kFlickers, this);
  }
}

bool AsteroidBehavior::OnLazerExplode(Vec3 relativeVelocity) {
  const Ref<Transform> self = GetTransform();
  VPParticleManager::PlayParticle(this, ParticleTypes::DroneExplosion, self->GetPosition(),
                                  self->GetRotation());
  onAsteroidExplode.Raise(self->GetPosition());
  // Only the direction counts: (0, 0, 20) becomes (0, 0, 1). A zero velocity has no direction to
  // normalise and gives no push.
  const Vec3 push =
      relativeVelocity.LengthSquared() > 0.0f ? relativeVelocity.Normalized() : Vec3();
  for (const Ref<RigidBody>& child : childAsteroids) {
    if (!child) continue;
    // The children move up to the rock's own parent first, because those still beneath it would
    // vanish when it is switched off below.
    child->GetTransform()->SetParent(self->GetParent());
    child->AddForce(push);
    if (const auto rock = child->FindComponent<AsteroidBehavior>()) {
      rock->Init(pool);
      if (pool) pool->AddToPool(rock);
    }
  }
  GetSceneObject()->SetActive(false);
  return true;
}

void AsteroidBehavior::CleanUp() {
  // Only this rock's renderers leave the group, as other rocks may still be using it.
  if (const std::shared_ptr<MaterialGroup> group = sharedFlickerGroup.lock()) {
    for (const Ref<Renderer>& renderer : renderers) group->RemoveRenderer(renderer);
  }
}

}  // namespace vp
