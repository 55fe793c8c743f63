/*
 * Plays a queue of clips on one shared spatial source, the front entry being the current one.
 * EveryFrame advances that entry and drops it once it has finished, which lets the next one begin.
 * An interruption goes in front of the current clip, which is first asked through TryInterruptClip
 * and stays queued to go on afterwards. Postponed interruptions, the return of the music and pitch
 * ramps run as coroutines beside the queue. Nothing can be queued before WhenWoken has looked up
 * the source.
 */
#include "game/dialogue/legacy/klb_dialogue_source.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/spatial_audio_source.h"
#include "engine/input/input.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

using enum KLBDialogueSource::ClipInsertBehavior;

constexpr float kFastForwardSpeed = 8.0f;
/// Seconds of quiet between an interruption and the return of the music.
constexpr float kMusicReturnDelay = 1.5f;

}  // namespace

VP_DESCRIBE(KLBDialogueSource, Component) {
  VP_FIELDS(recordScratchOnInterrupt, recordScratchClip, musicToPause);
  VP_OPERATIONS(PurgeAllDialogue, PitchDownPause, PitchUpUnpause);
  // PlayClip is overloaded, so the lambda picks the version that takes a bare sound.
  VP_OPERATION_AS("PlayClip",
                  [](KLBDialogueSource& source, Ref<AudioClip> clip) { source.PlayClip(clip); });
}

void KLBDialogueSource::WhenWoken() { mAudioSource = FindComponent<SpatialAudioSource>(); }

void KLBDialogueSource::WhenDisabled() { PauseSoundingHead(); }

// Touches only a sounding head: a padding has no sound to hold, and its clock stands still while
// PlayUpdate is not called.
void KLBDialogueSource::PauseSoundingHead() {
  if (clipQueue.empty()) return;
  DialoguePlaybackInstance& head = *clipQueue.front();
  if (head.playbackProgress == DialoguePlaybackProgress::playingSample) head.Pause();
}

void KLBDialogueSource::SetPitch(float pitch) { mAudioSource->GetAudioSource()->pitch = pitch; }

void KLBDialogueSource::UpdateFastForward() {
  const bool isHeld = Input::IsKeyHeld(Key::Digit2);
  // After the key is let go, playFaster lets one more frame through to put the speed back to 1.
  // Later frames return here and so leave a pitch set by C_RampPitch alone.
  if (!isHeld && !playFaster) return;
  playFaster = isHeld;
  playbackSpeed = isHeld ? kFastForwardSpeed : 1.0f;
  SetPitch(playbackSpeed);
}

void KLBDialogueSource::EveryFrame() {
  UpdateFastForward();
  if (VPTimeInfo::GetTimeScale() <= 0.0f) {
    if (!clipQueue.empty()) ++framesSinceNotPlaying;
    PauseSoundingHead();
  } else if (clipQueue.empty()) {
    // After the queue empties, the count is 1 on the next frame and 2 on the one after, when
    // IsPlaying turns false.
    ++framesSinceNotPlaying;
  } else {
    framesSinceNotPlaying = 0;
    DialoguePlaybackInstance& head = *clipQueue.front();
    // The factor hurries the paddings, while a sounding clip reads its time from the source. At
    // speed 8, a padding of 0.8 seconds passes in 0.1.
    head.PlayUpdate(Time::Delta() * playbackSpeed);
    if (head.playbackProgress == DialoguePlaybackProgress::finished)
      clipQueue.erase(clipQueue.begin());
  }
}

// Searches the whole queue, so an interruption that still waits behind the current clip counts
// too.
bool KLBDialogueSource::IsPlayingInterruption() const {
  return std::ranges::any_of(clipQueue, &DialoguePlaybackInstance::isInterruption);
}

std::optional<DialogueSegment> KLBDialogueSource::GetCurrentDialogueSegment() const {
  return clipQueue.empty() ? std::nullopt : clipQueue.front()->GetCurrentDialogueSegment();
}

KLBDialogueSource::Instance KLBDialogueSource::enqueueClip(const NPCDialogueClipPtr& clip,
                                                           ClipInsertBehavior insertBehavior,
                                                           bool isInterruption) {
  if (!HasWoken()) {
    Log::Error("You're trying to play audio before its set up, breaking");
    return nullptr;
  }
  if (!clip) Fail("{} was given no clip to play", GetLabel());
  const auto instance = std::make_shared<DialoguePlaybackInstance>();
  instance->mClipData = clip;
  instance->mSource = mAudioSource;
  instance->isInterruption = isInterruption;

  auto place = clipQueue.end();
  if (insertBehavior == interruptCurrent) place = clipQueue.begin();
  // In an empty queue there is no position after the current clip, so the place stays at the end.
  if (insertBehavior == insertAfterCurrent && !clipQueue.empty()) place = clipQueue.begin() + 1;
  clipQueue.insert(place, instance);
  return instance;
}

