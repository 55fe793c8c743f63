/*
 * Lists the described fields of three data types; `lastPressTime` and `lastReleaseTime` of
 * `DeepLink` are not among them.
 */
#include "game/shell/components/build_records.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(DeepLink, Component) {
  VP_FIELDS(shortPressThreshold, longPressThreshold, shouldLaunch, launchMessage);
}

VP_DESCRIBE(VPBuildOps) {
  VP_FIELDS(scenes, targetPlatform, vrBackEnd, debugType, optimizationType, switches);
}

VP_DESCRIBE(LastBuildWindowData, Asset) { VP_FIELDS(options); }

}  // namespace vp
