#pragma once

#include "game/dialogue/legacy/legacy_dialogue_clip.h"

namespace vp {

/// The older dialogue player, kept for scenes that still carry it. It plays its queue straight on
/// the spatial source of its own object. New content uses `VPDialogueSource`.
class KLBDialogueSource final : public Component {
 public:
  using Instance = std::shared_ptr<DialoguePlaybackInstance>;

  enum class ClipInsertBehavior { insertAtEnd, insertAfterCurrent, interruptCurrent };

  bool IsPlaying() const { return framesSinceNotPlaying < 2; }
  bool IsPlayingInterruption() const;
  std::optional<DialogueSegment> GetCurrentDialogueSegment() const;
  /// The current clip comes first.
  const std::vector<Instance>& GetClipQueue() const { return clipQueue; }

  /// At the end of the queue.
  void PlayClip(Ref<AudioClip> audioClip);
  void PlayClip(const NPCDialogueClipPtr& dialogueClip);
  /// Null before it has woken.
  Instance enqueueClip(const NPCDialogueClipPtr& clip, ClipInsertBehavior insertBehavior,
                       bool isInterruption = false);
  void ForcePlayClipInterrupt(const NPCDialogueClipPtr& clip);
  void ForcePlayClipOverwrite(const NPCDialogueClipPtr& clip);
  void PurgePlaybackClipFromQueue(Instance instance);
  /// What sounds now plays out.
  void PurgeAllDialogue() { clipQueue.clear(); }

  /// Null when refused. With a record scratch, the answer is the scratch, which plays first.
  Instance InterruptWithClip(Ref<AudioClip> audioClip, bool enqueueIfCantInterrupt,
                             bool stackInterruptions);
  Instance InterruptWithClip(const NPCDialogueClipPtr& clip, bool enqueueIfCantInterrupt,
                             bool stackInterruptions, bool forceNoRecordScratch);
  /// Ignored while another waits.
  void InterruptOnDelay(float seconds, NPCDialogueClipPtr clip);

  void PitchDownPause(float s);
  void PitchUpUnpause(float s);

  bool recordScratchOnInterrupt = false;
  NPCDialogueClipPtr recordScratchClip;
  /// Paused during a scratch and its interruption.
  Ref<SpatialAudioSource> musicToPause;

 private:
  VP_DESCRIBED(KLBDialogueSource);

  void WhenWoken() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  void UpdateFastForward();
  void PauseSoundingHead();
  void SetPitch(float pitch);
  Routine C_InterruptOnDelay(float seconds, NPCDialogueClipPtr clip);
  Routine C_UnpauseMusic(float delay);
  Routine C_RampPitch(float from, float to, float seconds);

  Ref<SpatialAudioSource> mAudioSource;
  std::vector<Instance> clipQueue;
  int framesSinceNotPlaying = 0;
  bool interruptingOnDelay = false;
  bool playFaster = false;
  float playbackSpeed = 1.0f;
};
VP_ENUM(KLBDialogueSource::ClipInsertBehavior, insertAtEnd, insertAfterCurrent, interruptCurrent);

}  // namespace vp
