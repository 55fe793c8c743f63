/*
 * Swaps a sculpture for a fresh copy of its kind and keeps the encounter group in step.
 * InstantiateSculpture takes the group out of the enemy manager, builds the new sculpture, hands
 * it the old one's slot and then destroys the old one. HasResetDoOnce puts the group back after a
 * short delay, with hasReset marking that this is pending.
 */
#include "game/enemies/sculptures/body/sculpture_respawn.h"

#include "engine/content/describe.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/framework/vp_enemy_manager.h"
#include "game/enemies/sculptures/body/vp_sculpture_enemy_base.h"

namespace vp {

VP_DESCRIBE(SculptureRespawn, Component) {
  VP_FIELDS(enemyGroup, sculpturePrefab, currSculptures, sculptReset);
  VP_OPERATION_AS("InstantiateSculpture", [](SculptureRespawn& respawn, int kind) {
    respawn.InstantiateSculpture(static_cast<SculptureRespawn::Sculpture>(kind));
  });
}

// Gives null for a kind beyond the end of the list, and also for a slot that is empty.
Ref<VPSculptureEnemyBase> SculptureRespawn::GetCurrent(Sculpture kind) const {
  const size_t index = static_cast<size_t>(kind);
  return index < currSculptures.size() ? currSculptures[index] : nullptr;
}

void SculptureRespawn::InstantiateSculpture(Sculpture whichSculptureToSpawn) {
  const size_t kind = static_cast<size_t>(whichSculptureToSpawn);
  // Both lists are indexed by kind, so each needs an entry for it. The current sculpture itself
  // may be null.
  if (kind >= sculpturePrefab.size() || kind >= currSculptures.size() || !sculpturePrefab[kind]) {
    Log::Error("{}: has no template or sculpture for kind {}", GetLabel(), kind);
    return;
  }
  const Ref<VPEnemyManager> manager = VPEnemyManager::Find();
  // The group stays out of the manager while its member changes.
  if (enemyGroup && manager) manager->DeregisterGroup(enemyGroup);

  const Ref<VPSculptureEnemyBase> old = currSculptures[kind];
  // Read while the old sculpture still exists; with none, the new one appears at this object's own
  // position.
  const Vec3 place = old ? old->GetTransform()->GetPosition() : GetTransform()->GetPosition();
  const Ref<SceneObject> made =
      Instantiate(sculpturePrefab[kind], place, Quat::Identity(), GetTransform());
  const Ref<VPSculptureEnemyBase> fresh = made->FindComponent<VPSculptureEnemyBase>();
  // Kept with or without a group, so that the next respawn starts from the new one.
  currSculptures[kind] = fresh;
  if (fresh) {
    fresh->whatSculptureAmI = whichSculptureToSpawn;
    fresh->sculpRespawn = this;
  }
  if (enemyGroup && fresh) enemyGroup->ReplacePrePlacedEnemy(old, fresh);
  if (old && old->wasAggroed && fresh) fresh->Aggro();
  // Destroyed last, because the steps above still need its position, its place in the group and
  // its wasAggroed flag.
  if (old) Destroy(old->GetSceneObject());
  if (!hasReset) GlobalCoroutineContainer::AddThread(HasResetDoOnce(), this);
  // Listeners get null when the template has no sculpture component.
  sculptReset.Raise(fresh);
}

Routine SculptureRespawn::HasResetDoOnce() {
  hasReset = true;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kReregisterDelay, this);
  // The manager is looked up again, since it may have changed during the wait.
  if (const Ref<VPEnemyManager> manager = VPEnemyManager::Find(); manager && enemyGroup) {
    manager->RegisterGroup(enemyGroup);
    manager->RecheckGroupCoroutine();
  }
  hasReset = false;
}

}  // namespace vp
