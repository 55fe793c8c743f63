#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class LoopingSequencesManager;
class VPNpc;

/// Ambient characters who repeat one conversation while the player is around, and break off when
/// the player comes close or touches them. A quiet time, the bump, follows each interruption.
class BaseLoopingSequence : public VPSequenceBigCoroutine {
 public:
  /// The first play is then only `preLoopingSequence`, and the loop needs another.
  bool hasPreloopingSequence = false;
  bool hasPlayedPreLoop = false;
  Ref<VPConversationBeatData> preLoopingSequence;
  Ref<LoopingSequencesManager> loopingManager;
  Ref<VPConversationBeatData> mainLoopCovnersation;
  /// Of the conversation before the loop, or of the loop. Null before either.
  BeatInstancePtr mainConversationInstance;

  /// One for each approach of the player, in order; after them come the barks.
  std::vector<Ref<VPConversationBeatData>> interruptingConversations;
  Ref<VPBarkContainer> bc_afterConversationInterruptions;
  Ref<VPBarkContainer> bc_OnHitBarks;
  Ref<VPBarkContainer> bc_OnGrabBark;
  Ref<VPBarkContainer> bc_OnPhysicalInteractionBark;
  /// After an approach, the loop waits for `ContinueLoopingAfterPausedBark`.
  bool shouldPauseAfterInterrupt = false;
  bool mechShouldStopMovementOnInterrupt = false;
  /// The length of the bump, in seconds.
  float interrupBumper = 5.0f;
  /// Its lines may start and end the blackout.
  bool hasBlackout = false;
  Ref<VPNpc> npcLooping;

  /// For an approach only.
  Event<> onStartInterrupting;
  /// At the end of every bump.
  Event<> onEndInterrupting;

  /// Asks the stage manager for a start.
  void InitializeLoopingSequence();
  /// The loop's own routine outlives an abort and starts the conversation again: only so can
  /// several loops sound at once, although each start aborts the one before.
  void AbortSequence() override;

  /// When the player comes close.
  virtual void CloseByInterrupt();
  /// When an approach with nothing left to say should pause the loop.
  virtual void ShouldPauseConversation() {}
  virtual void ContinueLoopingAfterPausedBark() { _continueLooping = true; }
  /// When the player comes back, and when they leave.
  virtual void StartUnpauseSequence();
  virtual void PauseThisLoopingSequence();
  /// The callback comes after the bump.
  virtual Routine TryInterruptWithConvo(Ref<VPConversationBeatData> convoInterrupt,
                                        std::function<void()> callBack);

  void OnHitBarkEvent();
  void OnGrabBarkEvent();
  void OnAnyPhysicalInteraction();
  Routine PhysicalInterrup(BarkInstancePtr bark);

  /// During an interruption and its bump.
  bool IsInterrupt() const { return isInterrupting; }
  bool HasInterrupted() const { return interruptCount > 0; }
  bool IsMainConversationPlaying() const;
  void SetLoopingManager(Ref<LoopingSequencesManager> manager) { loopingManager = manager; }

 protected:
  Routine SequenceBody() override;
  /// Every frame while the loop plays.
  virtual void InConversationListener() {}
  void WhenDisabled() override;

  /// Also while it is paused or interrupted.
  bool IsMainConversationActive() const;
  Routine CanInterruptAgainBump(float seconds);

  std::vector<BeatInstancePtr> interruptingConversationInstance;
  BarkInstancePtr _instanceAfterConvoBarks;
  BarkInstancePtr _instanceOnHitBark;
  BarkInstancePtr _instanceOnGrabBark;
  BarkInstancePtr _instanceOnPhysicalInteractionBark;
  bool _continueLooping = false;
  bool isInterrupting = false;
  int interruptCount = 0;
  bool _mainInterruptComplete = false;
  bool hasExit = false;

 private:
  VP_DESCRIBED(BaseLoopingSequence);

  void Initialize();
  void LookAtMech();
  void SubscribeToBlackouts();
  Routine C_MainLoop();
  Routine C_CloseByInterruption();
  Routine C_InterruptWithNextConversation();
  Routine C_InterruptWithBark();
  Routine C_Bark(BarkInstancePtr bark);
  Routine C_WaitToContinue();
  Routine C_PauseAfterInterruption();
  void StartPhysicalInterruption(Ref<VPBarkContainer> barks, BarkInstancePtr& instance);
  RoutineHandle StartBump() { return Run(CanInterruptAgainBump(interrupBumper)); }
  void PauseMainConversation(bool releaseNpcs);
  void ResumeMainConversation();
};

}  // namespace vp
