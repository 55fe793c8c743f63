#pragma once

#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class DataBodyCollisionTrigger;
class GenericNPCBrain;
class SetNpcsToStartleSequenceMoment;
class TutorialController;
class VPCustomDialogueActionHandle;
class VPObject;

/// A short chat between Razoze and a bystander of the plaza, which starts when the player lingers
/// by them. Walking away, hitting or speaking at the bystander, or grabbing a watched object makes
/// Razoze answer at the conversation's next stopping point. Derived sequences replace the body.
class NewRazozeConversationSequence : public VPSequenceBigCoroutine {
 public:
  static const VPCustomDialogueActionHandle cda_SetStopPoint;
  static const VPCustomDialogueActionHandle cda_SetNoBark;

  Ref<GenericNPCBrain> brain;
  bool hasRunPos = false;
  Ref<Transform> runPos;  ///< Where the bystander runs after a stop that ends the conversation.
  Ref<VPConversationBeatData> razozeConversation;
  /// Without it, only a grab of a watched object barks, and nothing ends the conversation early.
  bool hasStoppingPoint = false;
  Ref<DataBodyCollisionTrigger> enterTrigger;
  Ref<DataBodyCollisionTrigger> extiTrigger;
  Ref<VPBarkContainer> exitBark;
  Ref<SetNpcsToStartleSequenceMoment> startleMomment;
  Ref<VPBarkContainer> talkBark;
  Ref<VPBarkContainer> hitNpcBark;
  float chanceOfBarking = 0.5f;
  float secondsBeforeAnotherChanceSpeakAndHit = 40.0f;
  Ref<Transform> razozeGoalTalk;  ///< Unset: she hovers near the player.
  Ref<Transform> razozeGoalLook;  ///< Unset: she looks at the player.
  /// Another conversation may end this one to start itself.
  bool shouldStopForNextSequence = false;
  bool isTourConversation = false;
  std::vector<Ref<VPObject>> vPObjectsToListen;
  Ref<VPBarkContainer> grabBark;
  Ref<VPBarkContainer> dropBark;
  Event<> exitedSequence;
  bool canReactToRazoze = false;
  Ref<Animator> animator;
  /// The player must stay `startConvoSeconds` in the trigger first.
  bool shouldCheckIntent = true;
  bool splitConvo = false;
  Ref<DataBodyCollisionTrigger> beforeStartConvo;
  Ref<VPConversationBeatData> beforeConvoDialogue;
  float startConvoSeconds = 4.0f;

  // Run-time state.
  Ref<TutorialController> controller;
  BarkInstancePtr exitInstance;
  BarkInstancePtr talkBarkInstance;
  BarkInstancePtr hitBarkInstance;
  BarkInstancePtr grabInstanceBark;
  BarkInstancePtr dropInstanceBark;
  bool hasInterrupted = false;
  /// Cleared by "NPC_SetNoBark": later stops end the conversation silently.
  bool canBark = true;
  bool isCheckingForIntent = false;
  BeatInstancePtr convoInstance;
  BeatInstancePtr preDialgue;
  RoutineHandle checkConvo;
  bool continueWithNextPart = false;
  bool inStopProcess = false;
  bool canBarkSpeak = true;
  bool canBarkHit = true;

  Ref<TutorialController> GetController() const { return controller; }
  bool Interrupted() const { return hasInterrupted; }
  bool InStopProcess() const { return inStopProcess; }

  void MarkFinished() override;
  void AbortSequence() override;
  virtual void ObjectWasGrabbed();
  virtual void OnPlayerExit();

  void OnPlayerEnter();
  void OnBeforeStart();
  void StartConversation();
  void PlayerSpokeNearNpc();
  void NPChitBark();
  void ObjectWasDropped();
  void DripTalkBark();
  void ReactToRazoze();
  void RemoveListenersObj();

 protected:
  Routine SequenceBody() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

  Routine CheckConvoIntent();
  Routine StopCurrConvoAndStartThis(Ref<NewRazozeConversationSequence> current);
  Routine StartWithSmallPauseOnEnter();
  Routine WaitForStoppingPoint(BarkInstancePtr bark, bool abortAfterBark);
  Routine SpeakBarkTimer(float t);
  Routine HitBarkTimer(float t);
  Routine DroppedRoutine();

 private:
  VP_DESCRIBED(NewRazozeConversationSequence);

  void RemoveListeners();
};

}  // namespace vp
