/*
 * Moves one clip through padding, sound and padding again, and decides whether another clip may
 * cut in and where the cut line goes on. PlayUpdate drives the phases, and progressTime changes
 * its meaning with them: elapsed time in a padding, position in the sound while it plays.
 * TryInterruptClip applies the clip's general rule, then interrupt sets the phase and position
 * from which a later PlayUpdate resumes. The instances of a queue share one audio source, so each
 * sets it up anew when its sound starts. Feedback groups and timed reminders choose which clips to
 * hand out.
 */
#include "game/dialogue/legacy/legacy_dialogue_clip.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/spatial_audio_source.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/legacy/klb_dialogue_source.h"

namespace vp {

using Progress = DialoguePlaybackProgress;

VP_DESCRIBE(DialogueSegment) {
  // The two bounds are left out because their getters work them out afresh on each call.
  VP_FIELDS(startTime, endTime, maxTimeToRestart, minTimeForceCompletion, mInterruptability);
}

VP_DESCRIBE(NPCDialogueClip) {
  VP_FIELDS(clip, mInterruptability, paddingInterruptability, prePadding, postPadding,
            hasCustomInterrupts, customInterruptTimes);
}

NPCDialogueClipPtr NPCDialogueClip::Of(Ref<AudioClip> clip) {
  const auto wrapped = std::make_shared<NPCDialogueClip>();
  wrapped->clip = clip;
  return wrapped;
}

float NPCDialogueClip::GetDuration() const { return clip->GetLength() + prePadding + postPadding; }

VP_DESCRIBE(DialogueVellum, Asset) { VP_FIELDS(dialogueClip); }

Ref<DialogueVellum> DialogueVellum::CreateDialogueVellum(std::span<const float> endTimes,
                                                         float endTime, Ref<AudioClip> clip) {
  const Ref<DialogueVellum> vellum = Create<DialogueVellum>();
  vellum->dialogueClip = NPCDialogueClip::Of(clip);
  std::vector<DialogueSegment>& segments = vellum->dialogueClip->customInterruptTimes;
  float start = 0.0f;
  // The exchange yields the previous end as this start and stores the new one, so endTimes must
  // ascend. Ends 2 and 5 with endTime 9 give 0 to 2, 2 to 5 and 5 to 9; with endTime 5 the last is
  // not added.
  for (const float end : endTimes) segments.push_back({std::exchange(start, end), end});
  if (endTime > start) segments.push_back({start, endTime});
  vellum->dialogueClip->hasCustomInterrupts = !segments.empty();
  return vellum;
}

// Both halves matter: the flag can switch authored segments off, and code behind this check takes
// the first segment without testing for an empty list.
bool DialoguePlaybackInstance::HasSegments() const {
  return mClipData->hasCustomInterrupts && !mClipData->customInterruptTimes.empty();
}

std::optional<DialogueSegment> DialoguePlaybackInstance::GetCurrentDialogueSegment() const {
  if (!currentDialogueSegment) return std::nullopt;
  return mClipData->customInterruptTimes.at(*currentDialogueSegment);
}

void DialoguePlaybackInstance::UpdateCurrentSegment() {
  const std::vector<DialogueSegment>& segments = mClipData->customInterruptTimes;
  if (!currentDialogueSegment) currentDialogueSegment = 0;
  for (size_t i = 0; i < segments.size(); ++i) {
    // The end is exclusive, so a time on a shared border belongs to the later segment. In a gap no
    // segment matches and the previous index stays.
    if (segments[i].startTime <= progressTime && progressTime < segments[i].endTime) {
      currentDialogueSegment = i;
    }
  }
}

// The source may still hold the sound of the clip that was at the front before, so both paddings
// call this to be quiet.
void DialoguePlaybackInstance::Silence() const {
  AudioSource& source = *mSource->GetAudioSource();
  if (!source.IsPlaying()) return;
  source.Stop();
  source.SetClip(nullptr);
}

void DialoguePlaybackInstance::PlayFrom(float time) {
  AudioSource& source = *mSource->GetAudioSource();
  // Set every time, since Silence or another queued clip may have changed what the shared source
  // holds.
  source.SetClip(mClipData->clip);
  source.SetTime(time);
  mSource->Play();
  progressTime = time;
  playbackProgress = Progress::playingSample;
}

void DialoguePlaybackInstance::PlayUpdate(float deltaTime) {
  progressTime += deltaTime;
  if (HasSegments()) UpdateCurrentSegment();
  switch (playbackProgress) {
    case Progress::prePadding:
      Silence();
      if (progressTime > mClipData->prePadding) PlayFrom(0.0f);
      break;
    case Progress::playingSample:
      // Replaces the sum made above with the source's own position, so pitch changes cannot make
      // the two drift apart.
      progressTime = mSource->GetAudioSource()->GetTime();
      if (!mSource->GetAudioSource()->IsPlaying()) {
        progressTime = 0.0f;
        playbackProgress = Progress::postPadding;
      }
      break;
    case Progress::postPadding:
      Silence();
      if (progressTime > mClipData->postPadding) playbackProgress = Progress::finished;
      break;
    case Progress::paused:
      PlayFrom(progressTime);
      break;
    case Progress::finished:
      break;
  }
}

void DialoguePlaybackInstance::Pause() {
  playbackProgress = Progress::paused;
  if (mSource) mSource->GetAudioSource()->Pause();
}

float DialoguePlaybackInstance::GetNormalizedPlaybackT() const {
  if (playbackProgress != Progress::playingSample) return 0.0f;
  return progressTime / mClipData->clip->GetLength();
}

bool DialoguePlaybackInstance::TryInterruptClip(KLBDialogueSource& owner,
                                                const NPCDialogueClipPtr& clip) {
  const Interruptability rule = playbackProgress == Progress::playingSample
                                    ? mClipData->mInterruptability
                                    : mClipData->paddingInterruptability;
  // In a padding or pause the fraction is 0, so this holds there. For a sounding clip of 10
  // seconds it holds until just before 8.
  const bool isEarly = GetNormalizedPlaybackT() < maxInterruptionDialogueCompletion;
  bool isAllowed = false;
  if (rule == Interruptability::unlimitedInterruptions) {
    isAllowed = isEarly || mClipData->hasCustomInterrupts;
  } else if (rule == Interruptability::limitedInterruptions) {
    isAllowed = isEarly && interruptionCount < 1;
  }
  return isAllowed && interrupt(owner, clip);
}

bool DialoguePlaybackInstance::interrupt(KLBDialogueSource& owner, const NPCDialogueClipPtr& clip) {
  const bool isFirst = interruptionCount++ == 0;
  if (!HasSegments()) {
    // In a clip of 10 seconds, a first cut at 2 seconds starts the line over with its padding. A
    // cut at 5, or any second one, resumes where it stopped.
    const bool startsOver = isFirst && playbackProgress == Progress::playingSample &&
                            GetNormalizedPlaybackT() < maxResetLineDialogueCompletion;
    if (startsOver) progressTime = 0.0f;
    playbackProgress = startsOver ? Progress::prePadding : Progress::paused;
    return true;
  }

  DialogueSegment& segment = findNearestCustomInterrupt();
  // The segment is a reference into the clip's data, so the end filled in here stays for later
  // calls.
  if (segment.endTime == 0.0f) segment.endTime = mClipData->clip->GetLength();
  if (segment.mInterruptability == Interruptability::uninterruptable) return false;
  // With the default bounds, a segment from 0 to 10 has its limits at 1 and 8. A cut at 0.5 goes
  // back to 0, one at 5 resumes at 5, and one at 9 is refused but tried again after 1 second.
  const bool isNearStart = progressTime < segment.getResetBound();
  const bool isMidway =
      progressTime > segment.getResetBound() && progressTime < segment.getContinueBound();
  if (isNearStart || isMidway) {
    if (isNearStart) progressTime = segment.startTime;
    playbackProgress = Progress::paused;
    return true;
  }
  if (progressTime > segment.getContinueBound() && progressTime < segment.endTime) {
    interruptingOnDelay = true;
    timeToInterrupt = segment.endTime - progressTime;
    owner.InterruptOnDelay(timeToInterrupt, clip);
  }
  return false;
}

// Sets the phase besides finding a segment, so the general rule has to be chosen before this runs.
// The search expects segments in order of start time; a time in a gap belongs to the segment
// before it.
DialogueSegment& DialoguePlaybackInstance::findNearestCustomInterrupt() {
  std::vector<DialogueSegment>& segments = mClipData->customInterruptTimes;
  if (segments.front().startTime > progressTime) {
    playbackProgress = Progress::prePadding;
    return segments.front();
  }
  playbackProgress = Progress::paused;
  for (size_t i = 0; i < segments.size(); ++i) {
    DialogueSegment& previous = segments[i == 0 ? 0 : i - 1];
    if (previous.startTime <= progressTime && progressTime < segments[i].startTime) return previous;
    if (!currentDialogueSegment) continue;
    DialogueSegment& current = segments.at(*currentDialogueSegment);
    if (current.startTime >= segments[i].startTime && progressTime <= current.endTime)
      return current;
  }
  Log::Warning("Couldn't find a breakpoint");
  return segments.front();
}

VP_DESCRIBE(FeedbackDialogueGroup) { VP_FIELDS(feedbackDialogue, mFeedbackExhaustedBehavior); }

Ref<AudioClip> FeedbackDialogueGroup::FireFeedbackClip() {
  const int count = static_cast<int>(feedbackDialogue.size());
  // The index is checked before use and raised after it. Three sounds give 0, 1, 2, 0 when
  // restarting and 0, 1, 2, 2 when staying. An empty list makes at() throw.
  if (dialogueIndex >= count) {
    const bool stays = mFeedbackExhaustedBehavior == FeedbackExhaustedBehavior::stayOnLastLine;
    dialogueIndex = stays ? count - 1 : 0;
  }
  return FireFeedbackClip(dialogueIndex++);
}

VP_DESCRIBE(HurryUpDialogueUnit::HurryUpDialogue) { VP_FIELDS(time, clip); }

// Marks the entry as used before the source has answered, so a refused reminder is not offered
// again until Reset.
NPCDialogueClipPtr HurryUpDialogueUnit::HurryUpDialogue::Fire() {
  fired = true;
  return clip;
}

VP_DESCRIBE(HurryUpDialogueUnit) { VP_FIELDS(hurryUps); }

void HurryUpDialogueUnit::Tick(float deltaTime, KLBDialogueSource& source) {
  if (hasFiredOnce && dialogueInstance &&
      dialogueInstance->playbackProgress != Progress::finished) {
    return;
  }
  timer += deltaTime;
  for (HurryUpDialogue& entry : hurryUps) {
    // Goes by list order among the entries that are due. With entries at 10 and 20, a first
    // reminder that takes 4 seconds moves the second to about 24 seconds after the start.
    if (entry.fired || entry.time > timer) continue;
    dialogueInstance = source.InterruptWithClip(entry.Fire(), false, false, false);
    hasFiredOnce = true;
    return;
  }
}

// Only the unit's own state is cleared; a reminder already queued on the source still plays.
void HurryUpDialogueUnit::Reset() {
  hasFiredOnce = false;
  timer = 0.0f;
  dialogueInstance = nullptr;
  for (HurryUpDialogue& entry : hurryUps) entry.fired = false;
}

}  // namespace vp
