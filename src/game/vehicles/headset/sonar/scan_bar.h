#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class SonarScannable;

/// A marker on an icon of the scan bar.
class ScanBarIcon final : public Component {
 public:
  Ref<SceneObject> unscannedRoot;

 private:
  VP_DESCRIBED(ScanBarIcon);
};

/// The cockpit's strip with an icon for each scannable ahead and arrows for those off to the sides.
class ScanBar final : public Component {
 public:
  /// Some icon lies well within the bar. The trench sequence reads it.
  bool anyIconVisible = false;

  /// Every frame from the HUD, with the scanner's list.
  void UpdateIcons(const std::vector<Ref<SonarScannable>>& scannables);

 private:
  VP_DESCRIBED(ScanBar);

  void WhenStarted() override { Populate(); }
  void Populate();

  Ref<Transform> localMidPos;  // the bar's centre and orientation
  int maxIcons = 10;
  Ref<ScanBarIcon> barIcon;  // the template
  Ref<SceneObject> arrowLeft;
  Ref<SceneObject> arrowRight;
  std::vector<Ref<ScanBarIcon>> iconPool;
  bool populated = false;
};

}  // namespace vp
