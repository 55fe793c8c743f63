#pragma once

#include <functional>
#include <memory>

namespace vp {

/// One paused flag for both lost focus and the pause menu, for a component that must stop a
/// playback of its own. It listens until it is disposed of or dropped.
class PauseStateHelper : public std::enable_shared_from_this<PauseStateHelper> {
 public:
  /// The callback is told of each change, and at once if focus is already lost.
  static std::shared_ptr<PauseStateHelper> Create(std::function<void(bool)> onPauseStateChange);

  void Dispose();
  bool IsCurrentlyPaused() const { return _isCurrentlyPaused; }
  /// Whether the pause menu counts.
  void SetUseActiveStatePausing(bool use) { _useActiveStatePausing = use; }

 private:
  void OnPlatformPauseChanged(bool isPaused);
  void OnMenuChanged(bool isOpen);
  void Refresh();

  std::function<void(bool)> _onPauseStateChange;
  bool _useActiveStatePausing = true;
  bool _wasPausedPlatform = false;
  bool _wasPausedMenu = false;
  bool _isCurrentlyPaused = false;
};

}  // namespace vp
