#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/base/enum.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class BaseEnemyGroup;
class BoardMechBossBrain;
class VPDialogueData;

/// The final boss's fight: the phases it runs through, and the barks that its combat events call
/// for.
class BoardMechBossSequence final : public VPScriptedSequence {
 public:
  enum class FightPhase { HeadsetRescue, Intro, RunAndHide, AttackBackPlate, BossIncapacitated };
  enum class CombatEvent {
    DashStart,
    DashHitsPlayer,
    LaserStart,
    LaserHitsPlayer,
    MalletSwingStart,
    MalletApproachPhase2,
    MalletHitsPlayer,
    MalletHitsNexus,
    PlayerClimbsBackboard,
    PlayerLollygagsWhileBMechStunned,
    PlayerBreaksWeakSpot,
    AboutToBuckOffPlayer,
    BMechRecovers,
    BoardMechLosesPlayer,
    MechNotInSightForAWhile,
    DashHint,
    LaserHint,
    MalletHint,
    COUNT
  };
  static constexpr int kCombatEventCount = static_cast<int>(CombatEvent::COUNT);

  Ref<BoardMechBossBrain> bossBrain;
  /// The groups that the spawn loop draws from.
  std::vector<Ref<BaseEnemyGroup>> enemySpawners;
  /// By combat event.
  std::array<Ref<VPBarkContainer>, kCombatEventCount> bc_CombatBarks{};
  /// For the last weak spot.
  Ref<VPDialogueData> dg_FinalTankDestroyed;
  FightPhase phase = FightPhase::HeadsetRescue;

  /// The first stage of the fight is every phase before the attack on the backboard.
  bool IsBeforeBackPlate() const { return phase < FightPhase::AttackBackPlate; }

  /// May bark, unless dialogue is under way or the event barked lately.
  void NoticeEvent(CombatEvent evt);
  /// The event may bark again that many seconds from now; -1 lets it bark at once.
  void ResetBarkCooldown(CombatEvent evt, float cooldownDur);
  bool IsBarkCooledDown(CombatEvent evt) const;
  /// Stops the spawning and kills every group's enemies.
  void DisableAndKillEnemies();

 private:
  VP_DESCRIBED(BoardMechBossSequence);

  bool IsDialogueUnderWay() const;

  /// The conversation that this sequence started last.
  std::shared_ptr<VPConversationBeatInstance> activeConvo;
  std::shared_ptr<VPHurryUpInstance> zozivoRadioUpdates;
  VPBarkContainerInstanceGroup barkPlayer;
  /// Pause-friendly time from which each event may bark again.
  std::array<float, kCombatEventCount> nextBarkAllowedTses{};
  RoutineHandle enemySpawnLoop;
};
VP_ENUM(BoardMechBossSequence::FightPhase, HeadsetRescue, Intro, RunAndHide, AttackBackPlate,
        BossIncapacitated);
VP_ENUM(BoardMechBossSequence::CombatEvent, DashStart, DashHitsPlayer, LaserStart, LaserHitsPlayer,
        MalletSwingStart, MalletApproachPhase2, MalletHitsPlayer, MalletHitsNexus,
        PlayerClimbsBackboard, PlayerLollygagsWhileBMechStunned, PlayerBreaksWeakSpot,
        AboutToBuckOffPlayer, BMechRecovers, BoardMechLosesPlayer, MechNotInSightForAWhile,
        DashHint, LaserHint, MalletHint, COUNT);

}  // namespace vp
