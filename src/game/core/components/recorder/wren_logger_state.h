#pragma once

#include "engine/scene/asset.h"
#include "game/core/components/recorder/wren_data.h"

namespace vp {

/// The recorder's settings and what it has recorded.
class WrenLoggerState final : public Asset {
 public:
  static constexpr std::string_view K_AssetName = "WrenLoggerState";

  bool isRecording = false;
  bool shouldClearOnPlay = false;
  bool recordCallStacks = false;
  WrenData data;
  /// Recording stops, silently, once there is one frame more than this.
  int maxFrameCaptures = 10'000'000;

  static std::string GetDefaultSaveLocation();

  /// All three log an error and answer false when they fail. A failed load changes nothing.
  bool SaveToFile() const;
  bool SaveToFile(const std::string& path) const;
  bool LoadFromFile(const std::string& path);

 private:
  VP_DESCRIBED(WrenLoggerState);
};

}  // namespace vp
