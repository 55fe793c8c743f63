#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/math/curve.h"
#include "game/chapters/plaza/dating/dating_sequence_container.h"
#include "game/chapters/plaza/razoze_sequence.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class DatingButton;
class Material;
class Renderer;
class VPAudioEvent;
class VPObject;
class VudeNPC;

/// Another way of running the dating show at Vude's bar, with any number of dates, whose
/// contestants, Razoze and Vude react at once with lines of their own to what the player does.
class NewDatingSequence final : public RazozeSequence, public IAbilityRestricter {
 public:
  enum class DatingSequenceState {
    Intro = 0,
    LookingForTable = 1,
    DatingGameIntro = 2,
    DatingGame = 3,
    Wrapup = 4,
    Finished = 5,
  };

  static constexpr float kDrinkTeleportAfter = 15.0f;  // seconds of trying to reach the drink
  static constexpr float kStopTeleportAfter = 10.0f;   // seconds of trying to reach a stop
  /// The set has turned this often when the last date's contestant comes out.
  static constexpr int kLastDateShownAfterSpins = 3;

  // Set in the scene.
  Ref<VPDialogueData> introConversation;
  Ref<VPDialogueData> razozeAsksYouToScoreATable;
  Ref<VPDialogueData> razozeTropicalDrinkComment;
  Ref<VPDialogueData> derudEnd;
  std::vector<Ref<VPDialogueData>> razozeWalkAwayDuringIntroBark;
  std::vector<Ref<VPDialogueData>> razozeReturnBarks;
  std::vector<Ref<VPDialogueData>> vudeWalkAwayDuringIntroBark;
  std::vector<Ref<VPDialogueData>> vudeReturnBarks;
  std::vector<Ref<VPDialogueData>> vudeBarks;
  Ref<VPDialogueData> vudeSafetyBark;
  Ref<VPConversationBeatData> vudeDatingShowIntro;
  Ref<VPConversationBeatData> normalEnd;
  Ref<VudeNPC> vude;
  std::vector<DatingSequenceContainer> allDatingSequences;
  Ref<VPObject> drink;
  std::vector<Ref<SceneObject>> snacks;
  Ref<Transform> razozeGrabDrinkTarget;
  Ref<Transform> openTableRazozePosition;
  Ref<Transform> razozeDatingSequencePos;
  Ref<Transform> buttonRaiseTarget;
  Ref<Transform> chairLockTransform;
  Ref<Transform> derudEndPoint;
  Ref<Transform> spinRoot;
  Ref<DatingButton> dateButton;
  std::vector<Ref<Renderer>> introLights;
  Ref<VPAudioEvent> gameshowMusic;
  Ref<VPAudioEvent> applauseSound;
  Ref<VPAudioEvent> buzzerSound;
  Ref<VPAudioEvent> popSound;
  /// Maps the set's turn, 0 to 1, to its share.
  Curve rotationCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  /// The wrap-up takes the player to Derud instead of the normal ending.
  bool playDerudEndSequence = false;

  // Run-time state.
  DatingSequenceState datingSequenceProgress = DatingSequenceState::Intro;
  int dateIndex = 0;
  DialogueInstancePtr currentPlaybackInstance;
  BeatInstancePtr currentConversationBeat;
  bool sequencePlayed = false;
  bool playerInBar = false;
  bool playerFullyOutside = false;
  bool playerLockedToChair = false;
  int timesSpun = 0;
  std::vector<Ref<Material>> lightMatInsts;
  RoutineHandle swappingToNextDateRoutine;
  RoutineHandle razozePressButtonCoroutine;

  /// The date being played; none before the first.
  DatingSequenceContainer* currentDatingSequence();

  /// Refused once the body has started, also after an abort.
  void TryPlaySequence(bool force) override;
  void SetPlayerInBar();
  void SetPlayerOutOfBar();
  void SetPlayerOutside() { playerFullyOutside = true; }
  void SetPlayerInside() { playerFullyOutside = false; }
  void LockPlayerToChair();
  bool IsPermitted(VPRestrictableAbility ability) const override;

  void HandleButtonPressPlayer();
  void HandleButtonPressRazoze();
  void OnDatePressButton() { SwapToNextDate(false); }
  void HandleDatePressButton() { SwapToNextDate(false); }
  void SwapToNextDate(bool playerEnded);
  void ForwardDateEndsDate();
  void ForwardGrabFoodInterrupt();
  void ForwardGrabDrinkInterrupt();
  void ForwardThrowFoodInterrupt();
  void ForwardTooCloseInterrupt();
  void ForwardRazozeGossip();
  void ForwardNotificationReaction();
  void VudeSafetyBark();
  void RandomVudeBark();
  void RazozePressbutton(bool playDialogue);
  void ResumeCurrentDatingSequenceController();
  void LookAtPlayer();
  void LookAtDateNpc();
  void LookAtVude();
  void PlayApplause();
  void SpawnSnacs();
  void PlayDatingShowIntroAnimation() {}

  void SetPaused(bool isPaused) override;
  void CleanUpSequence() override;

 protected:
  Routine Sequence() override;
  void PlayPauseAudio() override;

 private:
  VP_DESCRIBED(NewDatingSequence);

  void EveryFrame() override;
  void WhenDestroyed() override;

  void SetRestricting(bool on);
  void BindShowEvents(bool bind);
  /// Razoze flies to the stop, and is put there when it takes longer than `teleportAfter`.
  Routine GoToStop(Ref<Transform> stop, float teleportAfter, bool leaveWhenPlayerOut);
  /// Razoze stays near the player a moment, then the show is left.
  Routine LeaveForPlayer();
  Routine SwapRoutine(bool playerEnded);
  Routine SpinSet(float duration);
  Routine RaiseButton();
  Routine RazozeToButton(bool playDialogue);
  Routine SnacksRoutine();

  bool restricting = false;
  bool showEventsBound = false;
  /// Where `currentDatingSequence` lies in `allDatingSequences`; -1 for none.
  int currentIndex = -1;
};
VP_ENUM(NewDatingSequence::DatingSequenceState, Intro, LookingForTable, DatingGameIntro, DatingGame,
        Wrapup, Finished);

}  // namespace vp
