/*
 * Supplies the base spawner with a single object that all its larvae share as their hiding place.
 */
#include "game/enemies/larvae/spawners/infested_larvae_spawner.h"

#include "engine/scene/prelude.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(InfestedLarvaeSpawner, InfestedLarvaeSpawnerBase) { VP_FIELDS(vpObject); }

void InfestedLarvaeSpawner::WhenStarted() {
  // Roaming larvae leave it to the ones inside.
  vpObject->hideFromAmbientLarvae = true;
  InfestedLarvaeSpawnerBase::WhenStarted();
}

Ref<Transform> InfestedLarvaeSpawner::GetInfestedCenter() const { return vpObject->GetTransform(); }

std::string InfestedLarvaeSpawner::GetInfestedName() const { return vpObject->GetName(); }

void InfestedLarvaeSpawner::InfestLarvae(EnemyLarvaeBrain& larva) {
  larva.body->StartInfest(vpObject.As<IInfestable>(), /*eatInfested=*/false,
                          /*giveInfestedGravity=*/false);
}

bool InfestedLarvaeSpawner::IsLarvaeInfestingOurObject(const EnemyLarvaeBrain& larva) const {
  // The first test keeps a larva that is inside nothing from matching an object that casts to
  // null.
  return larva.body->infestedObject && larva.body->infestedObject == vpObject.As<IInfestable>();
}

void InfestedLarvaeSpawner::OnLarvaeEjectedByOutsideForce(LarvaeBody& /*larva*/,
                                                          IInfestable& /*infestable*/,
                                                          bool /*wasEvictedRudely*/) {
  // The larva that raised this has no tree yet, so EmergeLarvae includes it with the rest. Once
  // they have emerged, further ejections change nothing.
  if (!HasEmerged()) EmergeLarvae(/*ambush=*/IsMechInAggroRange());
}

void InfestedLarvaeSpawner::ExecuteReset(ResetReason reason) {
  // For other reasons the object keeps its state and only the group is reset.
  if (reason == ResetReason::LevelReload) vpObject->DoReset();
  InfestedLarvaeSpawnerBase::ExecuteReset(reason);
}

}  // namespace vp
