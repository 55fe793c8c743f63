/*
 * Keeps a spoken line in step with a timeline clip. The track copies its settings into each clip's
 * template, and the behaviours made from the template carry them. Each processed frame then finds
 * the speaker if needed, puts the line at the head of that speaker's queue, and corrects its time,
 * pause state and pitch. The line is taken out of the queue when the clip or the timeline ends.
 */
#include "game/dialogue/timeline/vp_dialogue_track.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {
namespace {

constexpr double kDefaultDuration = 3.0;

}  // namespace

VP_DESCRIBE(VPDialogBehaviour, ClipBehaviour) { VP_FIELDS(_dialogueData); }

bool VPDialogBehaviour::IsDialogueSourceActive() const {
  return IgnoreDialogueStateActive || _dialogueSource->GetSceneObject()->IsActiveInHierarchy();
}

bool VPDialogBehaviour::DialogueSourceEmitterExists() const {
  // This answers true without looking, so KeepInStep still checks the emitter itself.
  if (IgnoreDialogueStateActive) return true;
  const DialogueInstancePtr head = _dialogueSource->GetCurrentPlayBackInstance();
  return head && head->GetEmitter();
}

// The head is matched by its data and not by instance, so the same line started elsewhere also
// counts as this clip's.
bool VPDialogBehaviour::IsAtHeadOfQueue() const {
  return _dialogueSource && _dialogueSource->IsPlaying() &&
         _dialogueSource->GetCurrentPlayBackInstance()->data == _dialogueData;
}

void VPDialogBehaviour::WhenCreated(TimelinePlayer& player) { _director = player; }

// Has no effect until ProcessFrame has found the source, so a first play really begins there.
void VPDialogBehaviour::WhenPlayed(const ClipState& clip, const TimelineFrame& frame) {
  updatePlayState(true, clip, frame);
}

void VPDialogBehaviour::ProcessFrame(const ClipState& clip, const TimelineFrame& frame) {
  // The source is kept once found; until then the search repeats each frame.
  if (!_dialogueSource) _dialogueSource = FindSource(frame);
  updatePlayState(clip.isPlaying, clip, frame);
}

void VPDialogBehaviour::WhenPaused(const ClipState& clip, const TimelineFrame& frame) {
  // Tells the clip's end from a pause in its middle. With a duration of 3, a local time of 2.99
  // and a frame of 0.02 reach the end and remove the line, while a local time of 1 only pauses it.
  if (clip.duration <= clip.localTime + frame.delta) {
    removeDialogue();
  } else {
    updatePlayState(false, clip, frame);
  }
}

void VPDialogBehaviour::WhenStopped() { removeDialogue(); }

Ref<VPDialogueSource> VPDialogBehaviour::FindSource(const TimelineFrame& frame) const {
  // A bound track wins over the line's own character unless the track asks to ignore the binding.
  if (!IgnoreTimelineDialogueSource && frame.binding) return frame.GetBinding<VPDialogueSource>();
  return _dialogueData ? VPDialogueSource::OfCharacter(_dialogueData->character) : nullptr;
}

void VPDialogBehaviour::updatePlayState(bool playing, const ClipState& clip,
                                        const TimelineFrame& frame) {
  if (!_dialogueSource || !_dialogueData || !_director || !IsDialogueSourceActive()) return;
  if (!IsAtHeadOfQueue()) {
    // A line that isn't at the head needs no pausing, and must not be started by a pause.
    if (!playing) return;
    _dialogueSource->PlayAndAwaitDialogue(_dialogueData, true, static_cast<float>(ClipInValue));
    _hasPlayed = true;
  }
  // Asked again because the call above should have changed the answer.
  if (!IsAtHeadOfQueue()) {
    Log::Error("failed timeline dialogue clip to head of queue???");
  } else if (DialogueSourceEmitterExists()) {
    KeepInStep(*_dialogueSource->GetCurrentPlayBackInstance(), playing && _director->IsPlaying(),
               clip.localTime, clip.speed * frame.playerSpeed);
  }
}

void VPDialogBehaviour::KeepInStep(VPDialoguePlaybackInstance& head, bool isActive,
                                   double targetTime, float speed) {
  // Read before any seek, so that the decisions below rest on the state at entry.
  const bool wasPlaying = head.IsPlayingClip();
  if (_dialogueData->GetClip()) {
    // A clip may outlast its audio; past the line's length the audio is held paused.
    isActive = isActive && targetTime >= 0.0 && targetTime < _dialogueData->GetLength();
    const bool hasDrifted =
        std::abs(head.GetPlaybackTime() - targetTime) > MAX_AUDIO_TIME_DICREPANCY;
    // A drift from 1.0 to 1.1 is left alone to avoid needless seeks, and 1.2 is corrected. A line
    // about to resume is sought whatever its drift.
    if (isActive && (hasDrifted || !wasPlaying))
      head.SetPlaybackTime(static_cast<float>(targetTime));
  }
  if (isActive && !wasPlaying) head.Resume();
  if (!isActive && wasPlaying) head.Pause();
  if (const auto emitter = head.GetEmitter()) {
    emitter->overridePitchOn = true;
    // A speed of 0 leaves the last pitch in place. A clip at 1.5 on a player at 2 gives 3.
    if (speed != 0.0f) emitter->overridePitch = speed;
  }
}

// Only a line still at the head is removed, so another line that has taken its place plays on.
void VPDialogBehaviour::removeDialogue() {
  if (IsAtHeadOfQueue())
    _dialogueSource->RemoveFromQueue(_dialogueSource->GetCurrentPlayBackInstance());
}

VP_DESCRIBE(VPDialogueClip, TimelineClipAsset) {
  VP_FIELD_AS("template", behaviourTemplate);
  VP_FIELDS(_duration, _clipColor, _waveFormColor, _clipHighlightColor);
}

std::shared_ptr<ClipBehaviour> VPDialogueClip::CreateBehaviour() {
  // Each behaviour is a copy with its own source and play state, so the template has to be filled
  // in first.
  return std::make_shared<VPDialogBehaviour>(behaviourTemplate);
}

double VPDialogueClip::GetDuration() const {
  if (_duration > 0.0) return _duration;
  const Ref<VPDialogueData> line = behaviourTemplate.GetDialogueData();
  return VPDialogueDataExtensions::IsValid(line) ? line->GetLength() : kDefaultDuration;
}

VP_DESCRIBE(VPDialogueTrack, TimelineTrack) {
  VP_FIELDS(_ignoreTimelineDialogueSource, _ignoreDialogueSourceActiveState);
}

// Serves only to pass settings to the templates. No mixer is returned, since the behaviours handle
// their own frames.
std::shared_ptr<TrackMixer> VPDialogueTrack::CreateMixer() {
  for (const TimelineClip& clip : clips) {
    const auto asset = clip.GetAsset<VPDialogueClip>();
    if (!asset) continue;
    asset->behaviourTemplate.IgnoreTimelineDialogueSource = _ignoreTimelineDialogueSource;
    asset->behaviourTemplate.IgnoreDialogueStateActive = _ignoreDialogueSourceActiveState;
    asset->behaviourTemplate.ClipInValue = clip.clipIn;
  }
  return nullptr;
}

}  // namespace vp
