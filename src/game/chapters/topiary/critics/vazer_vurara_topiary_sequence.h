#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/math/random.h"
#include "engine/math/vector.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class ApproachEnemySculptureTrigger;
class Collider;
class EnemyEncounterGroup;
class MechCollisionTrigger;
class PlayVuraraCritiqueAction;
class RoroBarksTopiary;
class SculptureGardenRetractingWall;
class TopiaryMusicManager;
class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPSceneRoot;
class VazerVuraraSculptureDoor;
class VuraraAgentTopiary;
class WaypointPath;

/// Vazer and Vurara's tour of the sculpture garden. They greet the mech, follow it, and critique
/// each sculpture that it comes to; after two critiques an enemy sculpture wakes the first wave.
/// When the wave is down the critics reform, celebrate and vanish.
class VazerVuraraTopiarySequence final : public VPSequenceBigCoroutine {
 public:
  enum class State {
    Intro = 0,
    TourCritiques = 1,
    SculpturesAwakening = 2,
    Combat = 3,
    AllDefeated = 4
  };

  static const VPCustomDialogueActionHandle cda_SculptEyeOpen;
  static const VPCustomDialogueActionHandle cda_VazerVuraraDivide;
  static const VPCustomDialogueActionHandle cda_BallsReportHere;
  static const VPCustomDialogueActionHandle cda_BringDownWall;

  /// Metres within which a critic may start a critique.
  static constexpr float kCritiqueReachSqr = 1225.0f;
  /// Metres a follow point may wander before a critic's target moves to it, squared.
  static constexpr float kRetargetSqr = 4.0f;

  /// Starts the tour at once, as if it had come to the fight.
  bool DEBUG_StartAtCombat = false;

  /// The player came to an enemy sculpture: after two critiques it wakes the sculptures.
  void MarkEnemySculptureApproached(Ref<ApproachEnemySculptureTrigger> trigger);
  void MarkCritiqueSculptureApproached(Ref<PlayVuraraCritiqueAction> c);
  void MarkCritiqueSculptureWalkedAwayFrom(Ref<PlayVuraraCritiqueAction> c);
  void SetState(State newState) { state = newState; }
  void PlayDammageBark(float, float);
  void PlayDeathBark();
  /// Sets the members of a wave on the mech and opens their eyes.
  void AwakenSculptureWave(Ref<EnemyEncounterGroup> group);

  State GetState() const { return state; }
  int CountPlayedCritiques() const { return static_cast<int>(playedCritiques.size()); }
  Ref<PlayVuraraCritiqueAction> GetPlayingCritique() const { return playingCritique; }

  Ref<VazerVuraraSculptureDoor> tunnelDoor;
  Ref<SculptureGardenRetractingWall> wall;

 private:
  VP_DESCRIBED(VazerVuraraTopiarySequence);

  void WhenStarted() override;
  void EveryFrame() override;
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;
  Routine SequenceBody() override;

  void SetNpcsToFollowMech();
  void FollowTick();
  void TryPlayCritique(Ref<PlayVuraraCritiqueAction> c);
  RoutineHandle StartInterruption(bool withBark);
  void OpenFirstSculptureEye();
  void Divide();
  void DeveloperSkip();
  Vec3 FollowPoint(Vec3 offset) const;
  Routine C_Wander(Ref<VuraraAgentTopiary> critic);
  Routine C_IntroPaths();
  Routine C_Critique(Ref<PlayVuraraCritiqueAction> c);
  Routine C_Interrupt(bool withBark);
  Routine C_BallCalls();

  Ref<VuraraAgentTopiary> vurara;
  Ref<VuraraAgentTopiary> vazer;
  Ref<TopiaryMusicManager> musicManager;
  Ref<VPSceneRoot> sceneRoot;
  Vec3 vuraraFollowIrisOffset{-1.5f, 0.0f, 7.0f};
  Vec3 vazerFollowIrisOffset{-3.25f, 0.0f, 7.0f};
  float elTourSpeed = 3.5f;         ///< m/s
  float elTourSpeedCatchup = 7.0f;  ///< m/s
  float elHurryDistance = 10.0f;    ///< metres
  Ref<VPConversationBeatData> cb_intro;
  Ref<VPConversationBeatData> cb_firstSculptureApproached;
  Ref<VPConversationBeatData> cb_firstWaveAttacks;
  Ref<VPConversationBeatData> cb_enemiesVanquished;
  Ref<VPBarkContainer> bc_critiqueInterruptions;
  Ref<VPBarkContainer> bc_mechDamageBarks;
  Ref<VPBarkContainer> bc_mechDeathBarks;
  Ref<Transform> introVazerApproachPos;
  Ref<Transform> introVuraraApproachPos;
  Ref<WaypointPath> introVazerPath;
  Ref<WaypointPath> introVuraraPath;
  Ref<EnemyEncounterGroup> firstWaveSculptures;
  Ref<RoroBarksTopiary> roroBark;
  std::vector<Ref<VPAudioEvent>> startSculpture;
  Ref<Transform> ballCelebrationLocation;
  Ref<VPAudioEvent> sfx_BallsReportHere;

  /// The tour draws its wandering and ball calls from a stream of its own, apart from the game's.
  RandomStream randomStream{0x746f7572};
  BarkInstancePtr interruptionBarks;
  BarkInstancePtr mechDamageBarks;
  BarkInstancePtr mechDeathBarks;
  State state = State::Intro;
  bool elShouldFollowMech = false;
  bool introPathsDone = false;
  Ref<ApproachEnemySculptureTrigger> activatedEnemyTrigger;
  std::vector<Ref<PlayVuraraCritiqueAction>> playedCritiques;
  Ref<PlayVuraraCritiqueAction> approachedCritique;
  Ref<PlayVuraraCritiqueAction> playingCritique;
  BeatInstancePtr activeCritiqueConvo;
  RoutineHandle critiqueCoroutine;
  RoutineHandle interruptCoroutine;
};
VP_ENUM(VazerVuraraTopiarySequence::State, Intro, TourCritiques, SculpturesAwakening, Combat,
        AllDefeated);

/// A sculpture that Vazer and Vurara critique: the mech's coming into its trigger asks for the
/// critique, and walking off cuts it.
class PlayVuraraCritiqueAction final : public Component {
 public:
  Ref<VPConversationBeatData> beat;
  Ref<VazerVuraraTopiarySequence> sequence;
  Ref<Transform> vazerTarget;
  Ref<Transform> vuraraTarget;
  Ref<MechCollisionTrigger> mechTrigger;
  float walkAwayShellRadius = 3.0f;  ///< metres past the trigger's bounds

  /// The half size of the trigger's bounds, plus the shell.
  float GetWalkAwayRadius() const;
  bool IsPlayerOutsideWalkAwayRadius() const;

 private:
  VP_DESCRIBED(PlayVuraraCritiqueAction);

  void WhenWoken() override;
  void OnEnter();
  void OnExit();

  Ref<Collider> triggerCollider;
};

}  // namespace vp
