#include "game/vehicles/headset/sonar/scan_bar.h"

#include "engine/scene/prelude.h"
#include "game/vehicles/headset/sonar/sonar_scannable.h"

namespace vp {

VP_DESCRIBE(ScanBarIcon, Component) { VP_FIELDS(unscannedRoot); }

VP_DESCRIBE(ScanBar, Component) {
  VP_FIELDS(localMidPos, maxIcons, barIcon, arrowLeft, arrowRight, anyIconVisible);
}

void ScanBar::UpdateIcons(const std::vector<Ref<SonarScannable>>& scannables) {
  // TODO(vehicles/headset): an icon for each scannable within 40 degrees of the bar's forward,
  // arrows for those beyond.
  (void)scannables;
}

}  // namespace vp
