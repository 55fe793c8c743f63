#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/enum.h"
#include "engine/math/curve.h"
#include "game/audio/vp_audio_mixer.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/math/min_max_range.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class BaseEnemyGroup;
class BoardMechMalletTrap;
class DataEater;
class RoommateBrain;
class SonarScannable;
class TimelineController;
class VPHurryUpDialogueUnit;
class VPNpc;
namespace Curvanta {
class BezierSpline;
}
class LoadMilestoneAction;
struct VPDialogueAction;
class EnvironmentProperties;
class VPAudioEvent;
class VPConversationBeatData;
class VPDialogueData;
class VPSpawnPoint;
namespace VPAudio {
class VPAudioEmitter;
}

/// The final boss's fight: the phases it runs through, and the barks that its combat events call
/// for.
class BoardMechBossSequence final : public VPScriptedSequence, public IAbilityRestricter {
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
  enum class EnvironmentState { Default, Degrading };
  static constexpr int kCombatEventCount = static_cast<int>(CombatEvent::COUNT);
  static constexpr int kPhaseCount = static_cast<int>(FightPhase::BossIncapacitated) + 1;

  static const VPCustomDialogueActionHandle cda_EnableMalletTraps;
  static const VPCustomDialogueActionHandle cda_EndDeteriorationCutscene;
  static const VPCustomDialogueActionHandle cda_DeteriorationSurge;
  static const VPCustomDialogueActionHandle cda_ZavodHeadsetHit;
  static const VPCustomDialogueActionHandle cda_PlayRadioStatic;
  static const VPCustomDialogueActionHandle cda_LaserZaduva;

  /// Developer switches; off in the running game.
  static constexpr std::string_view k_disableAiEditorPref = "BMechDisableAI";
  static constexpr std::string_view k_skipHeadsetEditorPref = "BMechSkipHeadset";
  static constexpr std::string_view k_skipIntroEditorPref = "BMechSkipIntro";
  static constexpr std::string_view k_skipToRoomieUnlockEditorPref = "BMechSkipToRoommatesUnlocked";
  static constexpr std::string_view k_skipToTanksDestroyedEditorPref = "BMechSkipToTanksDestroyed";

