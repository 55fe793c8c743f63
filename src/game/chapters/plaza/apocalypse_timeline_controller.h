#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace vp {

class TimelinePlayer;

/// The limbo timeline of the plaza's end. Its limbo part loops until the player walks into limbo.
class ApocalypseTimelineController final : public Component {
 public:
  /// Seconds into the timeline at which the limbo part begins again.
  static constexpr double kLimboLoopStart = 1.3;

  Ref<TimelinePlayer> director;
  /// At each loop signal once the player is in limbo.
  Event<> CheckingAfterPlayerEnter;
  bool playerHasEntered = false;

  void StartLimboTimeline();
  /// For the timeline's loop signal.
  void LimboLoopCheck();
  void OnPlayerEnter() { playerHasEntered = true; }

 private:
  VP_DESCRIBED(ApocalypseTimelineController);
};

}  // namespace vp
