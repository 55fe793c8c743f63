#pragma once

#include <string>
#include <string_view>

namespace vp {

/// Which family of controllers the player holds.
struct HeadsetControllerType {
  static constexpr std::string_view kStandalone = "standalone";
  static constexpr std::string_view kFingerTracking = "finger-tracking";
  static constexpr std::string_view kWand = "wand";

  /// Empty until a driver names its family.
  static inline std::string controllerType;
};

}  // namespace vp