  Ref<BoardMechBossBrain> bossBrain;
  /// The groups that the spawn loop draws from.
  std::vector<Ref<BaseEnemyGroup>> enemySpawners;
  std::vector<Ref<BoardMechMalletTrap>> malletTraps;
  /// Ends the fight by eating the boss's head.
  Ref<DataEater> dataEater;
  /// What the data eater circles during the fight.
  Ref<Curvanta::BezierSpline> ambientDeSpline;
  /// Where the player starts, in the pilotable headset.
  Ref<VPSpawnPoint> pilotableHeadsetSpawn;
  /// Marks the player's own mech on the headset's sonar.
  Ref<SonarScannable> roroSonarScannable;
  /// Where the player may come back during the fight.
  std::vector<Ref<VPSpawnPoint>> fightRespawns;
  /// Loads the epilogue once the data eater has charged.
  Ref<LoadMilestoneAction> toEpilogueMilestone;
  /// Stand-ins that speak a character's lines: Zozivo in the hangar, and the four radio voices.
  Ref<VPNpc> fakeHangarZozivo;
  Ref<VPNpc> fakeRadioZozivo;
  Ref<VPNpc> fakeRadioZavod;
  Ref<VPNpc> fakeRadioZodida;
  Ref<VPNpc> fakeRadioRezovudov;
  /// Zavod in person, inactive until he boards.
  Ref<VPNpc> zavodNpc;
  /// Where Daverud stands at the start.
  Ref<Transform> vudavSpawnPoint;
  /// Inactive until the second stage.
  Ref<SceneObject> bossRain;
  /// Where Zodida [0] and Rezovudov [1] come aboard.
  std::array<Ref<Transform>, 2> roommateHangarSpawnPoints{};
  /// Seconds between spawn attempts.
  float enemySpawnInterval = 2.0f;
  /// The volume of the background effects while dialogue plays, and the base music volume.
  float sfxMuffledByDialogueModifier = 0.2f;
  float foregroundSfxMuffledByDialogueModifier = 0.5f;
  /// Seconds between switches of the degraded look.
  MinMaxRange glitchPropSwitchInterval{0.25f, 2.0f};
  float perlinSpeedMult = 1.0f;
  float perlinLerpPow = 1.5f;
  Curve glitchPropSurgeCurve{std::vector<CurveKey>{{0.0f, 0.0f}, {0.2f, 1.0f}, {1.0f, 0.0f}}};
  /// How many times longer the switches take outside a surge.
  float outOfSurgeSlowFactor = 60.0f;
  MinMaxRange surgeDurRange{1.0f, 3.0f};
  Ref<VPConversationBeatData> cb_ZozivoDripInHeadset;
  Ref<VPConversationBeatData> cb_ZozivoDripDock;
  Ref<VPConversationBeatData> cb_DripExitsHeadset;
  Ref<VPConversationBeatData> cb_DripArrivesAtControls;
  Ref<VPConversationBeatData> cb_BoardMechAwakens;
  Ref<VPConversationBeatData> cb_MadHrnOverRadio;
  Ref<VPConversationBeatData> cb_MadHrnBoardRoro;
  Ref<VPConversationBeatData> cb_FightStage2Begin;
  Ref<VPConversationBeatData> cb_ZavodOverRadio;
  Ref<VPConversationBeatData> cb_ZavodBoardsRoro;
  Ref<VPConversationBeatData> cb_EnterBMechInstruction;
  Ref<VPConversationBeatData> cb_PlayerBoardsHead;
  /// Kept for content; the confrontation in the head plays from its timeline instead.
  Ref<VPConversationBeatData> cb_ZaduvaTempleConfrontation;
  /// The confrontation in the head.
  Ref<TimelineController> zaduvaConfrontationTimeline;
  /// Zozivo's radio updates while the player hides.
  Ref<VPHurryUpDialogueUnit> hu_zozivoUpdates;
  /// By combat event.
  std::array<Ref<VPBarkContainer>, kCombatEventCount> bc_CombatBarks{};
  /// For the last weak spot.
  Ref<VPDialogueData> dg_FinalTankDestroyed;
  /// Reminders to climb onto the head.
  Ref<VPHurryUpDialogueUnit> hu_RemindClimbOnHead;
  /// The degraded looks, and a work buffer for blending them.
  std::vector<Ref<EnvironmentProperties>> glitchEnviroProps;
  Ref<EnvironmentProperties> scratchEnviroProps;
  /// By phase; a phase without a stealth piece changes no music.
  std::vector<Ref<VPAudioEvent>> stealthMusics;
  std::vector<Ref<VPAudioEvent>> aggroedMusics;
  /// Played by the music manager in the head.
  Ref<VPAudioEvent> zaduvaConfrontationMusic;
  Ref<VPAudioEvent> sfx_TempLaserZaduva;
  Ref<VPAudioEvent> sfx_ZavodHit;
  Ref<VPAudioEvent> sfx_RadioStatic;
  Ref<VPAudioEvent> sfx_EnviroPropGlitch;
  Ref<VPAudioEvent> sfx_WorldDestructionRumbling;
  Ref<VPAudioEvent> sfx_DegredationSurge;
  Ref<VPAudioEvent> sfx_HackedPuppetSong;
  FightPhase phase = FightPhase::HeadsetRescue;
  bool isRezovudovRescued = false;
  bool isZodidaRescued = false;
  EnvironmentState environmentState = EnvironmentState::Default;

  /// The first stage of the fight is every phase before the attack on the backboard.
  bool IsBeforeBackPlate() const { return phase < FightPhase::AttackBackPlate; }

  /// May bark, unless dialogue is under way or the event barked lately.
  void NoticeEvent(CombatEvent evt);
  /// The event may bark again that many seconds from now; -1 lets it bark at once.
  void ResetBarkCooldown(CombatEvent evt, float cooldownDur);
  bool IsBarkCooledDown(CombatEvent evt) const;
  /// Stops the spawning and kills every group's enemies.
  void DisableAndKillEnemies();
  /// A surge of the world's deterioration: the degraded looks switch fast for a moment.
  void DoPropSurge();
  /// Which tools the player has in the fight: not the puppet, and each glove once its roommate is
  /// rescued.
  bool IsPermitted(VPRestrictableAbility ability) const override;

