#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class LarvaeSpawnGroup;
class VPEnemy;

/// The Daverud's lines over a larva fight in the spa: a bark when larvae appear and when one dies,
/// and reminders to kill them while any of the listed groups fights on. It runs until
/// `EndSequence`.
class LarvaeAttackSequence final : public VPSequenceBigCoroutine {
 public:
  void EndSequence();
  /// For wired events; nothing to do.
  void GroupDefeated() {}

 protected:
  void CleanUpSequence() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(LarvaeAttackSequence);

  void OnEnemySpawned(VPEnemy& enemy);
  void OnEnemyDefeated(VPEnemy& enemy);
  bool IsAnyGroupFighting() const;
  Ref<VPDialogueSource> GetDaverudSource() const;

  Ref<VPHurryUpDialogueUnit> killLarvaeHurry;
  Ref<VPBarkContainer> larvaeSpawnBark;
  Ref<VPBarkContainer> larvaeKillBark;
  std::vector<Ref<LarvaeSpawnGroup>> spawners;

  HurryUpInstancePtr killHurry;
  BarkInstancePtr spawnBark;
  BarkInstancePtr killBark;
  InterruptDataPtr curBark;
  bool sequenceOver = false;
};

}  // namespace vp
