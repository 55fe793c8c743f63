#pragma once

#include <array>
#include <vector>

#include "game/core/math/vp_transform.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/enemies/larvae/arena/larvae_arena_stats.h"
#include "game/enemies/larvae/arena/props/larvae_arena_crowd_member.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class ArenaAdmittanceSequence;
class BaseEnemyGroup;
class ContestLarvaeBrain;
class EnvironmentProperties;
class LarvaeArenaClosingCeremony;
class LarvaeArenaConfettiCannon;
class LarvaeArenaCrowdMember;
class LarvaeArenaDisciplineMinigame;
class LarvaeArenaFrenzyMinigame;
class LarvaeArenaScoreboard;
class LarvaeArenaSingleCombatMinigame;
class LarvaeArenaStoplight;
class LarvaeBody;
class Material;
class PlazaDestroyedSaveManager;
class PuppetProjectile;
class RoroNpcLaserController;
class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPMusicEvent;
class VPNpc;
class VPSpawnPoint;
class VudeNPC;
class WaypointPath;

/// The larvae arena contest of the red light district: it sets the arena up, gives the four
/// contestants their stats, runs the frenzy, discipline and single-combat rounds in turn, stops
/// the moment the player's larva dies, and ends with the closing ceremony. It keeps the scores,
/// the crowd's and opponents' moods and Zodida's looks, which the rounds set through it. The
/// admittance sequence starts it, takes the win and the loss, and resets it for another attempt.
class LarvaeArenaController final : public VPSequenceBigCoroutine,
                                    public IRestricterGeneric<VPRestrictableAbility> {
 public:
  enum class OpponentAnimationState { Idle = 0, Excited = 1, Agitated = 2 };
  enum class ZodidaAnimationTrigger {
    BigEntrance = 0,
    NormalIdle = 1,
    SpeechIdle = 2,
    RoundIdle = 3,
    EndOfRound = 4,
    PoemIdle = 5,
    PoemClimbDown = 6,
    PoemLightPyre = 7
  };

  static constexpr int k_numCompetitors = 4;
  static constexpr int k_postProcessOrder = 99;

  static const VPCustomDialogueActionHandle cda_StopActiveMusic;
  static const VPCustomDialogueActionHandle cda_OpeningParticles;
  static const VPCustomDialogueActionHandle cda_SetCrowdCheeringEnabled;
  static const VPCustomDialogueActionHandle cda_AimLowestScore;
  static const VPCustomDialogueActionHandle cda_ZapLowestScore;
  static const VPCustomDialogueActionHandle cda_SetIsZodidaSpeech;
  static const VPCustomDialogueActionHandle cda_TriggerZodidaAnim;
  static const VPCustomDialogueActionHandle cda_SetZodidaSpotlightEnabled;

  // Set on the scene object.
  Ref<ArenaAdmittanceSequence> admittanceSystem;
  Ref<VPSpawnPoint> playerStandPoint;
  Ref<LarvaeArenaFrenzyMinigame> frenzyMinigame;
  Ref<LarvaeArenaDisciplineMinigame> disciplineMinigame;
  Ref<LarvaeArenaSingleCombatMinigame> combatMinigame;
  Ref<LarvaeArenaClosingCeremony> closingCeremony;
  Ref<SceneObject> scorePopupTemplate;
  Ref<VudeNPC> vudeNpc;
  Ref<VPNpc> zodidaNpc;
  Ref<Transform> zodidaSpotlight;
  Ref<Animator> zodidaAnimator;
  /// The player's larva first, then the three opponents.
  std::vector<Ref<ContestLarvaeBrain>> contestantLarvae;
  std::vector<Ref<LarvaeArenaScoreboard>> scoreboards;
  std::vector<Ref<LarvaeArenaStoplight>> disciplineStoplights;
  std::vector<Ref<LarvaeArenaConfettiCannon>> confettiCannons;
  std::vector<Ref<LarvaeArenaCrowdMember>> crowdMembers;
  Ref<WaypointPath> openingPathPoints;
  Ref<RoroNpcLaserController> laserController;
  /// Of contestants 1 to 3.
  std::vector<Ref<Animator>> opponentAnimators;
  std::vector<Ref<Transform>> objsToDisableDuringCeremony;
  std::vector<Ref<BaseEnemyGroup>> enemyGroupsToDisableDuringCeremony;
  /// The fixed ranks of contestants 1 to 3.
  std::vector<LarvaeArenaStats> opponentStats;
  /// By rank, D first.
  std::vector<float> eatSpeedToEatModifiers{0.5f, 0.75f, 1.0f, 1.5f, 2.0f};
  std::vector<float> agilityToMoveSpeedModifiers{0.75f, 0.8f, 1.0f, 1.125f, 1.5f};
  Ref<VPConversationBeatData> cb_contestIntro;
  Ref<VPConversationBeatData> cb_zodidaIntroSpeech;
  Ref<VPConversationBeatData> cb_roundTwoWin;
  Ref<VPBarkContainer> bc_roundOneLose;
  Ref<VPBarkContainer> bc_roundTwoLose;
  Ref<VPBarkContainer> bc_roundThreeLose;
  /// The contest plays 0, 1, 2 and 6, the ceremony 4 and 0.
  std::vector<Ref<VPMusicEvent>> ceremonyMusics;
  Ref<VPAudioEvent> sfx_spotlightOn;
  Ref<VPAudioEvent> sfx_playerScorePoint;
  Ref<VPAudioEvent> sfx_opponentScorePoint;
  Ref<VPAudioEvent> sfx_airHorn;
  Ref<VPAudioEvent> sfx_crowdCheering;

  // At run time.
  std::array<int, k_numCompetitors> contestantScores{};
  /// The contestants still alive, in contestant order.
  std::vector<Ref<ContestLarvaeBrain>> survivingLarvae;
  VPBarkContainerInstanceGroup barkPlayer;
  std::array<VPTransform, k_numCompetitors> larvaeStartingTransforms{};
  Ref<PlazaDestroyedSaveManager> pdSaveManager;
  bool isMadadameSpeaking = false;
  float lastZodidaSpeakChangeTs = 0.0f;  ///< Pause-friendly.
  Ref<VPNpc> previouslyRegisteredZodidaNpc;
  RoutineHandle opponentUnexciteRoutine;

  Ref<ContestLarvaeBrain> GetPlayerLarvae() const;

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void MarkFinished() override;
  void CleanUpSequence() override;
  bool IsPermitted(VPRestrictableAbility ability) const override;

  void AddScore(int contestantIndex, int scoreAdditive, Vec3 scorePosition);
  void ClearScores();
  void UpdateScoreboards();
  /// Whole seconds left.
  void UpdateRoundTime(int roundTime);
  void UpdateSurvivingLarvaeCount();
  /// Among the living; the lower index wins a tie. None when nobody lives.
  Ref<ContestLarvaeBrain> GetLowestScoreLarvae() const;
  void AimAtLoser();
  Routine ZapLoser();
  void SetLarvaeToCircling();
  void SetOpponentAnimationStates(OpponentAnimationState state);
  void SetCrowdState(LarvaeArenaCrowdMember::State state);
  void SetCrowdCheeringEnabled();
  void SetZodidaAnimation(ZodidaAnimationTrigger trigger);
  void SetZodidaSpotlightEnabled(bool enabled);
  void StopCeremonyMusic();
  void ApplyArenaStats(Ref<ContestLarvaeBrain> larva, const LarvaeArenaStats& stats);
  void SetScoreboardBackgrounds(Ref<Material> LarvaeArenaScoreboard::* material);
  void DoReset();
  Routine C_SetConfettiCannonsRetracted(bool retract);
  /// Of `ceremonyMusics`; an entry that content left out is skipped.
  void PlayCeremonyMusic(size_t index);
  /// Every contestant stands where it is, looking at the target.
  void SetAllStandAtAttention(Ref<Transform> lookTarget);
  Ref<Transform> GetVudeAudioTarget() const;

 protected:
  Routine SequenceBody() override;
  void WhenStarted() override;

 private:
  VP_DESCRIBED(LarvaeArenaController);

  void WhenWoken() override;
  void WhenDisabled() override;

  bool CheckContent() const;
  bool TakeStoredPlayerStats(LarvaeArenaStats& stats) const;
  void PrepareArena();
  void SubscribeDialogueActions();
  void PlaceMechAndHands();
  Routine C_AwaitLoss(Ref<VPBarkContainer> losingBarkContainer);
  Routine C_HandlePlayerLoses(Ref<VPBarkContainer> losingBarkContainer);
  Routine C_OpeningParticles();
  void OnPuppetProjectileImpact(PuppetProjectile& projectile);
  void ApplyEnviroPropsProcessing(EnvironmentProperties& insideProps,
                                  EnvironmentProperties& outsideProps);
  void SetIsZodidaSpeech(bool speaking);
  void GenerateOpponentStats();

  RoutineHandle lossRoutine;
  RoutineHandle zapRoutine;
  RoutineHandle openingParticlesRoutine;
  bool isRestricting = false;
};
VP_ENUM(LarvaeArenaController::OpponentAnimationState, Idle, Excited, Agitated);
VP_ENUM(LarvaeArenaController::ZodidaAnimationTrigger, BigEntrance, NormalIdle, SpeechIdle,
        RoundIdle, EndOfRound, PoemIdle, PoemClimbDown, PoemLightPyre);

}  // namespace vp
