#pragma once

#include "game/core/scene/modify_on_scene_save.h"
#include "game/enemies/larvae/spawners/infested_larvae_spawner_base.h"

namespace vp {

class HedgeChunk;
class HedgeChunkArea;
class HedgeChunker;

/// Larvae hidden among the chunks of a destructible hedge. One knocked out of its chunk comes out
/// alone; the others stay hidden.
class HedgeLarvaeSpawner final : public InfestedLarvaeSpawnerBase, public IModifyOnSceneSave {
 public:
  Ref<HedgeChunker> hedgeChunker;
  Ref<HedgeChunkArea> hedge;
  float ambushOnEjectDistance = 6.0f;  ///< Metres from the hedge within which it ambushes.

  void ExecuteReset(ResetReason reason) override;
  /// Takes the chunker's area in place of its own, finding the chunker above the hedge if unset.
  void OnSceneSaved() override;
  int GetSceneSavedProcessOrder() const override { return 0; }

 protected:
  Ref<Transform> GetInfestedCenter() const override;
  std::string GetInfestedName() const override;
  void InfestLarvae(EnemyLarvaeBrain& larva) override;
  bool IsLarvaeInfestingOurObject(const EnemyLarvaeBrain& larva) const override;
  void OnLarvaeEjectedByOutsideForce(LarvaeBody& larva, IInfestable& infestable,
                                     bool wasEvictedRudely) override;
  void DespawnEnemy(VPEnemy& enemy) override;

 private:
  VP_DESCRIBED(HedgeLarvaeSpawner);

  Ref<HedgeChunkArea> GetChunkArea() const;
  Ref<HedgeChunk> FindChunkOf(const EnemyLarvaeBrain& larva) const;

  /// In the order the larvae went in.
  std::vector<std::pair<Ref<EnemyLarvaeBrain>, Ref<HedgeChunk>>> larvaesToChunks;
};

}  // namespace vp
