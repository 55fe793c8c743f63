#pragma once

#include "engine/xr/headset.h"
#include "engine/xr/openxr/eye_swapchain.h"

namespace vp::Xr {

inline constexpr XrViewConfigurationType kStereo = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;

/// The picture side of a session: both eyes' swapchains, and the settings that bear on them.
class StereoDisplay {
 public:
  /// The runtime must outlive the display.
  StereoDisplay(const Runtime& runtime, XrSession session);

  /// Passes on whatever differs from the last call. Call it before the first frame ends.
  void Apply(const Headset::Settings& settings);

  /// Draws both eyes around the camera, which stands for `head`, and ends the frame. Without a head
  /// the frame ends with no picture.
  void EndFrame(XrSpace trackingSpace, XrTime time, std::optional<TrackedPose> head);

 private:
  using EyeViews = std::array<XrCompositionLayerProjectionView, 2>;

  void ApplyFoveation(const Headset::Settings& settings);
  void ApplyPerformanceLevel(XrPerfSettingsDomainEXT domain, int level);
  /// False while the runtime does not know where the eyes are.
  bool DrawEyes(XrSpace trackingSpace, XrTime time, TrackedPose head, EyeViews& drawn);

  const Runtime& runtime;
  XrSession session;
  XrEnvironmentBlendMode blendMode;
  std::vector<XrViewConfigurationView> recommendations;
  std::array<std::optional<EyeSwapchain>, 2> swapchains;
  std::optional<Headset::Settings> applied;
};

}  // namespace vp::Xr
