/*
 * Hides each larva of the group in a randomly picked chunk of a hedge and remembers which went
 * where. The base class decides when to spawn and when all come out; here those pairs tell whether
 * a larva is still in its own chunk. A pair goes when its larva is despawned, and all of them go
 * on reset.
 */
#include "game/enemies/larvae/spawners/hedge_larvae_spawner.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/hedges/hedge_chunk.h"
#include "game/chapters/topiary/hedges/hedge_chunk_area.h"
#include "game/chapters/topiary/hedges/hedge_chunker.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(HedgeLarvaeSpawner, InfestedLarvaeSpawnerBase) {
  VP_FIELDS(hedgeChunker, hedge, ambushOnEjectDistance);
}

// An area set directly wins over the one the chunker generated. The result is null when neither is
// there, so GetInfestedCenter and GetInfestedName need one of them.
Ref<HedgeChunkArea> HedgeLarvaeSpawner::GetChunkArea() const {
  if (hedge) return hedge;
  return hedgeChunker ? hedgeChunker->GeneratedChunkArea() : nullptr;
}

Ref<Transform> HedgeLarvaeSpawner::GetInfestedCenter() const {
  return GetChunkArea()->GetTransform();
}

std::string HedgeLarvaeSpawner::GetInfestedName() const { return GetChunkArea()->GetName(); }

Ref<HedgeChunk> HedgeLarvaeSpawner::FindChunkOf(const EnemyLarvaeBrain& larva) const {
  for (const auto& [brain, chunk] : larvaesToChunks) {
    if (brain.Get() == &larva) return chunk;
  }
  return nullptr;
}

void HedgeLarvaeSpawner::InfestLarvae(EnemyLarvaeBrain& larva) {
  const std::vector<Ref<HedgeChunk>>& chunks = GetChunkArea()->ChildChunks;
  if (chunks.empty()) {
    Log::Error("{} has no hedge chunks to hide larvae in", GetName());
    return;
  }
  Ref<HedgeChunk> chunk = chunks[Random::Index(chunks.size())];
  const bool taken = std::ranges::any_of(larvaesToChunks,
                                         [&](const auto& entry) { return entry.second == chunk; });
  // One more try when it is taken, and that pick stands either way.
  if (taken) chunk = chunks[Random::Index(chunks.size())];
  const Ref<VPObject> base = chunk->GetBaseObjSafe();
  if (!base) return;
  larva.body->StartInfest(base.As<IInfestable>(), /*eatInfested=*/false,
                          /*giveInfestedGravity=*/false);
  // Recorded only once the larva has really been sent in. One whose chunk has no base object gets
  // no pair and so never counts as hidden.
  larvaesToChunks.emplace_back(&larva, chunk);
}

bool HedgeLarvaeSpawner::IsLarvaeInfestingOurObject(const EnemyLarvaeBrain& larva) const {
  const Ref<HedgeChunk> chunk = FindChunkOf(larva);
  const Ref<VPObject> base = chunk ? chunk->GetBaseObjSafe() : nullptr;
  // The null test on base matters: a larva inside nothing would otherwise match a chunk without a
  // base object, null against null.
  return base && larva.body->infestedObject == base.As<IInfestable>();
}

void HedgeLarvaeSpawner::OnLarvaeEjectedByOutsideForce(LarvaeBody& larva,
                                                       IInfestable& /*infestable*/,
                                                       bool /*wasEvictedRudely*/) {
  const Ref<EnemyLarvaeBrain> brain = larva.FindComponent<EnemyLarvaeBrain>();
  if (!brain) return;
  // The larva stays in the group, so a later exit from something else it infests would otherwise
  // come back here and replace its tree.
  StopListeningForEjection(*brain);
  brain->Aggro();
  const std::optional<Vec3> mechPos = GetMechPos();
  // Without a mech position there is no ambush, and the larva runs the kicked-out tree.
  const bool ambush = mechPos && IsPlayerInRange(*mechPos, GetInfestedCenter()->GetPosition(),
                                                 ambushOnEjectDistance);
  brain->RunBehavior(ambush ? ambushBehavior : kickedOutBehavior);
}

void HedgeLarvaeSpawner::DespawnEnemy(VPEnemy& enemy) {
  // Dropped before the base class handles the despawn, so a larva used again later isn't matched
  // to its old chunk.
  std::erase_if(larvaesToChunks, [&](const auto& entry) { return entry.first.Get() == &enemy; });
  InfestedLarvaeSpawnerBase::DespawnEnemy(enemy);
}

void HedgeLarvaeSpawner::ExecuteReset(ResetReason reason) {
  // Only a level reload resets the hedge too; other reasons leave its chunks as they are.
  if (reason == ResetReason::LevelReload && GetChunkArea()) GetChunkArea()->ForwardDoReset();
  larvaesToChunks.clear();
  InfestedLarvaeSpawnerBase::ExecuteReset(reason);
}

void HedgeLarvaeSpawner::OnSceneSaved() {
  if (!hedgeChunker && hedge) {
    // Starts at the hedge's parent and stops at the first chunker found, so the nearest one above
    // wins.
    for (Ref<Transform> t = hedge->GetTransform()->GetParent(); t && !hedgeChunker;
         t = t->GetParent()) {
      hedgeChunker = t->FindComponent<HedgeChunker>();
    }
  }
  if (hedgeChunker) hedge = hedgeChunker->GeneratedChunkArea();
}

}  // namespace vp
