#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Raises an event some seconds after it starts, is enabled or is asked to.
class DelayedOvelEvent final : public Component {
 public:
  bool _runOnStart = true;
  bool _runOnEnable = false;
  bool _isOneShot = false;
  float _delay = 0.0f;  ///< Scaled seconds, counted while the component is active.
  Event<> _action;

  /// Delays that overlap share one timer, which this restarts; each raises the event.
  void DoDelayedAction();

 private:
  VP_DESCRIBED(DelayedOvelEvent);

  void WhenStarted() override;
  void WhenEnabled() override;
  Routine C_DelayedAction();

  bool _hasFired = false;
  float _timer = 0.0f;
};

}  // namespace vp
