#pragma once

#include "engine/scene/component.h"

namespace vp {

class TimelinePlayer;

/// Plays a timeline as a routine that a sequence can wait for. The routine ends a tenth of a second
/// before the timeline does.
class TimelineController final : public Component {
 public:
  RoutineHandle RunTimeline();
  /// To run inside another routine. The operations below then know nothing of it.
  Routine C_RunTimeline();
  void StopTimeline();
  void SetPause(bool isPaused);

  bool IsPlaying() const { return _timelineRoutine.IsRunning(); }
  bool IsPaused() const { return _timelineRoutine.IsPaused(); }
  bool IsPlayingOrPaused() const { return _timelineRoutine.IsActive(); }

 private:
  VP_DESCRIBED(TimelineController);

  Ref<TimelinePlayer> _director;

  RoutineHandle _timelineRoutine;
};

}  // namespace vp
