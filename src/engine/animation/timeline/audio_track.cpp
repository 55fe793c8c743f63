/*
 * Plays the sound of one clip at a time through the audio source bound to the track. At each
 * evaluation the mixer picks the input with the greatest weight, borrows the source while
 * remembering its own volume, pitch and loop setting, and then lets the sound run on or moves and
 * restarts it. When nothing should sound, or the player pauses or stops, the source is stopped and
 * gets its settings back.
 */
#include "engine/animation/timeline/timeline_player.h"
#include "engine/animation/timeline/tracks.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

/// Seconds that the sound may stray from the play head before it is moved.
constexpr float kMaxDrift = 0.1f;

class AudioTrackMixer final : public TrackMixer {
 public:
  // Keeps one entry per clip, null for an asset of another class, so that an input's index also
  // finds its segment.
  explicit AudioTrackMixer(const AudioTrack& track) {
    for (const TimelineClip& clip : track.clips) segments.push_back(clip.GetAsset<AudioSegment>());
  }

  void ProcessFrame(std::span<const MixerInput> inputs, const TimelineFrame& frame) override {
    // Of equal weights the earlier clip wins. In a cross-fade at 0.3 and 0.7 only the second is
    // heard.
    const auto loudest = std::ranges::max_element(inputs, {}, &MixerInput::weight);
    if (loudest == inputs.end() || !loudest->isPlaying || frame.delta <= 0.0f) return Release();
    const auto& segment = segments[loudest - inputs.begin()];
    if (!segment || !segment->clip || !Borrow(frame)) return Release();

    const float length = segment->clip->GetLength();
    const auto local = static_cast<float>(loudest->localTime);
    if (length <= 0.0f || (!segment->loop && local >= length)) return Release();
    // A looping 2 s sound at local time 5 should be at 1 s.
    const float time = Math::Repeat(local, length);
    const bool isScaled = frame.player->clock == TimelinePlayer::Clock::Scaled;
    source->SetClip(segment->clip);
    source->loop = segment->loop;
    source->volume = ownVolume * segment->volume * loudest->weight;
    // The pitch follows the rate of the play head, or the sound would drift: clip speed 2, player
    // speed 0.5 and time scale 0.5 give 0.5.
    source->pitch = loudest->speed * frame.playerSpeed * (isScaled ? Time::GetScale() : 1.0f);

    // Measured round the clip, so that one that has just ended or wrapped is not started again.
    const float gap = Math::Abs(source->GetTime() - time);
    // With a length of 10, a source at 9.95 and a target of 0.02, the gap is 9.93 one way and 0.07
    // round the end, so they are in step.
    const bool isInStep = Math::Min(gap, length - gap) <= kMaxDrift;
    // The exchange comes first so that `sounding` is updated in either case. A change of segment
    // always seeks and plays.
    if (std::exchange(sounding, segment) == segment && isInStep) return;
    source->SetTime(time);
    source->Play();
  }

  void WhenPaused() override { Release(); }
  void WhenStopped() override { Release(); }

 private:
  bool Borrow(const TimelineFrame& frame) {
    // Returning early keeps the remembered settings from being overwritten by those that
    // `ProcessFrame` has since written.
    if (source) return true;
    source = frame.GetBinding<AudioSource>();
    if (!source) return false;
    ownVolume = source->volume;
    ownPitch = source->pitch;
    ownLoop = source->loop;
    return true;
  }

  void Release() {
    if (source) {
      source->Stop();
      source->volume = ownVolume;
      source->pitch = ownPitch;
      source->loop = ownLoop;
    }
    source = nullptr;
    sounding = nullptr;
  }

  std::vector<std::shared_ptr<AudioSegment>> segments;
  std::shared_ptr<AudioSegment> sounding;
  Ref<AudioSource> source;
  float ownVolume = 1.0f;
  float ownPitch = 1.0f;
  bool ownLoop = false;
};

}  // namespace

VP_DESCRIBE(AudioSegment, TimelineClipAsset) { VP_FIELDS(clip, volume, loop); }
VP_DESCRIBE(AudioTrack, TimelineTrack) {}

double AudioSegment::GetDuration() const {
  return clip ? clip->GetLength() : TimelineClipAsset::GetDuration();
}

std::shared_ptr<TrackMixer> AudioTrack::CreateMixer() {
  return std::make_shared<AudioTrackMixer>(*this);
}

}  // namespace vp
