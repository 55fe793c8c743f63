#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Stops time, input and sound while the application has no focus.
class PlatformPauseController final : public Component {
 public:
  static bool ShouldBePaused();

  /// The method takes the paused flag, and is called at once with the present one.
  template <class Owner, class Method>
  static void SubscribeToOnPauseStateChange(Owner& owner, Method method) {
    (owner.*method)(ShouldBePaused());
    _onPauseStateChange.Add(owner, method);
  }
  template <class Owner, class Method>
  static void UnsubscribeFromOnPauseStateChange(Owner& owner, Method method) {
    _onPauseStateChange.Remove(owner, method);
  }

  void OnApplicationFocus(bool hasFocus);

 private:
  VP_DESCRIBED(PlatformPauseController);

  void WhenWoken() override;
  void WhenFocusChanged(bool hasFocus) override { OnApplicationFocus(hasFocus); }
  void Refresh();

  static Event<bool> _onPauseStateChange;
  static inline bool _isApplicationFocused = true;
  // The host folds these three into the application's focus.
  static inline bool _isHmdMounted = true;
  static inline bool _hasVrFocus = true;
  static inline bool _hasInputFocus = true;
  static inline bool _debugPause = false;
  static inline bool _currentPauseState = false;
};

}  // namespace vp
