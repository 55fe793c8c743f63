/*
 * Runs one coroutine that wakes each frame, while two listeners on the spawn groups play the
 * barks. A spawn stores its bark's playback in curBark, and the coroutine ticks the reminders only
 * when that bark exists, has stopped playing and a group still fights. EndSequence only raises a
 * flag, which the coroutine reads on its next frame. SequenceBody adds the listeners and
 * CleanUpSequence removes them, so the two must cover the same groups and events.
 */
#include "game/enemies/larvae/spawners/larvae_attack_sequence.h"

#include "engine/scene/prelude.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"

namespace vp {

VP_DESCRIBE(LarvaeAttackSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(killLarvaeHurry, larvaeSpawnBark, larvaeKillBark, spawners);
  VP_OPERATIONS(EndSequence, GroupDefeated);
}

void LarvaeAttackSequence::EndSequence() { sequenceOver = true; }

Ref<VPDialogueSource> LarvaeAttackSequence::GetDaverudSource() const {
  const Ref<SpaLevelController> spa = SpaLevelController::i;
  if (!spa || !spa->daverud) return nullptr;
  return spa->daverud->dialogueSource;
}

Routine LarvaeAttackSequence::SequenceBody() {
  // Cleared here, so an EndSequence called before the body starts does not count.
  sequenceOver = false;
  curBark = nullptr;
  killHurry = killLarvaeHurry ? killLarvaeHurry->MakeInstance() : nullptr;
  spawnBark = larvaeSpawnBark ? larvaeSpawnBark->MakeInstance() : nullptr;
  killBark = larvaeKillBark ? larvaeKillBark->MakeInstance() : nullptr;
  for (const Ref<LarvaeSpawnGroup>& group : spawners) {
    if (!group) continue;
    group->OnAnyEnemyDefeated.Add(*this, &LarvaeAttackSequence::OnEnemyDefeated);
    group->OnSpawnEnemy.Add(*this, &LarvaeAttackSequence::OnEnemySpawned);
  }
  if (const Ref<VPDialogueSource> source = GetDaverudSource()) {
    source->StopCurrent();
    source->StopAndRemoveAllDialogueFromQueue();
  }
  for (;;) {
    if (sequenceOver) co_return;
    // The reminders count only once the spawn bark has been heard out.
    if (IsAnyGroupFighting() && curBark && !curBark->IsPlaying() && killHurry) {
      killHurry->Tick(Time::Delta(), GetDaverudSource());
    }
    co_yield Wait::NextFrame();
  }
}

// Empty entries, inactive groups and defeated ones do not count, so an empty list means no
// reminders.
bool LarvaeAttackSequence::IsAnyGroupFighting() const {
  return std::ranges::any_of(spawners, [](const Ref<LarvaeSpawnGroup>& group) {
    return group && group->IsActiveAndEnabled() && !group->isDefeated;
  });
}

void LarvaeAttackSequence::OnEnemySpawned(VPEnemy& /*enemy*/) {
  // Each spawn replaces the bark the reminders wait for. If there is no bark, or the interrupt
  // yields null, the reminders stay silent until a later spawn gets one.
  curBark = spawnBark ? spawnBark->TryInterrupt(false, false, false) : nullptr;
}

void LarvaeAttackSequence::OnEnemyDefeated(VPEnemy& /*enemy*/) {
  if (const Ref<VPDialogueSource> source = GetDaverudSource()) source->StopCurrent();
  if (killBark) killBark->TryInterrupt(true, false, false);
}

void LarvaeAttackSequence::CleanUpSequence() {
  for (const Ref<LarvaeSpawnGroup>& group : spawners) {
    if (!group) continue;
    group->OnAnyEnemyDefeated.Remove(*this, &LarvaeAttackSequence::OnEnemyDefeated);
    group->OnSpawnEnemy.Remove(*this, &LarvaeAttackSequence::OnEnemySpawned);
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

}  // namespace vp
