#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class VPDialogueSource;

/// The Daverud's part in the first locker room: he nags the player to open the lockers, reacts to
/// the first larvae, barks at every later spawn and every defeat, and nags the player to kill the
/// larvae while any locker's are out. It lasts until `EndSequence`.
class LockerLarvaeSequence final : public VPSequenceBigCoroutine {
 public:
  void EndSequence() { sequenceOver = true; }

  int GetLarvaeCount() const { return larvaeCount; }
  bool AreLarvaeSpawned() const { return larvaeSpawned; }
  bool IsSequenceOver() const { return sequenceOver; }

  void CleanUpSequence() override;

 private:
  VP_DESCRIBED(LockerLarvaeSequence);

  Routine SequenceBody() override;
  void OnLarvaeSpawned();
  void OnLarvaeDefeated();
  static Ref<VPDialogueSource> DaverudSource();

  Ref<VPDialogueData> ReactToLarvae;
  Ref<VPHurryUpDialogueUnit> openLockerHurry;
  Ref<VPHurryUpDialogueUnit> killLarvaeHurry;
  Ref<VPBarkContainer> larvaeSpawnBark;
  Ref<VPBarkContainer> larvaeKillBark;

  HurryUpInstancePtr openHurry;
  HurryUpInstancePtr killHurry;
  BarkInstancePtr spawnBark;
  BarkInstancePtr killBark;
  /// Lockers whose larvae are out and not all defeated.
  int larvaeCount = 0;
  bool larvaeSpawned = false;
  InterruptDataPtr curBark;
  bool sequenceOver = false;
};

}  // namespace vp