  void PlayMusicForPhase(FightPhase newPhase);
  void UpdateMusic(BoardMechBossBrain::Emotion boardEmotion);
  void StopActiveConvo();
  /// Gives a stand-in the character's voice, taking it from whoever held it, or takes it away.
  void SetFakeRoommateDgSourceEnabled(Ref<VPNpc> fakeRoommateNpc, bool shouldBeEnabled);
  std::shared_ptr<VPConversationBeatInstance> ReplaceActiveConvo(
      Ref<VPConversationBeatData> newData);
  RoutineHandle ReplaceActiveConvoAndAwait(Ref<VPConversationBeatData> newData);
  /// Brings the traps in: the first at once, each other one a little later. Once only.
  void SpawnTraps();
  /// Starts the loop that spawns enemy groups away from the mech.
  RoutineHandle StartEnemySpawnLoop();
  /// The mech's eye burns the temple in the head; from then on the mainframe plug ends the fight.
  void LaserZaduvaTemple(const VPDialogueAction& action);
  /// The hacked song plays, and the data eater charges the boss's head. Once only.
  void TriggerDataEaterVictory();
  bool HasTriggeredDataEater() const { return hasTriggeredDataEater; }
  void OnDataEaterMouthCollision(ObjectTrigger& reporter, Collider& hitCollider,
                                 ObjectTrigger::ImpactType collisionType);
  void ApplyEnviroPropsProcessing(EnvironmentProperties& insideProps,
                                  EnvironmentProperties& outsideProps);

 private:
  VP_DESCRIBED(BoardMechBossSequence);

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  Routine C_BoardSequence();
  /// Each frame while the routine runs, switches the mallet off the first time one spot is left.
  Routine C_WhileZavodTalks(RoutineHandle convo);
  void MuffleUnderDialogue(float deltaTime);
  void SetInteriorElevatorsLocked(bool locked) const;
  bool IsDialogueUnderWay() const;
  bool IsRadioUpdateTalking() const;
  Routine C_EnemySpawnLoop();
  Routine C_LaserZaduva();
  Routine C_DataEaterVictory();
  void MoveMusicVolumes(float deltaTime);
  void ChooseRespawnPoint();

  /// The conversation that this sequence started last.
  std::shared_ptr<VPConversationBeatInstance> activeConvo;
  std::shared_ptr<VPHurryUpInstance> zozivoRadioUpdates;
  std::shared_ptr<VPHurryUpInstance> getOnHeadReminders;
  std::vector<std::shared_ptr<VPAudio::VPAudioMixer::MixerGroup>> dialogueMuffledMixers;
  Ref<RoommateBrain> daverudRoommate;
  Ref<RoommateBrain> rezovudovRoommate;
  Ref<RoommateBrain> zodidaRoommate;
  bool endDeteriorationCutsceneFlag = false;
  /// The fight routine switched the mallet off while Zavod talks, with one spot left.
  bool hasDisabledMallet = false;
  VPBarkContainerInstanceGroup barkPlayer;
  /// Pause-friendly time from which each event may bark again.
  std::array<float, kCombatEventCount> nextBarkAllowedTses{};
  RoutineHandle enemySpawnLoop;
  RoutineHandle fightRoutine;
  bool areTrapsSpawned = false;
  Ref<VPAudio::VPAudioEmitter> stealthMusicEmitter;
  Ref<VPAudio::VPAudioEmitter> aggroedMusicEmitter;
  bool useLowKeyMusic = false;
  float lastRespawnDistanceCheckTs = 0.0f;
  int enviroPropIdx = 0;
  int lastEnviroPropIdx = 0;
  float lastEnviroPropChangeTs = -1.0f;
  float lastEnviroPropSfxTs = -1.0f;
  float degredationSurgeTs = 0.0f;
  float degredationSurgeDur = 0.0f;
  bool hasWarnedOfNoSpawners = false;
  bool hasTriggeredDataEater = false;
  /// Where the group spawned last stands; none before the first.
  std::optional<Vec3> lastSpawnPosition;
};
VP_ENUM(BoardMechBossSequence::EnvironmentState, Default, Degrading);
VP_ENUM(BoardMechBossSequence::FightPhase, HeadsetRescue, Intro, RunAndHide, AttackBackPlate,
        BossIncapacitated);
VP_ENUM(BoardMechBossSequence::CombatEvent, DashStart, DashHitsPlayer, LaserStart, LaserHitsPlayer,
        MalletSwingStart, MalletApproachPhase2, MalletHitsPlayer, MalletHitsNexus,
        PlayerClimbsBackboard, PlayerLollygagsWhileBMechStunned, PlayerBreaksWeakSpot,
        AboutToBuckOffPlayer, BMechRecovers, BoardMechLosesPlayer, MechNotInSightForAWhile,
        DashHint, LaserHint, MalletHint, COUNT);

}  // namespace vp
