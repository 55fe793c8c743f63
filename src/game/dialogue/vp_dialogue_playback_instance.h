#pragma once

#include "game/audio/vp_audio_emitter.h"
#include "game/dialogue/actions/vp_dialogue_action.h"

namespace vp {

/// One use of a line on one dialogue source, shared by the source's queue and whoever asked for it.
/// All times are seconds into the clip.
class VPDialoguePlaybackInstance final
    : public IDialogueActionOwner,
      public std::enable_shared_from_this<VPDialoguePlaybackInstance> {
  /// Only `Make` names it, so that every line starts there.
  struct MadeInMake {
    explicit MadeInMake() = default;
  };

 public:
  enum class PlaybackState { Queued, PlayingClip, Interrupted, Paused, NotPlaying };

  /// A cut that is nearer than this, in seconds, happens at once.
  static constexpr float interruptPauseThreshold = 0.25f;

  /// Over all sources.
  static inline std::vector<DialogueInstancePtr> PlayingDialogues;
  /// In pause-friendly time.
  static inline float LastPlayedDialogueEndTime = 0.0f;
  static inline DialogueInstancePtr LastCompletedDialogueInst;

  /// A line that is not playing yet, and that the subtitles follow. Throws without `data`.
  static DialogueInstancePtr Make(Ref<VPDialogueData> data, Ref<VPDialogueSource> owner,
                                  const BeatInstancePtr& owningBeat = nullptr,
                                  float clipInTime = 0.0f);
  explicit VPDialoguePlaybackInstance(MadeInMake) {}
  /// Nobody speaks, and nobody has for longer than this.
  static bool NoDialoguePlayedWithinTimeDelta(float timeDelta);

  /// 0 without an emitter.
  float GetPlaybackTime() const;
  void SetPlaybackTime(float time);
  /// Empty before the first play, after a refused one, and once the sound is over.
  Ref<VPAudio::VPAudioEmitter> GetEmitter() const { return emitter.Get(); }

  bool IsPlayingClip() const { return playbackState == PlaybackState::PlayingClip; }
  bool IsInterrupted() const { return playbackState == PlaybackState::Interrupted; }
  bool IsPlayingOrInterrupted() const { return IsPlayingClip() || IsInterrupted(); }
  bool IsNotPlaying() const { return playbackState == PlaybackState::NotPlaying; }
  /// The line's own rule at this moment, whatever the state.
  bool CanInterrupt() const;
  std::string ToString() const override;

  /// For the source, which binds the line's audio first.
  Ref<VPAudio::VPAudioEmitter> Play();
  void Stop();
  void Pause();
  void Resume();
  void StopAtNextInterruptPoint(bool ignoreMaxTimeToNextPoint = false);
  void SetPlaybackState(PlaybackState newState);

  /// Null when refused. `force` overrules the line's regions, but not its beat.
  InterruptDataPtr TryInterrupt(Ref<VPDialogueData> interruptClip, bool force = false,
                                bool killAfterInterrupt = false);
  InterruptDataPtr TryInterrupt(const DialogueInstancePtr& interruptInstance, bool force = false,
                                bool killAfterInterrupt = false);
  InterruptDataPtr ExecuteInterruptImmediatelyOrOnDelay(
      const DialogueInstancePtr& interruptInstance, bool killAfterInterrupt);
  InterruptDataPtr ExecuteInterruptImmediately(const DialogueInstancePtr& interruptInstance,
                                               bool killAfterInterrupt);
  void ResumeFromInterrupt(float resumeTime);

  void TickDialogueActions();
  /// Fires the actions that are left, unless the line stopped more than a second early.
  void FinalCheckForDialogueActions();

  Ref<VPDialogueData> data;
  Ref<VPDialogueSource> owner;
  std::weak_ptr<VPConversationBeatInstance> owningBeat;
  /// Where the subtitles begin. Playing does not seek there.
  float ClipInTime = 0.0f;
  /// Change it through `SetPlaybackState`.
  PlaybackState playbackState = PlaybackState::NotPlaying;
  int frameWasPlayedAt = -1;
  bool WasInstanceStopped = false;
  float timeOfInterrupt = 0.0f;
  std::weak_ptr<VPDialoguePlaybackInstance> currentInterrupter;
  float lastActionCheckPlaybacktime = 0.0f;
  bool hasCheckedActions = false;

  /// With the new state, then the old.
  Event<DialogueInstancePtr, PlaybackState, PlaybackState> onNewPlaybackState;
  /// With the time at which it resumes.
  Event<DialogueInstancePtr, float> OnResumeFromInterrupt;

 private:
  friend class VPDialogueSource;

  /// Called once a frame while it is the head of the queue.
  bool CheckHasEnded();
  bool HasJustPassedStartPoint() const;
  void FireActionsBetween(float from, float to);

  static inline int checkCounter = 0;

  VPAudio::HeldEmitter emitter;
  /// Set for a line that was refused an emitter, which lasts as long as if it had sounded.
  std::optional<float> silentTimeLeft;
  /// Set while this line, having waited for a start point, tries again to cut in.
  bool isRetryingInterrupt = false;
};
VP_ENUM(VPDialoguePlaybackInstance::PlaybackState, Queued, PlayingClip, Interrupted, Paused,
        NotPlaying);

/// The answer to an accepted interrupt.
struct VPInterruptData {
  bool IsPlaying() const { return playbackInstance && playbackInstance->IsPlayingClip(); }
  /// Also while the line waits for its cut, and while it is paused or interrupted itself.
  bool IsPlayingOrScheduled() const;
  /// Only a line that is playing.
  void Stop() const;

  /// Where the interrupted line is cut; 0 when the source was idle.
  float interruptTime = 0.0f;
  /// The line that cuts in.
  DialogueInstancePtr playbackInstance;
};

}  // namespace vp
