#pragma once

#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "game/shell/scenes/vp_scene.h"

// Data that content may carry, and that the game never acts on.

namespace vp {

/// The set-up of a button combination that would launch another application.
class DeepLink final : public Component {
 public:
  static constexpr float kNever = -9999.0f;

  /// Seconds.
  float lastPressTime = kNever;
  float lastReleaseTime = kNever;
  float shortPressThreshold = 0.0f;
  float longPressThreshold = 0.0f;
  bool shouldLaunch = false;
  std::string launchMessage;

 private:
  VP_DESCRIBED(DeepLink);
};

struct VPBuildOps {
  std::vector<SceneField> scenes;
  std::string targetPlatform;
  std::string vrBackEnd;
  std::string debugType;
  std::string optimizationType;
  /// The names of those that were on.
  std::vector<std::string> switches;

  VP_DESCRIBED(VPBuildOps);
};

/// The options that the last build was made with.
class LastBuildWindowData final : public Asset {
 public:
  VPBuildOps options;

 private:
  VP_DESCRIBED(LastBuildWindowData);
};

}  // namespace vp
