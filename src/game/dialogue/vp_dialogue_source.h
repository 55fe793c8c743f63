#pragma once

#include <array>

#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"

namespace vp {

class VPNpc;

/// The voice of one character: a queue of lines whose head is being spoken. It schedules
/// interrupts, resumes what they cut, dispatches the lines' actions and ticks attached hurry-ups.
class VPDialogueSource : public Component {
 public:
  using OutputType = VPDialogueAction::OutputType;

  /// When any source starts a line.
  static Event<DialogueInstancePtr> onAnyNpcSpeak;

  /// Empty when the directory has no such character.
  static Ref<VPDialogueSource> OfCharacter(NpcIdentity identity);

  /// Runs once, at waking or at the first play.
  void Init();
  virtual void InitializeFromNpc(Ref<VPNpc> npc);

  /// The head of the queue, or null.
  DialogueInstancePtr GetCurrentPlayBackInstance() const;
  /// A stopped line counts until the next update drops it.
  bool IsPlaying() const { return !dialogueQueue.empty(); }
  bool IsStopOrInterruptQueued() const { return pendingInterrupt || pendingStop; }
  bool IsWaitingToInterrupt(const VPDialoguePlaybackInstance& instance) const;
  std::string GetQueueSummary() const;

  DialogueInstancePtr QueueDialogue(Ref<VPDialogueData> clip,
                                    const BeatInstancePtr& owningBeat = nullptr);
  /// Without `clearQueue`, a line that was playing sounds on, and starts again afterwards.
  DialogueInstancePtr PlayDialogueImmediately(Ref<VPDialogueData> clip,
                                              const BeatInstancePtr& owningBeat = nullptr,
                                              bool clearQueue = false, float clipInTime = 0.0f);
  DialogueInstancePtr PlayDialogueImmediately(DialogueInstancePtr instance, bool clearQueue);
  /// Plays at once; the handle ends with the line.
  RoutineHandle PlayAndAwaitDialogue(Ref<VPDialogueData> data, bool clearQueue = false,
                                     float clipInTime = 0.0f);
  RoutineHandle PlayAndAwaitDialogue(Ref<VPDialogueData> data, DialogueInstancePtr& instance,
                                     bool clearQueue = false);

  /// Cuts in now or at the current line's next start point. Null when the line or a beat refuses.
  InterruptDataPtr TryInterruptWith(Ref<VPDialogueData> clip, bool force = false,
                                    bool killAfterInterrupt = false);
  InterruptDataPtr TryInterruptWith(const DialogueInstancePtr& instance, bool force = false,
                                    bool killAfterInterrupt = false);
  /// These two answer an empty handle while either is pending.
  RoutineHandle TryInterruptAfterDelay(DialogueInstancePtr instance, float delay, bool force,
                                       bool killAfterInterrupt);
  RoutineHandle StopAfterDelay(DialogueInstancePtr instance, float delay);

  void StopCurrent();
  void StopCurrentAtNextInterruptPoint();
  void StopAndRemoveAllDialogueFromQueue();
  void StopAndRemoveDialogueFromQueue(Ref<VPDialogueData> line);
  void RemoveFromQueue(DialogueInstancePtr instance);

  bool TrySetConversationBeatOwner(const BeatInstancePtr& beat);
  void ReleaseConversationBeatOwner(const BeatInstancePtr& beat);

  DialogueSubscriptionPtr AddActionListener(const VPCustomDialogueActionHandle& actionHandle,
                                            bool shouldUnsubscribeOnAction,
                                            DialogueActionCallback lambda);
  /// For a component, which is passed over once it is destroyed.
  void AddActionListener(Ref<IDialogueActionListener> listener, OutputType outputType);
  void AddActionListener(std::shared_ptr<IDialogueActionListener> listener, OutputType outputType);
  void ReleaseActionListener(const IDialogueActionListener& listener, OutputType outputType);
  /// Asks the target's listeners in order, then the global ones. `instance` may be null.
  void HandleDialogueInstanceReachedAction(const DialogueInstancePtr& instance,
                                           VPDialogueAction& action);
  void ManuallyTriggerDialogueAction(VPDialogueAction& action);

  static void CheckInitializeGlobalActions();
  static void CheckClearGlobalActions();
  static void AddGlobalActionListener(DialogueSubscriptionPtr subscription);
  static void ReleaseGlobalActionListener(const CustomDialogueActionSubscription& subscription);
  /// Asks the newest subscription first.
  static bool TryHandleActionAsGlobal(const VPDialogueAction& action);

  HurryUpInstancePtr AttachHurryUpContainer(Ref<VPHurryUpDialogueUnit> unit);
  void AttachHurryUpContainer(HurryUpInstancePtr hurryUpInstance);
  void DetachHurryUpContainer(const HurryUpInstancePtr& hurryUpInstance);
  const std::vector<HurryUpInstancePtr>& GetAttachedHurryUps() const { return _attachedHurryUps; }

  void SyncEmitterPosition();
  /// Moves the audio target to the layer by which lines play in that space.
  void SetDialogueTargetSpace(VPSpaces space);

  /// What the voice follows; the source's own transform when unset.
  Ref<Transform> audioTarget;
  VPAudio::VPAudioSpatializationData fallSettings;
  bool bypassRoomAcoustics = false;
  /// Set by scenes that speak over a public-address system; the voice itself ignores it.
  bool bypassResonanceRooms = false;

  std::vector<DialogueInstancePtr> dialogueQueue;
  /// All lines play through this one event.
  Ref<VPAudioEvent> backingEvent;
  BeatInstancePtr conversationBeatOwner;
  Ref<VPNpc> ownerNpc;
  Event<DialogueInstancePtr> onSpeak;

 protected:
  void WhenWoken() override;
  void WhenDestroyed() override;
  void WhenQuitting() override;

 private:
  VP_DESCRIBED(VPDialogueSource);
  friend class VPDialoguePlaybackInstance;

  /// One of the two is set.
  struct ActionListener {
    IDialogueActionListener* Get() const { return record ? record.get() : component.Get(); }

    Ref<IDialogueActionListener> component;
    std::shared_ptr<IDialogueActionListener> record;
  };

  void EveryFrame() override;
  /// Room for the lines that it queues and plays, so that speaking takes nothing from the heap.
  void ReserveLines();
  void UpdateHead();
  void StartNextInQueue();
  void BindAudio(VPDialogueData& line);
  void ExecutePlayClip(const DialogueInstancePtr& instance);
  void DropFromQueue(FunctionRef<bool(const VPDialoguePlaybackInstance&)> shouldDrop);
  RoutineHandle Await(DialogueInstancePtr instance);
  Routine C_InterruptAfterDelay(DialogueInstancePtr instance, float delay, bool force,
                                bool killAfterInterrupt);
  Routine C_StopAfterDelay(DialogueInstancePtr instance, float delay);
  void DispatchHere(const DialogueInstancePtr& instance, VPDialogueAction& action);

  static inline bool hasInitializedGlobalActions = false;

  std::array<std::vector<ActionListener>, ToInt(OutputType::COUNT)> actionListeners;
  std::vector<HurryUpInstancePtr> _attachedHurryUps;
  RoutineHandle pendingInterrupt;
  std::weak_ptr<VPDialoguePlaybackInstance> pendingInterrupter;
  RoutineHandle pendingStop;
  bool hasInited = false;
};

}  // namespace vp
