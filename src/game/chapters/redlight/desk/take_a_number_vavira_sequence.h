#pragma once

#include <vector>

#include "game/chapters/redlight/desk/base_vavira_sequence.h"

namespace vp {

class NowServing;
class SlidingDoor;
class VPAudioEvent;
class VPObject;
class VPTickerDispenser;

/// The first talk with Vavira: take a number from the dispenser, and the door behind the desk
/// opens on the way to Vude's.
class TakeANumberVaviraSequence final : public BaseVaviraSequence {
 public:
  static constexpr int kTicketsForRespectBark = 5;
  static constexpr float kTicketTalkDelay = 3.0f;  ///< Seconds from the unlock to the ticket talk.
  static constexpr float kNoZodidaDelay = 40.0f;   ///< Seconds after leaving by the open door.

  void OnExitTrigger() override;
  void OnEnterTrigger() override;
  void VaviraPointExit() override;
  /// Pausing stops the talk instead; unpausing does nothing.
  void SetMainConvoPaused(bool paused) override;
  /// Every 0.2 s, whatever it is asked.
  void TryPlayingAgainInSeconds(float seconds) override;
  void BlackoutEffectStart() override;

  void PlayerTookNumber();
  void BugBotherBark();
  /// Does nothing.
  void TooManyTicketsBarlk() {}

  bool HasTakenNumber() const { return playerTookNumber; }
  bool HasHeardMainConvo() const { return heardMainConvo; }
  bool HasSwitchedConvo() const { return hasSwitchedConvo; }
  int GetNumbersTaken() const { return numbersTaker; }

 protected:
  void WhenStarted() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(TakeANumberVaviraSequence);

  bool IsTicketRoutineRunning() const;
  void StartTicketRoutine(Routine routine);
  void AbortInternal(const Ref<BaseVaviraSequence>& sequence);
  void OpenDoorAndPointOut();
  Routine GrabANumberSmallConvo();
  Routine GrabbedTicket();
  Routine WaitingForTicketInfrontOfBeetle();
  Routine TurnOnLastSequenceIfInternalFail();

  Ref<VPConversationBeatData> exitEarly;
  Ref<VPConversationBeatData> grabbedTicket;
  Ref<VPBarkContainer> bark_SomeInteraction;
  Ref<VPBarkContainer> bark_TooManyTickets;
  Ref<VPBarkContainer> bark_RoroBlackOut;
  Ref<VPBarkContainer> bark_TakeANumber;
  Ref<VPBarkContainer> bark_RespectSystem;
  Ref<VPHurryUpDialogueUnit> hurryTakeNumber;
  Ref<VPTickerDispenser> ticketDisp;
  Ref<SlidingDoor> door;
  Ref<NowServing> nowServing;
  Ref<VPAudioEvent> shotDown;
  Ref<BaseVaviraSequence> FistInternalSequence;
  Ref<BaseVaviraSequence> SecondInternalSequence;
  Ref<SceneObject> nozodidaSequence;
  Event<> CompletedTicket;

  BarkInstancePtr bugBotherInstance;
  BarkInstancePtr bark_RoroBlackOutInstance;
  BarkInstancePtr takeNumberBarkInstance;
  HurryUpInstancePtr takeNumberInstance;
  std::vector<Ref<VPObject>> allTickets;
  bool playerTookNumber = false;
  bool heardMainConvo = false;
  bool hasSwitchedConvo = false;
  bool canPointExit = false;
  int numbersTaker = 0;
  RoutineHandle grabbedTicketRoutine;
};

}  // namespace vp
