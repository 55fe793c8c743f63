#pragma once

#include "engine/animation/timeline/timeline.h"

namespace vp {

class AudioClip;
class VPAudioEvent;

class VPLoopingAudioEventBehaviour final : public ClipBehaviour {
 public:
  float GetFadeInDuration() const { return _fadeInDuration; }
  /// The fade ends with the clip.
  float GetFadeOutDuration() const { return _fadeOutDuration; }

 private:
  VP_DESCRIBED(VPLoopingAudioEventBehaviour);

  /// A note for authors: what sounds is the bound event's own clip.
  Ref<AudioClip> _clip;
  float _fadeInDuration = 0.0f;
  float _fadeOutDuration = 0.0f;
};

class VPLoopingAudioEventClip final : public TimelineClipAsset {
 public:
  const VPLoopingAudioEventBehaviour& GetTemplate() const { return _template; }
  std::shared_ptr<ClipBehaviour> CreateBehaviour() override;
  ClipCapabilities GetCapabilities() const override { return ClipCapabilities::Looping; }

 private:
  VP_DESCRIBED(VPLoopingAudioEventClip);

  VPLoopingAudioEventBehaviour _template;
};

/// Starts the bound loop as each clip begins and fades it out towards the clip's end.
class VPLoopingAudioEventMixer final : public TrackMixer {
 public:
  explicit VPLoopingAudioEventMixer(const std::vector<TimelineClip>& clips);

  void ProcessFrame(std::span<const MixerInput> inputs, const TimelineFrame& frame) override;
  /// Fades out what is still playing.
  void WhenStopped() override;

 private:
  /// The state of one clip.
  struct Slot {
    double startTime = 0.0;
    double stopTime = 0.0;
    float fadeOutDuration = 0.0f;
    /// What the clip started; empty while it plays nothing.
    Ref<VPAudioEvent> event;
  };

  /// A twin of the bound event, which plays while that one is busy.
  Ref<VPAudioEvent> GetRuntimeEvent(const VPAudioEvent& bound);

  std::vector<Slot> slots;
  Ref<VPAudioEvent> _runtimeEvent;
};

/// A track of `VPLoopingAudioEventClip`s, bound to a looping `VPAudioEvent`.
class VPLoopingAudioEventTrack final : public TimelineTrack {
 public:
  std::shared_ptr<TrackMixer> CreateMixer() override;

 private:
  VP_DESCRIBED(VPLoopingAudioEventTrack);
};

}  // namespace vp
