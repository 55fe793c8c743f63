/*
 * Declares a coroutine sequence that runs a fight of three timed rounds and also answers whether
 * the mech may use a given ability. C_Round is the step the rounds have in common: it takes an
 * initial drone group, a respawn group and a duration, matching the fields kept for each wave. The
 * progress flags, the movement lock and the round number are state shared by the methods, and
 * other code reads them through the const getters.
 */
#pragma once

#include <vector>

#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

// These types appear below only inside Ref or as a reference parameter, so a declaration is
// enough. A source file that calls into them has to include their headers itself.
class Animator;
class AmbientLarvaeSpawnGroup;
class FlashFx;
class HoverDroneSpawnGroup;
class JumbotronTalker;
class MechCollisionTrigger;
class OwlTurretBrain;
class PoolOfLights;
class SpaSaveProgressor;
class VPAudioEvent;
class VPConversationBeatData;
class VPDialogueData;
class VPDialogueSource;
class VPEnemy;
class VPMusicEvent;
class VPNpc;
class VPSpawnPoint;

/// The stadium's game show: the mech is lifted onto a platform and held while Rezovudov announces
/// the games, then it must survive three timed rounds of hover drones that keep being topped up,
/// the third adding larvae and a turret. A death restarts the games from round 1.
class SoccerStadiumSequence final : public VPSequenceBigCoroutine, public IAbilityRestricter {
 public:
  // The numbers are explicit and do not follow the order of play: ForcefieldEnable is 0 but
  // ForcefieldDisable is 5. Give a new state the next free number, 8, so that the existing values
  // keep their meaning, and add its name to the VP_ENUM list at the end.
  enum class EnvironmentPropertyState {
    ForcefieldEnable = 0,
    LightsOff = 1,
    GameShow = 2,
    FieldFocusTarantula = 3,
    SpaNormal = 4,
    ForcefieldDisable = 5,
    FieldFocusHusky = 6,
    FieldFocusHealthGoth = 7
  };

  // Static members that are only declared here: each needs exactly one definition in a source
  // file, and all instances of the sequence share them.
  static const VPCustomDialogueActionHandle cda_CrowdCheers;
  static const VPCustomDialogueActionHandle cda_StartLarvaeSpawns;
  static const VPCustomDialogueActionHandle cda_UnlockPlayerMovement;
  static const VPCustomDialogueActionHandle cda_DisableForcefield;
  static const VPCustomDialogueActionHandle cda_FirstWave;
  static const VPCustomDialogueActionHandle cda_SecondWave;
  static const VPCustomDialogueActionHandle cda_ThirdWave;

  /// A refused top-up is tried again no sooner than this.
  static constexpr float k_respawnRetry = 1.0f;  // seconds

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;
  bool IsPermitted(VPRestrictableAbility ability) const override;

  // Only raises the flag; nothing is stopped here. The lock therefore takes effect only where the
  // flag is consulted, and it stays up until something clears it.
  void LockMechMovement() { _movementLocked = true; }
  void UnlockMechMovement();
  void OnPlayerDeath();
  void SetFirstWave();
  void SetSecondWave();
  void SetThirdWave();
  void SetEnvironmentState(EnvironmentPropertyState state);

