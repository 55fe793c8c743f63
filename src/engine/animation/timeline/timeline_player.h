#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace vp {

struct FrameTask;

class Timeline;
class TimelineRun;

/// Which object the tracks of a name act on.
struct TrackBinding {
  std::string track;
  Ref<Object> target;

  VP_DESCRIBED(TrackBinding);
};

/// Plays a `Timeline`. While disabled or inactive it waits where it is, and its clips are paused.
class TimelinePlayer final : public Component {
 public:
  enum class State { Stopped, Playing, Paused };
  /// In manual mode time moves only by `SetTime`, and shows only by `Evaluate`.
  enum class Clock { Scaled, Unscaled, Manual };
  /// `Hold` goes on playing the last moment.
  enum class Ending { Stop, Hold, Loop };

  TimelinePlayer();
  ~TimelinePlayer() override;

  Clock clock = Clock::Scaled;
  Ending ending = Ending::Stop;
  /// Plays whenever it is enabled while stopped.
  bool playOnActivation = false;
  /// Not negative.
  float speed = 1.0f;
  /// After each play, whether it ran out or was stopped.
  Event<> onStopped;

  Ref<Object> GetBinding(std::string_view track) const;

  /// Resumes when paused. When stopped it makes new behaviours and mixers and plays from the
  /// present time, or from 0 after it ran out. Without a timeline it does nothing.
  void Play();
  void Pause();
  /// Only when paused.
  void Resume();
  /// Ends the play and rewinds.
  void Stop();

  State GetState() const { return state; }
  bool IsPlaying() const { return state == State::Playing; }

  /// Seconds. After the timeline has run out it stays at the duration.
  double GetTime() const { return time; }
  /// Clamped to the timeline. The next evaluation shows exactly this time.
  void SetTime(double seconds);
  double GetDuration() const;

  /// Shows the present time now, and calls no signals. A stopped player becomes paused.
  void Evaluate();

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(TimelinePlayer);
  friend class TimelineRun;

  static const FrameTask kTask;
  static void AdvanceAll();
  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  void Advance();
  /// False when a signal stopped, paused or moved the play head.
  bool PlayUpTo(double target);
  void EndRun();
  /// Brings the run into line with what was asked for, unless a callback is under way.
  void Settle();
  bool SettleOneStep();
  bool IsRunning() const { return IsPlaying() && !mustEndRun && IsActiveAndEnabled(); }

  Ref<Timeline> timeline;
  std::vector<TrackBinding> bindings;

  std::unique_ptr<TimelineRun> run;
  State state = State::Stopped;
  double time = 0.0;
  float delta = 0.0f;
  bool wasSought = false;  // and the time sought has not been shown yet
  bool hasRunOut = false;
  bool mustEndRun = false;
  bool mustEvaluate = false;
  bool isInCallback = false;
};
VP_ENUM(TimelinePlayer::State, Stopped, Playing, Paused);
VP_ENUM(TimelinePlayer::Clock, Scaled, Unscaled, Manual);
VP_ENUM(TimelinePlayer::Ending, Stop, Hold, Loop);

}  // namespace vp
