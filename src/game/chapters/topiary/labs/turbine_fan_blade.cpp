/*
 * Breaks a fan blade off its rotor in steps as laser bolts strike it. A bolt entering the trigger
 * goes through TakeHit, which moves the state on by one, swaps the mesh to match and, on reaching
 * the last state, calls Detach and then TryFullDestroy on the owning fan. Init must run before
 * DoReset, since it records the pose that DoReset restores.
 */
#include "game/chapters/topiary/labs/turbine_fan_blade.h"

#include "engine/physics/physics.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/labs/turbine_fan.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"

namespace vp {
namespace {

/// How hard a laser bolt pushes the blade it breaks off, along the blade's up.
constexpr float kBoltPush = 2.75f;

}  // namespace

VP_DESCRIBE(TurbineFanBlade, Component) {
  VP_FIELDS(attachedRoot, detachedRb, hitSFX, meshFilter, bladeMeshes, currentBladeState);
  VP_OPERATIONS(TakeHit, Detach, DoReset);
}

void TurbineFanBlade::Init(Ref<TurbineFan> owner) {
  o = owner;
  col = FindComponent<Collider>();
  allColliders = FindAllInChildren<Collider>(Search::IncludeInactive);
  startLocalPosition = GetTransform()->GetLocalPosition();
  startLocalRotation = GetTransform()->GetLocalRotation();
}

void TurbineFanBlade::SetIgnoreCollisions(const std::vector<Ref<Collider>>& cols) {
  for (const Ref<Collider>& mine : allColliders) {
    for (const Ref<Collider>& other : cols) Physics::IgnoreCollision(*mine, *other);
  }
}

void TurbineFanBlade::WhenTriggerEntered(Collider& other) {
  const Ref<HeadsetLazerBullet> bullet = other.FindInParents<HeadsetLazerBullet>();
  if (!bullet) return;
  TakeHit(GetTransform()->GetUp() * kBoltPush, false);
  bullet->ResetBullet();
}

void TurbineFanBlade::TakeHit(Vec3 dir, bool asInstantSetup) {
  // A second hit in the same frame is dropped, so two bolts arriving together cost one step. The
  // Detached check keeps the state from running past its last value.
  if (frameLastHit == Time::FrameCount() || currentBladeState == BladeState::Detached) return;
  if (!asInstantSetup && hitSFX) hitSFX->PlayEvent(GetTransform());
  currentBladeState = static_cast<BladeState>(static_cast<int>(currentBladeState) + 1);
  const auto stateIndex = static_cast<size_t>(currentBladeState);
  // The state doubles as the mesh index: the first hit turns 0 into 1 and shows bladeMeshes[1]. If
  // the list is too short, the old mesh stays.
  if (meshFilter && stateIndex < bladeMeshes.size()) meshFilter->SetMesh(bladeMeshes[stateIndex]);
  if (!asInstantSetup) {
    VPParticleManager::PlayParticle(this, ParticleTypes::Sparks, GetTransform()->GetPosition());
  }
  if (currentBladeState == BladeState::Detached) {
    Detach(dir);
    if (o) o->TryFullDestroy();
  }
  frameLastHit = Time::FrameCount();
}

void TurbineFanBlade::Detach(Vec3 dir) {
  currentBladeState = BladeState::Detached;
  attachedRoot->GetSceneObject()->SetActive(false);
  detachedRb->GetSceneObject()->SetActive(true);
  // With no parent, the loose blade stops turning with the rotor. The impulse comes last, when the
  // body is already active.
  detachedRb->GetTransform()->SetParent(nullptr);
  detachedRb->AddForce(dir, ForceKind::Impulse);
  if (col) col->SetEnabled(false);
}

void TurbineFanBlade::DoReset() {
  GetTransform()->SetLocalPose(startLocalPosition, startLocalRotation);
  attachedRoot->GetSceneObject()->SetActive(true);
  detachedRb->GetTransform()->SetParent(GetTransform());
  detachedRb->GetTransform()->SetLocalPosition(Vec3::Zero());
  detachedRb->GetSceneObject()->SetActive(false);
  if (col) col->SetEnabled(true);
}

}  // namespace vp
