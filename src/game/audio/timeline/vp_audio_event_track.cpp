/*
 * Fires a sound event from a timeline clip and tells the timeline how long that clip lasts. Each
 * behaviour is a copy of its clip asset's template. Its first processed frame starts the bound
 * event, after copying the clip's settings into it if they name clips, and later pause and play
 * calls act on the emitter which that start returned.
 */
#include "game/audio/timeline/vp_audio_event_track.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/dialogue/subtitles/subtitle_runner.h"

namespace vp {
namespace {

using VPAudio::VPAudioData;

constexpr double kDefaultDuration = 3.0;

bool HasMainClip(const VPAudioData& settings) {
  return settings.clipData && settings.clipData->clip;
}

bool HasOwnClips(const VPAudioData& settings) {
  if (!settings.UsesClipDataArray()) return HasMainClip(settings);
  const bool usesContainers = settings.eventType == VPAudioData::EventType::MultishotRandom;
  return usesContainers ? !settings.randomClipArray.empty() : !settings.clipDataArray.empty();
}

float LongestOf(const std::vector<std::shared_ptr<VPAudioClip>>& entries) {
  float longest = 0.0f;
  for (const auto& entry : entries) {
    if (entry && entry->clip) longest = Math::Max(longest, entry->clip->GetLength());
  }
  return longest;
}

}  // namespace

VP_DESCRIBE(VPAudioEventBehavior, ClipBehaviour) { VP_FIELDS(audioData, subtitleClipId); }

void VPAudioEventBehavior::WhenCreated(TimelinePlayer& player) { _director = player; }

void VPAudioEventBehavior::ProcessFrame(const ClipState&, const TimelineFrame& frame) {
  _audioEvent = frame.GetBinding<VPAudioEvent>();
  // The flag is spent on the first frame even when no event is bound, so a binding that turns up
  // later starts nothing.
  if (!std::exchange(_hasFired, true) && _audioEvent) Play();
}

void VPAudioEventBehavior::Play() {
  if (!HasOwnClips(audioData)) {
    emitter = _audioEvent->PlayOnSelf();
    return;
  }
  // An event may come without settings, and `CopyFrom` needs a record to write into.
  if (!_audioEvent->data) _audioEvent->data = std::make_shared<VPAudioData>();
  _audioEvent->data->CopyFrom(audioData);
  emitter = _audioEvent->PlayOnSelf();
  if (SubtitleRunner::Instance)
    SubtitleRunner::Instance->RunSubtitlesAudioEvent(_audioEvent, subtitleClipId);
}

void VPAudioEventBehavior::WhenPaused(const ClipState&, const TimelineFrame&) {
  if (!emitter || !_audioEvent) return;
  // One-shots are left to play out, since their emitter goes back to the pool by a timer and not
  // by falling silent.
  if (_audioEvent->IsPlaying() && !_audioEvent->ShouldPlayAudioSourceOneShot()) emitter->Pause();
}

void VPAudioEventBehavior::WhenPlayed(const ClipState&, const TimelineFrame&) {
  // Before the first processed frame there is no emitter, so nothing happens here until a sound
  // has been started and paused.
  if (emitter && emitter->IsPaused()) emitter->Resume();
}

VP_DESCRIBE(VPAudioEventClip, TimelineClipAsset) {
  VP_FIELDS(_duration);
  VP_FIELD_AS("template", behaviourTemplate);
}

std::shared_ptr<ClipBehaviour> VPAudioEventClip::CreateBehaviour() {
  return std::make_shared<VPAudioEventBehavior>(behaviourTemplate);
}

double VPAudioEventClip::GetDuration() const {
  if (_duration > 0.0) return _duration;
  const VPAudioData& settings = behaviourTemplate.audioData;
  if (!HasMainClip(settings)) return kDefaultDuration;
  if (!settings.UsesClipDataArray()) return settings.clipData->clip->GetLength();

  float longest = 0.0f;
  // Containers whose longest clips last 2 and 5 seconds give 5. Null containers and entries
  // without a clip are passed over.
  for (const auto& container : settings.randomClipArray) {
    if (container) longest = Math::Max(longest, LongestOf(container->clips));
  }
  // The lists' default entries have no clips, and a clip of no length would never play.
  if (longest == 0.0f) longest = LongestOf(settings.clipDataArray);
  return longest > 0.0f ? longest : settings.clipData->clip->GetLength();
}

VP_DESCRIBE(VPAudioEventTrack, TimelineTrack) {}

}  // namespace vp