void KLBDialogueSource::PlayClip(Ref<AudioClip> audioClip) {
  PlayClip(NPCDialogueClip::Of(audioClip));
}

void KLBDialogueSource::PlayClip(const NPCDialogueClipPtr& dialogueClip) {
  framesSinceNotPlaying = 0;
  enqueueClip(dialogueClip, insertAtEnd);
}

void KLBDialogueSource::ForcePlayClipInterrupt(const NPCDialogueClipPtr& clip) {
  framesSinceNotPlaying = 0;
  enqueueClip(clip, interruptCurrent);
}

void KLBDialogueSource::ForcePlayClipOverwrite(const NPCDialogueClipPtr& clip) {
  // Clearing the queue does not stop the sound; the new clip's first PlayUpdate does, through
  // Silence.
  clipQueue.clear();
  PlayClip(clip);
}

void KLBDialogueSource::PurgePlaybackClipFromQueue(Instance instance) {
  if (std::erase(clipQueue, instance) > 0) instance->Pause();
}

KLBDialogueSource::Instance KLBDialogueSource::InterruptWithClip(Ref<AudioClip> audioClip,
                                                                 bool enqueueIfCantInterrupt,
                                                                 bool stackInterruptions) {
  return InterruptWithClip(NPCDialogueClip::Of(audioClip), enqueueIfCantInterrupt,
                           stackInterruptions, false);
}

KLBDialogueSource::Instance KLBDialogueSource::InterruptWithClip(const NPCDialogueClipPtr& clip,
                                                                 bool enqueueIfCantInterrupt,
                                                                 bool stackInterruptions,
                                                                 bool forceNoRecordScratch) {
  if (clipQueue.empty()) return enqueueClip(clip, insertAtEnd);
  if (!clipQueue.front()->TryInterruptClip(*this, clip)) {
    // Without stacking, one interruption anywhere in the queue is enough to turn away the next.
    const bool mayWait = enqueueIfCantInterrupt && (stackInterruptions || !IsPlayingInterruption());
    return mayWait ? enqueueClip(clip, insertAfterCurrent, true) : nullptr;
  }
  const Instance interruption = enqueueClip(clip, interruptCurrent, true);
  if (!recordScratchOnInterrupt || forceNoRecordScratch) return interruption;

  // Queued last but put in front, so the order becomes scratch, interruption, interrupted line.
  const Instance scratch = enqueueClip(recordScratchClip, interruptCurrent, true);
  musicToPause->GetAudioSource()->Pause();
  // With an interruption of 3 seconds and a scratch of 0.5, the music returns after 3.5 + 1.5 = 5
  // seconds. Paddings are not counted.
  const float length = clip->clip->GetLength() + recordScratchClip->clip->GetLength();
  GlobalCoroutineContainer::AddThread(C_UnpauseMusic(length + kMusicReturnDelay), this);
  return scratch;
}

Routine KLBDialogueSource::C_UnpauseMusic(float delay) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  if (recordScratchOnInterrupt) musicToPause->GetAudioSource()->UnPause();
}

void KLBDialogueSource::InterruptOnDelay(float seconds, NPCDialogueClipPtr clip) {
  if (interruptingOnDelay) return;
  GlobalCoroutineContainer::AddThread(C_InterruptOnDelay(seconds, std::move(clip)), this);
}

// The clip is taken by value, so the coroutine's own copy keeps it alive through the wait.
Routine KLBDialogueSource::C_InterruptOnDelay(float seconds, NPCDialogueClipPtr clip) {
  interruptingOnDelay = true;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  // Cleared before the new attempt, because that attempt may end in InterruptOnDelay again, which
  // ignores calls while the flag is set.
  interruptingOnDelay = false;
  InterruptWithClip(clip, false, false, false);
}

void KLBDialogueSource::PitchDownPause(float s) {
  Log::Info("pause pitch down over {} seconds", s);
  GlobalCoroutineContainer::AddThread(C_RampPitch(1.0f, 0.0f, s), this);
}

void KLBDialogueSource::PitchUpUnpause(float s) {
  Log::Info("unpause pitch up over {} seconds", s);
  GlobalCoroutineContainer::AddThread(C_RampPitch(0.0f, 1.0f, s), this);
}

Routine KLBDialogueSource::C_RampPitch(float from, float to, float seconds) {
  // A ramp of 0 seconds skips the loop, and with it the division, and goes straight to the final
  // pitch.
  for (float elapsed = 0.0f; elapsed < seconds; elapsed += Time::Delta()) {
    SetPitch(Math::Lerp(from, to, elapsed / seconds));
    co_yield Wait::NextFrame();
  }
  SetPitch(to);
  if (to == 0.0f) {
    mAudioSource->GetAudioSource()->Pause();
  } else {
    mAudioSource->GetAudioSource()->UnPause();
  }
}

}  // namespace vp
