#pragma once

#include "engine/animation/timeline/timeline.h"

namespace vp {

/// Hears of its clip's start and end exactly once in a play, even when a frame jumps over the clip.
class EventControlBehaviour : public ClipBehaviour {
 public:
  virtual void OnClipStart(const ClipState& /*clip*/, const TimelineFrame& /*frame*/) {}
  virtual void OnClipEnd(const ClipState& /*clip*/, const TimelineFrame& /*frame*/) {}

  /// These act on the timeline's player.
  void Pause();
  void Play();

  void WhenCreated(TimelinePlayer& player) override;

  Ref<TimelinePlayer> director;
};

class EventControlClipBase : public TimelineClipAsset {
 public:
  /// At each play, with the clip that holds this asset.
  virtual void InitializeTimelineClip(TimelineClip& /*clip*/) {}
};

template <std::derived_from<EventControlBehaviour> T>
class EventControlClip : public EventControlClipBase {
 public:
  std::shared_ptr<ClipBehaviour> CreateBehaviour() override {
    return std::make_shared<T>(Template);
  }

  T Template;
};

/// Starts and ends the clips one after the other, and never goes back.
class EventControlMixerBehaviour final : public TrackMixer {
 public:
  void Init(std::vector<double> startTimes) { clipStartTimes = std::move(startTimes); }
  void ProcessFrame(std::span<const MixerInput> inputs, const TimelineFrame& frame) override;

 private:
  std::vector<double> clipStartTimes;
  /// The clip that waits for its start or its end.
  size_t activeLoop = 0;
  bool enteredLoop = false;
};

class EventControlTrack final : public TimelineTrack {
 public:
  std::shared_ptr<TrackMixer> CreateMixer() override;

 private:
  VP_DESCRIBED(EventControlTrack);
};

}  // namespace vp
