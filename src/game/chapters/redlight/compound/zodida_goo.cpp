/*
 * Keeps a pool of goo blobs and reuses them. InitiateGooSpawner must run first to collect and hide
 * the child blobs; each later spawn resets, places and shows a free one, and its enabling asks the
 * goo manager for goo at the same spot. When no blob is free, the request shows nothing and starts
 * shrinking the oldest active one, which becomes free once it is hidden. An active blob passes the
 * floor height below it to its material.
 */
#include "game/chapters/redlight/compound/zodida_goo.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/render/materials/material_group.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/goo/va_dov_manager.h"

namespace vp {

VP_DESCRIBE(GooZodida, Component) {
  VP_FIELDS(rb, hitCol, gooRenderer);
  VP_OPERATIONS(ResetGooZodida);
}

VP_DESCRIBE(ZodidaGooSpawner, Component) {
  VP_FIELDS(gooZodida, timeDoneMelting);
  VP_OPERATIONS(InitiateGooSpawner);
  VP_READOUT("activeGoo", self.ActiveGoo().size());
}

namespace {

/// Only the floor's layer.
constexpr LayerMask kMeltFloor = 512;
constexpr float kRayLengthPerHeight = 1.5f;
constexpr float kSettledDrag = 40.0f;
constexpr float kCollectableDelay = 0.4f;  // seconds
constexpr float kMinAmount = 5.0f;
constexpr float kMaxAmount = 10.0f;

}  // namespace

// --- A blob ---

GooZodida::GooZodida() : materialGroup(std::make_shared<MaterialGroup>()) {}

void GooZodida::WhenStarted() {
  if (gooRenderer) materialGroup->AddRenderer(gooRenderer);
}

void GooZodida::WhenEnabled() {
  if (!VPGlobals::I || !VPGlobals::I->gooManager) return;
  VPGlobals::I->gooManager->TrySpawnGoo(GetTransform()->GetPosition(), Vec3::Up(),
                                        Random::Range(kMinAmount, kMaxAmount), true,
                                        kCollectableDelay, nullptr);
}

void GooZodida::EveryPhysicsStep() {
  if (!hitCol) return;
  // The extent is half the height, so doubling it gives the full height, and the ray reaches one
  // and a half heights down: 0.6 metres for a blob 0.4 metres tall.
  const float length = kRayLengthPerHeight * hitCol->GetBounds().extents.y * 2.0f;
  const Ray down{GetTransform()->GetPosition(), Vec3::Down()};
  const RayHit hit = Physics::Raycast(down, length, kMeltFloor, Triggers::Ignore);
  // With no floor in reach, the material keeps the last height it was given.
  if (hit) materialGroup->SetFloat(VPGlobalConstants::meltYId, hit.point.y);
}

void GooZodida::WhenCollisionEntered(const Collision& /*collision*/) {
  if (!rb) return;
  // Any contact, not just the floor's, slows the blob this strongly, and it lasts until
  // ResetGooZodida restores a drag of 1 for the next use.
  rb->SetDrag(kSettledDrag);
  rb->SetAngularDrag(kSettledDrag);
}

void GooZodida::ResetGooZodida() {
  if (!rb) return;
  rb->SetDrag(1.0f);
  rb->SetAngularDrag(1.0f);
}

// --- The pool ---

void ZodidaGooSpawner::InitiateGooSpawner() {
  // Inactive children are included, so a repeated call still finds the blobs that an earlier one
  // hid.
  gooZodida = FindAllInChildren<GooZodida>(Search::IncludeInactive);
  gooCollider.clear();
  for (const Ref<GooZodida>& blob : gooZodida) {
    blob->GetSceneObject()->SetActive(false);
    if (const Ref<Collider> collider = blob->FindInChildren<Collider>(Search::IncludeInactive)) {
      gooCollider.push_back(collider);
    }
  }
}

void ZodidaGooSpawner::SpawnGooZodida(Vec3 position) {
  for (const Ref<GooZodida>& blob : gooZodida) {
    // Being active is what marks a blob as taken, so one that is still melting is not free until
    // C_Melt hides it.
    if (!blob || blob->GetSceneObject()->IsActiveSelf()) continue;
    blob->ResetGooZodida();
    const Ref<Transform> transform = blob->GetTransform();
    transform->SetPosition(position);
    // The melt leaves the scale at zero; without this a reused blob would come back with no size.
    transform->SetLocalScale(Vec3::One());
    // Activation comes after the placing because WhenEnabled reads the position to put down its
    // goo.
    blob->GetSceneObject()->SetActive(true);
    activeGoo.push_back(blob);
    return;
  }
  if (activeGoo.empty()) {
    Log::Warning("{}: no goo blob is free and none is active; is the pool empty?",
                 GetSceneObject()->GetPath());
    return;
  }
  // A full pool melts its oldest blob, once: further refusals wait for that melt.
  const Ref<GooZodida> oldest = activeGoo.front();
  // With three blobs, all active, a fourth request starts melting the first and a fifth during
  // that melt returns here. A request after it reuses the first blob, which then joins the end of
  // activeGoo as the newest.
  if (std::ranges::find(melting, oldest) != melting.end()) return;
  melting.push_back(oldest);
  GlobalCoroutineContainer::AddThread(C_Melt(oldest), this);
}

Routine ZodidaGooSpawner::C_Melt(Ref<GooZodida> blob) {
  const Ref<Transform> transform = blob->GetTransform();
  const Vec3 start = transform->GetLocalScale();
  co_yield ZoExtensions::zoTween(
      this,
      [transform, start](float t) {
        transform->SetLocalScale(LerpUnclamped(start, Vec3::Zero(), t));
      },
      timeDoneMelting);
  if (blob) blob->GetSceneObject()->SetActive(false);
  // Both lists have to let go of the blob: left in activeGoo it would still count as the oldest,
  // and left in melting it could never be melted again.
  std::erase(activeGoo, blob);
  std::erase(melting, blob);
}

}  // namespace vp
