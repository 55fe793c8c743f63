#pragma once

#include "engine/animation/timeline/timeline.h"
#include "engine/content/json.h"

// The kinds of track that the engine brings.

namespace vp {

class AnimationClip;
class AudioClip;

class AnimationSegment final : public TimelineClipAsset {
 public:
  Ref<AnimationClip> clip;

  double GetDuration() const override;
  ClipCapabilities GetCapabilities() const override { return ClipCapabilities::All; }

 private:
  VP_DESCRIBED(AnimationSegment);
};

/// Plays `AnimationSegment`s on the bound object, over whatever an animator does there.
class AnimationTrack final : public TimelineTrack {
 public:
  /// Outside its clips the track holds the nearest end of the latest one, or else lets go.
  bool holdsPose = true;

  std::shared_ptr<TrackMixer> CreateMixer() override;

 private:
  VP_DESCRIBED(AnimationTrack);
};

/// Keeps the bound object active during its clips, which need no asset, and inactive between them.
class ActivationTrack final : public TimelineTrack {
 public:
  enum class Afterwards { LeaveAsIs, Active, Inactive, Revert };

  /// What becomes of the object when the play is over.
  Afterwards afterwards = Afterwards::LeaveAsIs;

  std::shared_ptr<TrackMixer> CreateMixer() override;

 private:
  VP_DESCRIBED(ActivationTrack);
};
VP_ENUM(ActivationTrack::Afterwards, LeaveAsIs, Active, Inactive, Revert);

class AudioSegment final : public TimelineClipAsset {
 public:
  Ref<AudioClip> clip;
  /// Times the source's own.
  float volume = 1.0f;
  bool loop = false;

  double GetDuration() const override;
  ClipCapabilities GetCapabilities() const override { return ClipCapabilities::All; }

 private:
  VP_DESCRIBED(AudioSegment);
};

/// Plays `AudioSegment`s on the bound audio source, in step with the play head. Where clips overlap
/// the weightier one sounds; sounds that belong together need a track and a source each.
class AudioTrack final : public TimelineTrack {
 public:
  std::shared_ptr<TrackMixer> CreateMixer() override;

 private:
  VP_DESCRIBED(AudioTrack);
};

struct TimelineSignal {
  double time = 0.0;
  std::string operation;
  /// Null, one value or a list of values.
  Json arguments;

  VP_DESCRIBED(TimelineSignal);
};

/// Calls operations on the bound object, or without one on the player's own, as play passes them.
/// Seeking over a signal does not call it. During the call the play head stands exactly at the
/// signal, and no clip has yet seen a later time: a signal that seeks back makes a clean loop.
class SignalTrack final : public TimelineTrack {
 public:
  std::vector<TimelineSignal> signals;

  double GetEnd() const override;

 private:
  VP_DESCRIBED(SignalTrack);
};

}  // namespace vp
