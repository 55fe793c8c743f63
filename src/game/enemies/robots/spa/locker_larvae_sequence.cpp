/*
 * Plays the Daverud's lines around the locker larvae in two phases, driven by events from
 * SpaLevelController. The coroutine polls once a frame, while the spawn and defeat handlers change
 * larvaeSpawned, larvaeCount and curBark, which it reads. The first spawn ends the first phase,
 * and sequenceOver ends the second.
 */
#include "game/enemies/robots/spa/locker_larvae_sequence.h"

#include "engine/scene/prelude.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

VP_DESCRIBE(LockerLarvaeSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(ReactToLarvae, openLockerHurry, killLarvaeHurry, larvaeSpawnBark, larvaeKillBark);
  VP_OPERATIONS(EndSequence);
  VP_READOUT("larvaeCount", self.larvaeCount);
}

Ref<VPDialogueSource> LockerLarvaeSequence::DaverudSource() {
  return SpaLevelController::i->daverud->dialogueSource;
}

Routine LockerLarvaeSequence::SequenceBody() {
  // The instances must exist before the handlers are added, since both handlers call through the
  // bark pointers.
  openHurry = std::make_shared<VPHurryUpInstance>(openLockerHurry);
  killHurry = std::make_shared<VPHurryUpInstance>(killLarvaeHurry);
  spawnBark = std::make_shared<VPBarkContainerInstance>(larvaeSpawnBark);
  killBark = std::make_shared<VPBarkContainerInstance>(larvaeKillBark);
  SpaLevelController& level = *SpaLevelController::i;
  level.OnLarvaeSpawn.Add(*this, &LockerLarvaeSequence::OnLarvaeSpawned);
  level.OnLarvaeDie.Add(*this, &LockerLarvaeSequence::OnLarvaeDefeated);

  while (!larvaeSpawned) {
    openHurry->Tick(Time::Delta(), DaverudSource());
    co_yield Wait::NextFrame();
  }

  const Ref<VPDialogueSource> daverud = DaverudSource();
  // Clears the current line and the queue, so the reaction is not held up by earlier nagging.
  daverud->StopCurrent();
  daverud->StopAndRemoveAllDialogueFromQueue();
  daverud->PlayDialogueImmediately(ReactToLarvae);

  while (!sequenceOver) {
    // The nagging pauses while a spawn or defeat bark plays. After two spawns and one defeat the
    // count is 1, so it goes on.
    if (larvaeCount > 0 && (!curBark || !curBark->IsPlaying())) {
      killHurry->Tick(Time::Delta(), DaverudSource());
    }
    co_yield Wait::NextFrame();
  }
}

// The first larvae get the reaction line instead of a spawn bark.
void LockerLarvaeSequence::OnLarvaeSpawned() {
  ++larvaeCount;
  // Tested before the flag is set, which is how the first spawn goes without a bark.
  if (larvaeSpawned) curBark = spawnBark->TryInterrupt(false, false, false);
  larvaeSpawned = true;
}

void LockerLarvaeSequence::OnLarvaeDefeated() {
  DaverudSource()->StopAndRemoveAllDialogueFromQueue();
  curBark = killBark->TryInterrupt(true, false, false);
  --larvaeCount;
}

void LockerLarvaeSequence::CleanUpSequence() {
  VPSequenceBigCoroutine::CleanUpSequence();
  // The controller may already be gone at clean-up. If it is there, both handlers are removed, so
  // its events no longer reach this sequence.
  if (!SpaLevelController::i) return;
  SpaLevelController::i->OnLarvaeSpawn.Remove(*this, &LockerLarvaeSequence::OnLarvaeSpawned);
  SpaLevelController::i->OnLarvaeDie.Remove(*this, &LockerLarvaeSequence::OnLarvaeDefeated);
}

}  // namespace vp
