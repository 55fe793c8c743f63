/*
 * Carries one spoken line through its life: made, played, perhaps cut and resumed, and ended.
 * State changes go through SetPlaybackState, which keeps the shared list of playing lines in step
 * and then tells the listeners. An interrupt enters at TryInterrupt and goes to the line's beat if
 * that still exists; otherwise it cuts at once or has the source wait for a start point and try
 * again. The source binds the audio before Play, and polls CheckHasEnded while the line heads its
 * queue.
 */
#include "game/dialogue/vp_dialogue_playback_instance.h"

#include "engine/base/block_pool.h"
#include "engine/scene/prelude.h"
#include "game/core/logging/wren_logger.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/core/text/text_helpers.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/subtitles/subtitle_runner.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

constexpr int kStateChangesPerSweep = 10;
/// A line that ends within this many seconds of its clip's end still fires its last actions.
constexpr float kFinalActionWindow = 1.0f;

}  // namespace

DialogueInstancePtr VPDialoguePlaybackInstance::Make(Ref<VPDialogueData> data,
                                                     Ref<VPDialogueSource> owner,
                                                     const BeatInstancePtr& owningBeat,
                                                     float clipInTime) {
  if (!data) Fail("{} was given no line to say", owner->GetLabel());
  // From the block pool: barks and lines come and go all through a fight.
  const auto instance = MakePooledShared<VPDialoguePlaybackInstance>(MadeInMake());
  instance->data = data;
  instance->owner = owner;
  instance->owningBeat = owningBeat;
  instance->ClipInTime = clipInTime;
  if (SubtitleRunner::Instance) SubtitleRunner::Instance->RunSubtitles(instance);
  return instance;
}

// The end time says nothing of a line that still sounds, so the list is asked as well. With an end
// at 100 and a delta of 5, the answer is false at 105 and true just after.
bool VPDialoguePlaybackInstance::NoDialoguePlayedWithinTimeDelta(float timeDelta) {
  return PlayingDialogues.empty() && timeDelta < VPTimeInfo::Now() - LastPlayedDialogueEndTime;
}

float VPDialoguePlaybackInstance::GetPlaybackTime() const {
  return emitter ? emitter->GetPlaybackTime() : 0.0f;
}

void VPDialoguePlaybackInstance::SetPlaybackTime(float time) {
  if (emitter) emitter->SetPlaybackTime(time);
}

bool VPDialoguePlaybackInstance::CanInterrupt() const {
  InterruptableRegionPtr region;
  return data->CanInterrupt(GetPlaybackTime(), region);
}

std::string VPDialoguePlaybackInstance::ToString() const {
  const BeatInstancePtr beat = owningBeat.lock();
  return fmt::format("DgInstance {0} ({1}, t={2}{3})", ZoExtensions::GetNameSafe(data),
                     playbackState, GetPlaybackTime(),
                     beat ? ", beat " + beat->data->GetName() : "");
}

// Asking for the current state does nothing and raises no event. Any way out of PlayingClip counts
// as an end here, so a pause or a cut also stamps the end time and takes the line off the list.
// `self` keeps the line alive if the list held the last reference.
void VPDialoguePlaybackInstance::SetPlaybackState(PlaybackState newState) {
  if (newState == playbackState) return;
  const DialogueInstancePtr self = shared_from_this();
  const PlaybackState oldState = std::exchange(playbackState, newState);
  if (oldState == PlaybackState::PlayingClip) {
    LastPlayedDialogueEndTime = VPTimeInfo::Now();
    LastCompletedDialogueInst = self;
    std::erase(PlayingDialogues, self);
  } else if (newState == PlaybackState::PlayingClip) {
    PlayingDialogues.push_back(self);
  }
  if (++checkCounter % kStateChangesPerSweep == 0) {
    std::erase_if(PlayingDialogues, [](const auto& playing) { return !playing->owner; });
  }
  onNewPlaybackState.Raise(self, newState, oldState);
}

Ref<VPAudio::VPAudioEmitter> VPDialoguePlaybackInstance::Play() {
  // A paused emitter that is let go would never return to its pool.
  if (playbackState == PlaybackState::Paused) emitter.Stop();
  SetPlaybackState(PlaybackState::PlayingClip);
  frameWasPlayedAt = Time::FrameCount();
  emitter = data->ExecutePlayClip();
  silentTimeLeft = emitter ? std::nullopt : std::optional(data->GetLength());
  return emitter.Get();
}

