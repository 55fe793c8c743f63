#pragma once

#include "engine/scene/asset.h"
#include "engine/scene/component.h"

// The older dialogue player's clips. New content uses `VPDialogueData`. Times are seconds.

namespace vp {

class AudioClip;
class KLBDialogueSource;
class SpatialAudioSource;

enum class Interruptability { uninterruptable, limitedInterruptions, unlimitedInterruptions };
VP_ENUM(Interruptability, uninterruptable, limitedInterruptions, unlimitedInterruptions);

enum class DialoguePlaybackProgress { prePadding, playingSample, postPadding, paused, finished };
VP_ENUM(DialoguePlaybackProgress, prePadding, playingSample, postPadding, paused, finished);

/// A stretch of a clip that is replayed when cut near its start, and finished when cut near its
/// end.
struct DialogueSegment {
  VP_DESCRIBED(DialogueSegment);

  float getResetBound() { return resetBound = startTime + maxTimeToRestart; }
  float getContinueBound() { return continueBound = endTime - minTimeForceCompletion; }

  float startTime = 0.0f;
  /// 0 stands for the end of the clip.
  float endTime = 0.0f;
  float maxTimeToRestart = 1.0f;
  float minTimeForceCompletion = 2.0f;
  Interruptability mInterruptability = Interruptability::unlimitedInterruptions;
  float resetBound = 0.0f;
  float continueBound = 0.0f;
};

struct NPCDialogueClip {
  VP_DESCRIBED(NPCDialogueClip);

  /// With the defaults around a bare sound.
  static std::shared_ptr<NPCDialogueClip> Of(Ref<AudioClip> clip);

  /// With both paddings.
  float GetDuration() const;

  Ref<AudioClip> clip;
  /// While the sound plays.
  Interruptability mInterruptability = Interruptability::limitedInterruptions;
  /// During the paddings, and while paused.
  Interruptability paddingInterruptability = Interruptability::unlimitedInterruptions;
  float prePadding = 0.0f;
  float postPadding = 0.0f;
  bool hasCustomInterrupts = false;
  std::vector<DialogueSegment> customInterruptTimes;
};
using NPCDialogueClipPtr = std::shared_ptr<NPCDialogueClip>;

class DialogueVellum final : public Asset {
 public:
  /// For authoring: a clip whose segments end at `endTimes`, and a last one at `endTime` if that
  /// lies later.
  static Ref<DialogueVellum> CreateDialogueVellum(std::span<const float> endTimes, float endTime,
                                                  Ref<AudioClip> clip);

  NPCDialogueClipPtr dialogueClip;

 private:
  VP_DESCRIBED(DialogueVellum);
};

/// One queued clip of a `KLBDialogueSource`.
class DialoguePlaybackInstance {
 public:
  /// Fractions of the clip: a first cut before the one restarts it, and none is allowed past the
  /// other.
  static constexpr float maxResetLineDialogueCompletion = 0.3f;
  static constexpr float maxInterruptionDialogueCompletion = 0.8f;

  void PlayUpdate(float deltaTime);
  void Pause();
  /// 0 unless the sound is playing.
  float GetNormalizedPlaybackT() const;
  /// Whether `clip` may cut in now. A segment that is nearly over has `owner` try again at its end.
  bool TryInterruptClip(KLBDialogueSource& owner, const NPCDialogueClipPtr& clip);
  std::optional<DialogueSegment> GetCurrentDialogueSegment() const;

  NPCDialogueClipPtr mClipData;
  Ref<SpatialAudioSource> mSource;
  /// Within the current phase.
  float progressTime = 0.0f;
  DialoguePlaybackProgress playbackProgress = DialoguePlaybackProgress::prePadding;
  int interruptionCount = 0;
  bool isInterruption = false;
  bool interruptingOnDelay = false;
  float timeToInterrupt = 0.0f;

 private:
  bool HasSegments() const;
  void UpdateCurrentSegment();
  void Silence() const;
  void PlayFrom(float time);
  bool interrupt(KLBDialogueSource& owner, const NPCDialogueClipPtr& clip);
  DialogueSegment& findNearestCustomInterrupt();

  /// An index into the clip's segments.
  std::optional<size_t> currentDialogueSegment;
};

/// Hands out sounds in order.
struct FeedbackDialogueGroup {
  VP_DESCRIBED(FeedbackDialogueGroup);

  enum class FeedbackExhaustedBehavior { restartList, stayOnLastLine };

  Ref<AudioClip> FireFeedbackClip();
  Ref<AudioClip> FireFeedbackClip(int index) const { return feedbackDialogue.at(index); }

  std::vector<Ref<AudioClip>> feedbackDialogue;
  FeedbackExhaustedBehavior mFeedbackExhaustedBehavior = FeedbackExhaustedBehavior::restartList;
  int dialogueIndex = 0;
};
VP_ENUM(FeedbackDialogueGroup::FeedbackExhaustedBehavior, restartList, stayOnLastLine);

/// Reminders at growing delays.
struct HurryUpDialogueUnit {
  VP_DESCRIBED(HurryUpDialogueUnit);

  struct HurryUpDialogue {
    VP_DESCRIBED(HurryUpDialogue);

    NPCDialogueClipPtr Fire();

    float time = 0.0f;
    NPCDialogueClipPtr clip;
    bool fired = false;
  };

  /// Fires at most one. The timer stands still until the latest has finished.
  void Tick(float deltaTime, KLBDialogueSource& source);
  void Reset();

  std::vector<HurryUpDialogue> hurryUps;
  float timer = 0.0f;
  bool hasFiredOnce = false;
  std::shared_ptr<DialoguePlaybackInstance> dialogueInstance;
};

}  // namespace vp