  bool IsGamesInProgress() const { return _stadiumGamesInProgress; }
  bool IsRoundInProgress() const { return _currentRoundInProgress; }
  bool IsMovementLocked() const { return _movementLocked; }
  // Reads 0 until a round has been set, so 0 means that no round has begun.
  int GetRound() const { return round; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(SoccerStadiumSequence);

  /// Plays one round; true when the player lived to its end.
  Routine C_Round(Ref<HoverDroneSpawnGroup> initial, Ref<HoverDroneSpawnGroup> respawn,
                  float duration);
  void SubscribeToAnnouncer();
  void CheckWaveRespawn(const Ref<HoverDroneSpawnGroup>& initial,
                        const Ref<HoverDroneSpawnGroup>& respawn);
  void ResetEncounters();
  void StopCommentary();
  void RezovudovSays(const Ref<VPDialogueData>& line);
  void SetAmbientLarvae(bool enabled);
  // The group is passed by value because a coroutine keeps its own copy of such a parameter; a
  // reference could dangle once the routine has been suspended. C_Round does the same, while
  // CheckWaveRespawn is a plain call and can take references.
  Routine SubscribeToDrones(Ref<HoverDroneSpawnGroup> group);
  void OnDroneKill(VPEnemy& enemy);
  Routine FlashesRoutine();
  void ReleaseMech();
  void Play(const Ref<VPAudioEvent>& sound);

  Ref<VPDialogueData> DG_PRP_BadFeeling;
  Ref<VPConversationBeatData> CB_StadiumIntro;
  Ref<VPDialogueData> DG_HRN_Round1Commentary;
  Ref<VPConversationBeatData> CB_Round2Intro;
  Ref<VPDialogueData> DG_HRN_Round2Commentary;
  Ref<VPConversationBeatData> CB_Round3Intro;
  Ref<VPDialogueData> DG_HRN_Round3Commentary;
  Ref<VPConversationBeatData> CB_GameSuccess;
  // With these defaults the three rounds add up to 90 seconds.
  float Round1Duration = 30.0f;  // seconds
  float Round2Duration = 30.0f;
  float Round3Duration = 30.0f;
  int _numToRespawnAt = 3;
  Ref<HoverDroneSpawnGroup> Wave1_InitialDrones;
  Ref<HoverDroneSpawnGroup> Wave1_RespawnDrones;
  Ref<HoverDroneSpawnGroup> Wave2_InitialDrones;
  Ref<HoverDroneSpawnGroup> Wave2_RespawnDrones;
  Ref<HoverDroneSpawnGroup> Wave3_InitialDrones;
  Ref<HoverDroneSpawnGroup> Wave3_RespawnDrones;
  std::vector<Ref<AmbientLarvaeSpawnGroup>> Wave2_AmbientLarveSpawners;
  Ref<OwlTurretBrain> Ref1;
  Ref<SceneObject> SoccerBallDebrisRoot;
  Ref<VPSpawnPoint> StadiumResetSpawnPoint;
  Ref<VPDialogueSource> PADialogueSource;
  Ref<JumbotronTalker> ZrvJumbotron;
  Ref<Animator> EnvironmentAnimator;
  Ref<Animator> PlatformAnimator;
  Ref<PoolOfLights> panelLights;
  Ref<Transform> lift;
  Ref<SceneObject> flashParent;
  Ref<MechCollisionTrigger> enterTrigger;
  Ref<SpaSaveProgressor> spaSave;
  Ref<VPAudioEvent> SFX_InHallwayLoop;
  Ref<VPAudioEvent> SFX_CrowdCheerSwell;
  Ref<VPAudioEvent> SFX_WrestlingBellRing;
  Ref<VPAudioEvent> SFX_TripleWrestlingBellRing;
  Ref<VPAudioEvent> SFX_Celebrate;
  Ref<VPMusicEvent> soccerMusic;

  Ref<VPNpc> Daverud;
  Ref<VPNpc> Rezovudov;
  bool daverudResonanceSetting = false;
  DialogueInstancePtr currentRoundInstance;
  std::vector<Ref<FlashFx>> flashes;
  std::vector<Ref<VPEnemy>> currentEnemiesActive;
  Ref<Transform> mechParent;
  // These are separate flags, not one state, so code that ends or restarts the games has to bring
  // each of them back to a matching value.
  bool _stadiumGamesInProgress = false;
  bool _currentRoundInProgress = false;
  bool _playerCompletedSuccessfully = false;
  bool _movementLocked = false;
  bool lifted = false;
  bool registered = false;
  int round = 0;
  // With k_respawnRetry at 1.0, a top-up refused at game time 12.0 is not tried again before 13.0.
  float lastRespawnAttempt = -1.0f;  // game time; below 0 before the first
};
VP_ENUM(SoccerStadiumSequence::EnvironmentPropertyState, ForcefieldEnable, LightsOff, GameShow,
        FieldFocusTarantula, SpaNormal, ForcefieldDisable, FieldFocusHusky, FieldFocusHealthGoth);

}  // namespace vp
