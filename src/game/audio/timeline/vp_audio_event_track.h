#pragma once

#include "engine/animation/timeline/timeline.h"
#include "game/audio/vp_audio_emitter.h"

namespace vp {

/// Plays the track's sound event, with the clip's own settings, once in each play of the timeline.
/// A sound that is no one-shot pauses and resumes with the clip.
class VPAudioEventBehavior final : public ClipBehaviour {
 public:
  Ref<VPAudioEvent> GetAudioEvent() const { return _audioEvent; }

  void WhenCreated(TimelinePlayer& player) override;
  void WhenPlayed(const ClipState& clip, const TimelineFrame& frame) override;
  void ProcessFrame(const ClipState& clip, const TimelineFrame& frame) override;
  void WhenPaused(const ClipState& clip, const TimelineFrame& frame) override;

  /// Copied into the event for good. If it names no clip, the event plays as it is.
  VPAudio::VPAudioData audioData;
  /// Empty for no subtitles.
  std::string subtitleClipId;

 private:
  VP_DESCRIBED(VPAudioEventBehavior);

  void Play();

  Ref<VPAudioEvent> _audioEvent;
  Ref<TimelinePlayer> _director;
  bool _hasFired = false;
  VPAudio::HeldEmitter emitter;
};

class VPAudioEventClip final : public TimelineClipAsset {
 public:
  std::shared_ptr<ClipBehaviour> CreateBehaviour() override;
  /// `_duration`, or where content gives none, the length of the longest sound.
  double GetDuration() const override;

  /// "template" in content.
  VPAudioEventBehavior behaviourTemplate;

 private:
  VP_DESCRIBED(VPAudioEventClip);

  double _duration = 0.0;
};

/// A track of `VPAudioEventClip`s, bound to a `VPAudioEvent`.
class VPAudioEventTrack final : public TimelineTrack {
  VP_DESCRIBED(VPAudioEventTrack);
};

}  // namespace vp
