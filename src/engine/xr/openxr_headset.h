#pragma once

#include <memory>
#include <string>

#include "engine/xr/headset.h"

namespace vp {
namespace Xr {
class Runtime;
}

/// A real headset, through the system's OpenXR runtime. Every operation throws when a call to the
/// runtime fails, naming the call and its result.
class OpenXrHeadset final : public Headset {
 public:
  /// Throws when there is no runtime or no headset.
  OpenXrHeadset();
  /// Ends a running session in the order that the runtime expects before destroying it, giving
  /// the runtime a short time to answer.
  ~OpenXrHeadset() override;

  std::string_view GetDeviceName() const override { return deviceName; }
  bool IsPresent() const override { return true; }
  float GetRefreshRate() const override;

  /// Whether the runtime lacks the EGL binding, so that the context of a `Window` must be current
  /// for as long as the session lasts.
  bool NeedsWindowContext() const;
  /// Once, before the first frame.
  void OpenSession();

  /// Follows the session's changes, then waits for the display and samples the tracking. Answers
  /// the seconds since the last frame, or nothing while the session is not running. Throws when the
  /// session or the runtime is lost.
  std::optional<float> WaitForFrame();
  /// Once after each frame that `WaitForFrame` gave: sends the settings, the vibration and, if the
  /// runtime wants it, the picture.
  void SubmitFrame();

  bool HasFocus() const;
  /// The player or the runtime has ended the session for good.
  bool IsExitRequested() const;

 private:
  class Session;

  TrackingState Sample() override { return nextState; }

  std::unique_ptr<Xr::Runtime> runtime;
  std::unique_ptr<Session> session;
  std::string deviceName;
  TrackingState nextState;
};

}  // namespace vp
