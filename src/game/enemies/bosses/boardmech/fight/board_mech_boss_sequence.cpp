#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

namespace {

constexpr float kMinBarkCooldown = 60.0f;
constexpr float kMaxBarkCooldown = 80.0f;

}  // namespace

VP_DESCRIBE(BoardMechBossSequence, VPScriptedSequence) {
  VP_FIELDS(bossBrain, enemySpawners, bc_CombatBarks, dg_FinalTankDestroyed, phase);
  VP_OPERATIONS(DisableAndKillEnemies);
  VP_READOUT("phase", self.phase);
}

bool BoardMechBossSequence::IsDialogueUnderWay() const {
  if (activeConvo && activeConvo->IsActive()) return true;
  return zozivoRadioUpdates && zozivoRadioUpdates->activeInterrupt &&
         zozivoRadioUpdates->activeInterrupt->IsPlayingOrScheduled();
}

void BoardMechBossSequence::NoticeEvent(CombatEvent evt) {
  if (IsDialogueUnderWay() || !IsBarkCooledDown(evt)) return;
  if (evt == CombatEvent::PlayerBreaksWeakSpot && bossBrain &&
      bossBrain->GetNumIntactWeakSpots() == 0) {
    if (dg_FinalTankDestroyed) dg_FinalTankDestroyed->PlayImmediately(true);
    return;
  }
  const Ref<VPBarkContainer> barks = bc_CombatBarks.at(static_cast<size_t>(evt));
  if (!barks) return;
  const InterruptDataPtr interrupt = barkPlayer.TryInterrupt(barks, false, true, false);
  if (interrupt && interrupt->IsPlayingOrScheduled()) {
    ResetBarkCooldown(evt, Random::Range(kMinBarkCooldown, kMaxBarkCooldown));
  }
}

void BoardMechBossSequence::ResetBarkCooldown(CombatEvent evt, float cooldownDur) {
  nextBarkAllowedTses.at(static_cast<size_t>(evt)) =
      cooldownDur < 0.0f ? 0.0f : VPTimeInfo::Now() + cooldownDur;
}

bool BoardMechBossSequence::IsBarkCooledDown(CombatEvent evt) const {
  return VPTimeInfo::Now() >= nextBarkAllowedTses.at(static_cast<size_t>(evt));
}

void BoardMechBossSequence::DisableAndKillEnemies() {
  enemySpawnLoop.StopIfActive();
  for (const Ref<BaseEnemyGroup>& group : enemySpawners) {
    if (group) group->KillAll();
  }
}

}  // namespace vp
