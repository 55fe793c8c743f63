#pragma once

#include <unordered_map>

#include "game/dialogue/beats/beat_interrupt_decider.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"

namespace vp {

/// One play of a conversation beat. It reserves its characters' sources while it lasts, and its
/// clock follows the audio of its own lines, so that the rest keeps in step with a delayed one.
class VPConversationBeatInstance final
    : public IDialogueActionOwner,
      public std::enable_shared_from_this<VPConversationBeatInstance> {
 public:
  enum class PlaybackState { Uninitialized, Playing, Paused, Interrupted, Finished, Aborted };

  static BeatInstancePtr PlayNewBeat(Ref<VPConversationBeatData> beatData, Ref<Component> owner,
                                     BeatInterruptDeciderPtr interruptDecider = nullptr,
                                     bool skipMissingNPCs = false, bool killConflictingCbs = false);

  void Play(Ref<VPConversationBeatData> beatData, Ref<Component> owner, bool skipMissingNPCs,
            bool killConflictingCbs);
  /// For good.
  void Stop();
  /// An interrupted beat unpauses itself; doing it from outside is an error.
  void SetPaused(bool shouldBePaused, bool unreserveNpcsWhilePaused = false);
  void SetPaused(bool shouldBePaused, bool isPauseDueToDgInterrupt, bool unreserveNpcsWhilePaused);
  /// Has no other effect.
  void SetState(PlaybackState state) { playbackState = state; }

  bool IsPlaying() const { return playbackState == PlaybackState::Playing; }
  /// Playing, paused or interrupted.
  bool IsActive() const;
  /// Seconds into `line` at the present beat time; 0 outside it.
  float InferClipPlaybackTime(Ref<VPDialogueData> line) const;
  std::string ToString() const override;

  /// For a participant's playing line that something tries to interrupt.
  InterruptDataPtr ForwardInterruptAttemptFromDialogue(
      const DialogueInstancePtr& instanceToInterrupt,
      const DialogueInstancePtr& instanceThatIsInterrupting, bool dialogueWantsToInterrupt,
      const InterruptableRegionPtr& regionData, bool killAfterInterrupt);
  /// For a participant's idle source: true lets it play the line.
  bool TryExecuteInterruptAttemptFromNonplayingSource(
      const VPDialogueSource& interruptedSource,
      const DialogueInstancePtr& potentialInterruptionInstance);

  RoutineHandle playbackCoroutine;
  Ref<VPConversationBeatData> data;
  BeatInterruptDeciderPtr interruptDecider;
  /// Seconds of beat time.
  float playbackProgress = 0.0f;
  /// The lines that it started and that have not ended.
  std::vector<DialogueInstancePtr> activeDialogue;
  PlaybackState playbackState = PlaybackState::Uninitialized;
  Ref<Component> owner;

 private:
  Routine C_Playback(bool skipMissingNPCs);
  Routine C_WatchOwner();
  Routine C_AwaitInterruption(DialogueInstancePtr interrupted, DialogueInstancePtr interrupter,
                              float timeOfCut);
  Routine C_AwaitNonspeakingInterruption(DialogueInstancePtr interrupter);

  void AdvanceClock();
  void StartLinesSince(float previousProgress, bool skipMissingNPCs);
  void SkipLine(size_t index);
  void FireStandaloneActionsSince(float previousProgress);
  void ForgetEndedLines();
  void ResumeLine(const DialogueInstancePtr& instance);
  void CleanUp();
  void SetNpcsReserved(bool shouldReserve, bool skipMissing, bool killConflictingCbs);
  void Reserve(VPDialogueSource& source, NpcIdentity identity, bool killConflictingCbs);

  /// One for each entry of the timeline.
  std::vector<bool> dialoguePlayedFlags;
  /// The playback time last seen for each line.
  std::unordered_map<Ref<VPDialogueData>, float> playbackTses;
  /// The speakers that it holds, let go of whether or not they still answer to their names.
  std::vector<Ref<VPDialogueSource>> reservedSources;
};
VP_ENUM(VPConversationBeatInstance::PlaybackState, Uninitialized, Playing, Paused, Interrupted,
        Finished, Aborted);

}  // namespace vp