// Does not touch the queue; the source removes a head that it finds NotPlaying. The flag is set
// before the state, so that listeners already see it, and it is set even for a line that has not
// begun, which cancels a waiting interrupt.
void VPDialoguePlaybackInstance::Stop() {
  const DialogueInstancePtr keepAlive = shared_from_this();
  WasInstanceStopped = true;
  SetPlaybackState(PlaybackState::NotPlaying);
  std::exchange(emitter, nullptr).Stop();
}

void VPDialoguePlaybackInstance::Pause() {
  if (emitter) emitter->Pause();
  SetPlaybackState(PlaybackState::Paused);
}

void VPDialoguePlaybackInstance::Resume() {
  SetPlaybackState(PlaybackState::PlayingClip);
  if (emitter) emitter->Resume();
}

void VPDialoguePlaybackInstance::StopAtNextInterruptPoint(bool ignoreMaxTimeToNextPoint) {
  const float now = GetPlaybackTime();
  const float cut = data->GetNextInterruptStartTime(now, ignoreMaxTimeToNextPoint);
  owner->StopAfterDelay(shared_from_this(), cut - now);
}

// Counts the silent time down as a side effect, so a second call in one frame would shorten a
// silent line. Queued, paused and interrupted lines have not ended, and their countdown stands
// still.
bool VPDialoguePlaybackInstance::CheckHasEnded() {
  if (!IsPlayingClip()) return IsNotPlaying();
  if (silentTimeLeft) return (*silentTimeLeft -= Time::Delta()) <= 0.0f;
  const bool isSounding = emitter && emitter->IsPlayingOrPaused();
  // A line played in frame 100 can first end in frame 102, which gives its emitter time to start
  // sounding.
  return Time::FrameCount() - frameWasPlayedAt > 1 && !isSounding;
}

InterruptDataPtr VPDialoguePlaybackInstance::TryInterrupt(Ref<VPDialogueData> interruptClip,
                                                          bool force, bool killAfterInterrupt) {
  return TryInterrupt(Make(interruptClip, owner), force, killAfterInterrupt);
}

InterruptDataPtr VPDialoguePlaybackInstance::TryInterrupt(
    const DialogueInstancePtr& interruptInstance, bool force, bool killAfterInterrupt) {
  InterruptableRegionPtr region;
  const bool isAllowed = IsPlayingClip() && data->CanInterrupt(GetPlaybackTime(), region);
  // The beat is told of refused attempts too, with the verdict and the region, and its answer
  // stands. The line decides for itself when it has no beat or the beat is gone.
  if (const BeatInstancePtr beat = owningBeat.lock()) {
    return beat->ForwardInterruptAttemptFromDialogue(
        shared_from_this(), interruptInstance, force || isAllowed, region, killAfterInterrupt);
  }
  if (!force && !isAllowed) return nullptr;
  return ExecuteInterruptImmediatelyOrOnDelay(interruptInstance, killAfterInterrupt);
}

bool VPDialoguePlaybackInstance::HasJustPassedStartPoint() const {
  const float now = GetPlaybackTime();
  return std::ranges::any_of(data->interruptStartPoints, [now](float point) {
    return point <= now && now - point < interruptPauseThreshold;
  });
}

InterruptDataPtr VPDialoguePlaybackInstance::ExecuteInterruptImmediatelyOrOnDelay(
    const DialogueInstancePtr& interruptInstance, bool killAfterInterrupt) {
  // A retry arrives at its start point or a frame late, and must not wait for the next one.
  if (interruptInstance->isRetryingInterrupt && HasJustPassedStartPoint()) {
    return ExecuteInterruptImmediately(interruptInstance, killAfterInterrupt);
  }
  const float now = GetPlaybackTime();
  const float cut = data->GetNextInterruptStartTime(now);
  // With a start point at 3.5, a request at 3.3 cuts at once and one at 2.0 waits 1.5 seconds.
  // Without start points the cut equals `now`.
  if (std::abs(cut - now) < interruptPauseThreshold) {
    return ExecuteInterruptImmediately(interruptInstance, killAfterInterrupt);
  }
  // Nothing is left to resume after a cut at the very end, so the line is then removed instead of
  // kept as interrupted. Force is not carried over: the line's rule is asked again when the wait
  // is over.
  const bool isAtEnd = cut == data->GetLength();
  owner->TryInterruptAfterDelay(interruptInstance, cut - now, false, killAfterInterrupt || isAtEnd);
  return MakePooledShared<VPInterruptData>(VPInterruptData{cut, interruptInstance});
}

