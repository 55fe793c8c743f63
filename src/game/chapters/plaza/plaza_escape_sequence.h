#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class InteriorElevator;
class MechSlidingDoor;
class MechSzaduzo;
class VPMusicEvent;
class VPNpc;
class VPObject;
class VPSceneRoot;
class VPSpawnPoint;
class IGrabber;

/// The mech's first chase, out of the plaza through its pneumatic tubes, with Daverud coaching the
/// player at the controls: the throttle first, then the pulleys, then the plunger, each with
/// reminders until it is used. The level is cut into segments of one or more branches, each with a
/// death limit and perhaps a timer that resets the scene. It ends with the boost lesson in a race
/// with the data eater. A saved game resumes in its segment and branch. Most operations are called
/// by the scene's triggers, the scene root's events and timeline signals.
class PlazaEscapeSequence final : public VPScriptedSequence, public IAbilityRestricter {
 public:
  /// One stretch of the chase.
  struct LevelSegmentData {
    bool isTimed = false;
    float timeTilKill = 0.0f;  ///< seconds in a timed segment before the scene resets
    int DeathCountLimit = 0;
    Event<> OnDeathCountLimitReached;
    Event<> OnSkippedToSegment;
    /// By branch; may be shorter than the branches.
    std::vector<Event<>> OnSkippedToSegmentBranch;

    // Filled in when the sequence is enabled.
    int SegmentIndex = 0;
    /// By branch, empty where no spawn point has that branch.
    std::vector<Ref<VPSpawnPoint>> spawns;
    /// The highest branch index registered.
    int NBranches = 0;
    Ref<VPSceneRoot> mySceneRoot;

    VP_DESCRIBED(LevelSegmentData);
  };

  /// A named reaction: lines or, when it has any, conversation beats, played one per call.
  struct EscapeDialogue {
    std::string name;
    std::vector<Ref<VPDialogueData>> DialogueEvents;
    std::vector<Ref<VPConversationBeatData>> DialogueBeats;
    /// Each entry plays once; otherwise the list loops or repeats its last entry.
    bool ConsumeOnPlay = false;
    bool LoopClips = false;
    /// Cuts into what the character says instead of queueing behind it.
    bool PlayImmediately = false;
    bool RandomizeOrder = false;

    int lastPlayedIndex = -1;
    Ref<PlazaEscapeSequence> parent;
    bool initialized = false;
    bool usesDialogueBeats = false;

    void Reset();
    bool CanPlay() const;
    void Play();

    VP_DESCRIBED(EscapeDialogue);

   private:
    size_t Count() const {
      return usesDialogueBeats ? DialogueBeats.size() : DialogueEvents.size();
    }
    void PlayLine(const Ref<VPDialogueData>& line);
  };

  static constexpr std::string_view kStartName = "EscapeSeqStart";
  static constexpr std::string_view kFirstTubeName = "EnterFirstTube";
  static constexpr std::string_view kAtControlsName = "PlayerGoesToControls";

  bool allowTurning = false;
  bool allowJumping = false;
  Ref<VPMusicEvent> music;
  std::string OnDeathDialogueName;
  std::string OnRespawnDialogueName;
  std::string OnCheckpointRegressionDialogueName;
  std::string LevelWideRespawnDG = "GlobalRespawnDialogue";
  std::vector<LevelSegmentData> SegmentData;
  std::string ThrottleReminderKey;
  float ThrottleReminderInitialWaitDur = 0.0f;
  float ThrottleReminderSubsequentWaitDur = 0.0f;
  std::string PulleyReminderKey;
  float PulleyReminderInitialWaitDur = 0.0f;
  float PulleyReminderSubsequentWaitDur = 0.0f;
  std::string JumpReminderKey;
  float JumpReminderInitialWaitDur = 0.0f;
  float JumpReminderSubsequentWaitDur = 0.0f;
  /// The last tube, which carries the mech away from the data eater.
  Ref<MechSzaduzo> finalGooTube;
  float BoostTutorialDataEaterDeathDelay = 1.5f;
  float DelayBeforeTutorial = 0.5f;
  Ref<VPDialogueData> BoostRaceDataeater;
  Ref<VPDialogueData> BoostPushThrottle;
  Ref<VPDialogueData> BoostPressTrigger;
  Ref<VPDialogueData> BoostPressTriggerSuccess;
  Ref<VPConversationBeatData> DeathOneCB;
  Ref<VPConversationBeatData> DeathTwoCB;

