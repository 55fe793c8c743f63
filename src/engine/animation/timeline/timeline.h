#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/asset.h"
#include "engine/scene/scene_object.h"

// A timeline is tracks of clips. To add a kind of track, derive what it needs, each with its
// description: a `TimelineTrack`, a `TimelineClipAsset` for what authors put in each clip, a
// `ClipBehaviour` that hears of the play head entering and leaving one clip, and a `TrackMixer`
// that sees all of the track's clips at once.
//
// Every callback may pause, stop, restart or seek the player. That takes effect once the evaluation
// under way has finished, so callbacks never nest.

namespace vp {

class TimelinePlayer;

/// What every callback is told about the evaluation under way.
struct TimelineFrame {
  Ref<TimelinePlayer> player;
  /// What the player binds the track to. May be empty.
  Ref<Object> binding;
  /// Seconds on the timeline.
  double time = 0.0;
  /// The length of the latest frame on the player's clock, before its speed; 0 in manual mode.
  float delta = 0.0f;
  /// The player's speed.
  float playerSpeed = 1.0f;

  /// The binding as a `T`; of a scene object, its component of that class. Empty when it is
  /// neither.
  template <class T>
  Ref<T> GetBinding() const {
    if (const Ref<T> direct = binding.As<T>()) return direct;
    const Ref<SceneObject> object = binding.As<SceneObject>();
    return object ? object->FindComponent<T>() : nullptr;
  }
  /// The bound object, or that of the bound component.
  Ref<SceneObject> GetBoundObject() const;
};

/// Where the play head stands for one clip.
struct ClipState {
  /// Seconds into the clip's content: its clip-in and its speed are applied. Held at the clip's
  /// ends.
  double localTime = 0.0;
  /// The local time at which the clip ends.
  double duration = 0.0;
  float speed = 1.0f;
  /// 0 outside the clip and 1 inside, but for its blends.
  float weight = 0.0f;
  /// The play head is inside and the player is playing.
  bool isPlaying = false;
};

/// The running form of one clip. It lasts for one play of the timeline.
class ClipBehaviour : public std::enable_shared_from_this<ClipBehaviour> {
 public:
  virtual ~ClipBehaviour() = default;

  virtual void WhenCreated(TimelinePlayer& /*player*/) {}
  /// The play head has entered the clip, or the player has resumed inside it.
  virtual void WhenPlayed(const ClipState& /*clip*/, const TimelineFrame& /*frame*/) {}
  /// At each evaluation inside the clip, also one by hand while the player is paused.
  virtual void ProcessFrame(const ClipState& /*clip*/, const TimelineFrame& /*frame*/) {}
  /// Follows each `WhenPlayed`: the play head has left the clip, or the player paused or stopped.
  virtual void WhenPaused(const ClipState& /*clip*/, const TimelineFrame& /*frame*/) {}
  /// The play is over, whether or not it reached the clip.
  virtual void WhenStopped() {}

 private:
  VP_DESCRIBED(ClipBehaviour);
};

/// One clip, as its track's mixer sees it.
struct MixerInput : ClipState {
  /// Null when the clip's asset makes none.
  std::shared_ptr<ClipBehaviour> behaviour;

  /// Null when the behaviour is of another class.
  template <class T>
  std::shared_ptr<T> GetBehaviour() const {
    return std::dynamic_pointer_cast<T>(behaviour);
  }
};

/// The running form of one track. It lasts for one play of the timeline.
class TrackMixer {
 public:
  virtual ~TrackMixer() = default;

  virtual void WhenCreated(TimelinePlayer& /*player*/) {}
  /// At every evaluation, after the track's behaviours, even when no clip is under the play head.
  /// There is an input for each clip, in the track's order.
  virtual void ProcessFrame(std::span<const MixerInput> inputs, const TimelineFrame& frame) = 0;
  /// The player has paused while one of its clips was playing.
  virtual void WhenPaused() {}
  /// Each frame in which a started player does not evaluate by itself: paused, or in manual mode.
  virtual void WhileHeld() {}
  virtual void WhenStopped() {}
};

/// Which of a clip's settings its kind of asset supports.
enum class ClipCapabilities {
  None = 0,
  Looping = 1,
  ClipIn = 2,
  Speed = 4,
  Blending = 8,
  All = 15
};
VP_FLAGS(ClipCapabilities);

/// What a clip plays.
class TimelineClipAsset {
 public:
  virtual ~TimelineClipAsset() = default;

  /// At each play; usually `std::make_shared<B>(the authored template)`. May answer null.
  virtual std::shared_ptr<ClipBehaviour> CreateBehaviour() { return nullptr; }
  /// Seconds, for a clip that gives no duration.
  virtual double GetDuration() const { return 1.0; }
  virtual ClipCapabilities GetCapabilities() const { return ClipCapabilities::None; }

 private:
  VP_DESCRIBED(TimelineClipAsset);
};

/// A stretch of a track, from its start up to but not including its end. Times are seconds.
struct TimelineClip {
  std::string name;
  double start = 0.0;
  /// Left at 0, it is taken from the asset when the timeline loads.
  double duration = 0.0;
  /// How much of the content is skipped.
  double clipIn = 0.0;
  float speed = 1.0f;
  /// How long the weight takes to rise at the start and to fall at the end.
  double blendIn = 0.0;
  double blendOut = 0.0;
  std::shared_ptr<TimelineClipAsset> asset;

  double GetEnd() const { return start + duration; }
  /// Null when the asset is of another class.
  template <class T>
  std::shared_ptr<T> GetAsset() const {
    return std::dynamic_pointer_cast<T>(asset);
  }

  VP_DESCRIBED(TimelineClip);
};

class TimelineTrack {
 public:
  virtual ~TimelineTrack() = default;

  /// By which a player binds it.
  std::string name;
  /// A muted track is left out of play, but still counts towards the duration.
  bool muted = false;
  /// In order of their starts, once loaded.
  std::vector<TimelineClip> clips;

  /// At each play, before the clips' behaviours are made: the place to read or adjust `clips` and
  /// their templates. May answer null.
  virtual std::shared_ptr<TrackMixer> CreateMixer() { return nullptr; }
  /// The end of the last thing on the track.
  virtual double GetEnd() const;

 private:
  VP_DESCRIBED(TimelineTrack);
};

/// A staged scene, which a `TimelinePlayer` plays.
class Timeline final : public Asset {
 public:
  std::vector<std::shared_ptr<TimelineTrack>> tracks;
  /// Seconds; at 0 the timeline ends with its last clip or signal.
  double duration = 0.0;

  double GetDuration() const;

  /// Orders the clips and fills in their durations. Throws on a setting that a clip cannot have.
  void WhenLoaded() override;

 private:
  VP_DESCRIBED(Timeline);
};

}  // namespace vp
