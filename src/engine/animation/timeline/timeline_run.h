#pragma once

#include "engine/animation/timeline/tracks.h"
#include "engine/content/reflection.h"

namespace vp {

/// One play of a timeline: its behaviours, mixers and signals. An exception in a callback is logged
/// and the others still run.
class TimelineRun {
 public:
  TimelineRun(TimelinePlayer& owner, const Timeline& timeline);

  double GetDuration() const { return duration; }

  /// First pauses, on every track, the clips that were left; then plays and processes track by
  /// track.
  void Evaluate(double time, bool isPlaying);
  void Hold();
  /// Answers whether any was playing.
  bool PauseClips();
  void Stop();

  /// Makes the first signal at or after `time` the next.
  void SeekSignals(double time);
  /// Infinite when none is left.
  double GetNextSignalTime() const;
  void RaiseNextSignal();

 private:
  struct Track {
    Ref<Object> binding;
    std::vector<TimelineClip> clips;
    std::vector<MixerInput> inputs;
    std::shared_ptr<TrackMixer> mixer;
  };

  struct Signal {
    double time;
    WiredCall call;
  };

  void AddTrack(TimelineTrack& design);
  TimelineFrame MakeFrame(const Track& track) const;
  bool IsInside(const TimelineClip& clip) const;
  void Place(const TimelineClip& clip, MixerInput& input) const;
  void Pause(const Track& track, MixerInput& input);
  void Call(FunctionRef<void()> callback) const;

  Ref<TimelinePlayer> player;
  std::vector<Track> tracks;
  std::vector<Signal> signals;
  size_t nextSignal = 0;
  double duration = 0.0;
  double shownTime = 0.0;
};

}  // namespace vp
