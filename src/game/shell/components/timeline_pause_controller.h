#pragma once

#include "engine/scene/component.h"

namespace vp {

class PauseStateHelper;
class TimelinePlayer;

/// Holds a playing timeline while the game is paused, and lets it go on from the same moment.
class TimelinePauseController final : public Component {
 private:
  VP_DESCRIBED(TimelinePauseController);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void OnPauseStateChanged(bool isPaused);

  Ref<TimelinePlayer> _playableDirector;  // by default the one on this object

  std::shared_ptr<PauseStateHelper> _pauseStateHelper;
  double _pausedTime = -1.0;
  bool _isCurrentlyPaused = false;
};

}  // namespace vp