InterruptDataPtr VPDialoguePlaybackInstance::ExecuteInterruptImmediately(
    const DialogueInstancePtr& interruptInstance, bool killAfterInterrupt) {
  const DialogueInstancePtr self = shared_from_this();
  // Read before the line is removed, because Stop gives up the emitter and the time would then be
  // 0.
  timeOfInterrupt = GetPlaybackTime();
  if (killAfterInterrupt) {
    owner->RemoveFromQueue(self);
  } else {
    SetPlaybackState(PlaybackState::Interrupted);
    if (emitter) emitter->Pause();
  }
  currentInterrupter = owner->PlayDialogueImmediately(interruptInstance, false);
  return MakePooledShared<VPInterruptData>(VPInterruptData{timeOfInterrupt, interruptInstance});
}

void VPDialoguePlaybackInstance::ResumeFromInterrupt(float resumeTime) {
  if (resumeTime < 0.0f || resumeTime > data->GetLength()) {
    const DialogueInstancePtr interrupter = currentInterrupter.lock();
    const std::string message = fmt::format(
        "About to set playback time of {0} to {1}, which is out of the range of 0 to {2}, when "
        "resuming interrupt from {3}. DGSource's queue is {4}",
        ZoExtensions::GetNameSafe(data), FormatGrouped(resumeTime, 3),
        FormatGrouped(data->GetLength(), 3), interrupter ? interrupter->ToString() : "",
        owner->GetQueueSummary());
    WrenLogger::LogError(*owner, message, true);
  }
  SetPlaybackTime(resumeTime);
  currentInterrupter.reset();
  // The interrupter has bound the source's sound event to itself, so it is bound back before the
  // sound goes on.
  owner->BindAudio(*data);
  Resume();
  OnResumeFromInterrupt.Raise(shared_from_this(), resumeTime);
}

void VPDialoguePlaybackInstance::FireActionsBetween(float from, float to) {
  // The first window includes its start; later ones begin where the last ended, which has fired.
  const bool includeFrom = !hasCheckedActions;
  hasCheckedActions = true;
  // By index, because an action may edit the track.
  for (size_t i = 0; i < data->actionTrack.size(); ++i) {
    const std::shared_ptr<VPDialogueAction> action = data->actionTrack[i];
    const bool afterFrom = includeFrom ? from <= action->timestamp : from < action->timestamp;
    // With windows of 0 to 0.5 and then 0.5 to 1.0, an action at 0 fires in the first; one at 0.5
    // fires there too, and not again in the second.
    if (afterFrom && action->timestamp <= to) {
      owner->HandleDialogueInstanceReachedAction(shared_from_this(), *action);
    }
  }
}

void VPDialoguePlaybackInstance::TickDialogueActions() {
  if (!data->DoesContainActionTrack() || !data->IsPlaying()) return;
  const float now = GetPlaybackTime();
  // After a resume that goes back from 3.5 to 2.0, this window is empty, and from then on the
  // actions past 2.0 fire a second time.
  FireActionsBetween(lastActionCheckPlaybacktime, now);
  lastActionCheckPlaybacktime = now;
}

void VPDialoguePlaybackInstance::FinalCheckForDialogueActions() {
  if (!data || lastActionCheckPlaybacktime + kFinalActionWindow < data->GetLength()) return;
  FireActionsBetween(lastActionCheckPlaybacktime, std::numeric_limits<float>::infinity());
  // This lands at or past the clip's end, so a second call repeats no action that lies within the
  // clip.
  lastActionCheckPlaybacktime += kFinalActionWindow;
}

bool VPInterruptData::IsPlayingOrScheduled() const {
  if (!playbackInstance) return false;
  const Ref<VPDialogueSource> source = playbackInstance->owner;
  // A line waiting for its cut has not left NotPlaying yet, so its state alone cannot show it.
  if (source && source->IsWaitingToInterrupt(*playbackInstance)) return true;
  return !playbackInstance->IsNotPlaying();
}

void VPInterruptData::Stop() const {
  if (IsPlaying()) playbackInstance->Stop();
}

}  // namespace vp