  // Run-time state.
  Ref<VPNpc> Daverud;
  Ref<VPSceneRoot> mySceneRoot;
  Ref<Transform> cachePlayerPos;
  /// The index of the current segment; past the last segment, -1.
  int currSegData = -1;
  /// Indices into the dialogue list.
  std::map<std::string, size_t, std::less<>> dialogueByName;
  RoutineHandle currentReminderRoutine;
  RoutineHandle timedKillRoutine;
  RoutineHandle priorityRespawnCBCoroutine;
  BeatInstancePtr currentConversationBeatInstance;
  BeatInstancePtr priorityRespawnCBInstance;
  DialogueInstancePtr boostTutorialDiaInstance;
  int currentPriorityCBToPlay = 0;
  int currentDeathCount = 0;
  bool grabbedThrottle = false;
  bool grabbedPulleys = false;
  bool grabbedJumpThrottle = false;
  bool playerAtControls = false;
  bool checkForBoostTutorialGraphic = false;
  std::vector<Ref<MechSlidingDoor>> slidingDoors;
  std::vector<Ref<InteriorElevator>> elevators;
  int startingIndex = 0;
  int startingBranch = 0;
  bool shouldLoadOnEnable = false;

  std::vector<EscapeDialogue>& GetDialogue() { return Dialogue; }
  RoutineHandle GetBoostTutorial() const { return BoostTutorial; }

  /// Asks for a load into that segment and branch when the sequence is next enabled; segment 0 is
  /// where a new chase begins anyway.
  void SetLoadedData(int index, int branch);
  void LoadInto(int segment, int branch);

  bool IsPermitted(VPRestrictableAbility ability) const override;
  bool ArePrerequisitesMet() override { return true; }

  void PlayDialogue(std::string name);
  void UnlockTurning();
  void UnlockJump();
  void OnDeath();
  void OnRespawn();
  void OnNewCheckpointReached();
  void OnCheckpointRegression();
  void TrySkipToNextSegment();
  void ResetDeathCount() { currentDeathCount = 0; }
  void SetDeathDialogueName(std::string name) { OnDeathDialogueName = std::move(name); }
  void SetRespawnDialogueName(std::string name) { OnRespawnDialogueName = std::move(name); }
  void SetOnCheckpointRegressionDialogueName(std::string name) {
    OnCheckpointRegressionDialogueName = std::move(name);
  }
  void StartBoostTutorial();
  void DataEaterHitTube();
  void PlayerGotInFinalTube();
  void PlayOneOffDialog(Ref<VPDialogueData> line);
  void PlayOneOffConversationBeat(Ref<VPConversationBeatData> beat);

 private:
  VP_DESCRIBED(PlazaEscapeSequence);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  void RegisterSpawnPoints();
  void OnDataHandGrab(IGrabber& hand, Ref<VPObject> object);
  void SetDoorsAndElevatorsLocked(bool locked);
  void SkipToSegment(LevelSegmentData& segment, int branch);
  /// The cockpit control whose first grab ends a reminder.
  enum class Control { Throttle, Pulleys, Plunger };
  bool WasGrabbed(Control control) const;
  LevelSegmentData* CurrentSegment();
  EscapeDialogue* FindDialogue(std::string_view name);
  void StartReminder(Control until, std::string key, float initialWait, float subsequentWait);
  Routine C_Reminder(Control until, std::string key, float initialWait, float subsequentWait);
  void StartTimedKill(float seconds);
  Routine C_TimedKill(float seconds);
  Routine C_PriorityRespawn(Ref<VPConversationBeatData> beat);
  void PlayRespawnDialogue();
  void UpdateBoostGraphics();
  void SetThrottleGraphics(bool grab, bool push, bool trigger);
  Routine C_BoostTutorial();

  std::vector<EscapeDialogue> Dialogue;
  RoutineHandle BoostTutorial;
  bool boostTutorialStarted = false;
  bool hasUnlockedJump = false;
};

}  // namespace vp
