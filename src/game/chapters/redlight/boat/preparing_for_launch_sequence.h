#pragma once

#include <vector>

#include "game/chapters/redlight/boat/lazy_river_boat_controller.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/moments/vp_moments_sequence.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class AutoMechMovementController;
class EnemyEncounterGroup;
class EnvironmentProperties;
class LoadMilestoneAction;
class RestrictionController;
class TimelinePlayer;
class VarididBrain;
class VPMusicEvent;
class VPNpc;
class VPSpawnPoint;

/// The boat ride down the lazy river once the player holds the oar: the mech is taken from the
/// player and parked before the boat, a timeline plays the ride and calls the steps below, the mech
/// jumps aboard, a drone battle runs on the way, the outdoor light blends toward the ending, and
/// the next chapter loads.
class PreparingForLaunchSequence_New final : public VPSequenceBigCoroutine {
 public:
  static constexpr float k_watchTurnSpeed = 0.7f;
  static constexpr float k_aboardTurnSpeed = 10.0f;
  static constexpr float k_aboardMinAngle = 5.0f;
  static constexpr float k_parkDelay = 2.0f;
  static constexpr float k_parkSeconds = 3.0f;
  static constexpr float k_endBeforeTimeline = 1.0f;
  static constexpr float k_mostlyDefeatedShare = 0.7f;
  static constexpr float k_mostlyDefeatedSeconds = 25.0f;
  static constexpr float k_giveBackDelay = 1.0f;
  static constexpr int k_postProcessOrder = 100;

  /// Only with the oar; a seen ride is not refused.
  bool ArePrerequisitesMet() override;

  // Called by the ride's timeline.
  void SetUpMech() {}
  void EnterGreenhouse() {}
  void ExitGreenhouse() {}
  void AllAboard();
  void StartDroneBattle();
  void EndDroneBattle();
  void DoEnding();

  void OnSceneResetStart();
  void OnSceneResetComplete();
  void OnTransitionOut();
  void PostProcess(EnvironmentProperties& insideProps, EnvironmentProperties& outsideProps);

  bool IsAllAboard() const { return _isAllAboard; }
  float GetEnvPropsBlend() const { return _envPropsBlend; }

 protected:
  Routine SequenceBody() override;
  void WhenWoken() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(PreparingForLaunchSequence_New);

  Routine C_WatchVaridid();
  Routine C_AllAboard();
  Routine C_Battle();
  Routine C_Ending();
  Routine C_BlendEnvironment();
  void RemovePostProcess();
  void ListenToSceneResets(bool listen);

  Ref<TimelinePlayer> _boatrideTimeline;
  Ref<VarididBrain> _varidid;
  Ref<AutoMechMovementController> _autoMech;
  Ref<RestrictionController> _restrictionController;
  std::vector<VPRestrictableAbility> _restrictions{
      VPRestrictableAbility::AnyTool, VPRestrictableAbility::MechJump,
      VPRestrictableAbility::SwapPerspective, VPRestrictableAbility::MechThrottle};
  Ref<VPSpawnPoint> _overrideSpawn;
  Ref<LoadMilestoneAction> _loadMilestoneAction;
  std::vector<Ref<SceneObject>> _killZoneTriggerParents;
  Ref<Transform> _mechAttentionPoint;
  Ref<Transform> _startSequenceMechPos;
  Ref<Transform> _mechPreboard;
  Ref<Transform> _mechBoatParent;
  Ref<SceneObject> _inBoatOar;
  Ref<SceneObject> _varididRoot;
  Ref<SceneObject> _timelineVarididRoot;
  Ref<VPNpc> _timelineVarididNpc;
  Ref<VPBarkContainer> _battle1ResetBarks;
  Ref<EnemyEncounterGroup> _encounter1;
  Ref<EnvironmentProperties> _endingEnvProps;
  float _envPropsBlendDuration = 3.0f;
  /// Not used by the ride.
  LazyRiverBoatController::Checkpoint _boatCheckpoint;

  Ref<Transform> _mechRoot;
  Ref<Transform> _originalMechParent;
  BarkInstancePtr _deathBarks;
  bool _isAllAboard = false;
  float _envPropsBlend = 0.0f;
  bool _postProcessInStack = false;
  RoutineHandle _watchRoutine;
  RoutineHandle _allAboardRoutine;
  RoutineHandle _battle1Routine;
  RoutineHandle _endingRoutine;
};

/// The older form of the ride, told in sequence moments, with its music.
class PreparingForLaunchSequence final : public VPMomentsSequence {
 public:
  static constexpr float k_musicFadeIn = 0.2f;
  static constexpr float k_musicFadeOut = 1.0f;

  bool ArePrerequisitesMet() override;
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void AbortSequence() override;
  void CleanUpSequence() override;
  void MarkFinished() override;

 private:
  VP_DESCRIBED(PreparingForLaunchSequence);

  void StopMusic();

  Ref<VPMusicEvent> music;
};

}  // namespace vp
