/*
 * Writes a distance into the beacon's text, shortened to thousands when it is large.
 */
#include "game/vehicles/headset/sonar/scanner_beacon.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"

namespace vp {

VP_DESCRIBE(ScannerBeacon, Component) {
  VP_FIELDS(distText);
  VP_OPERATIONS(SetDistText);
}

void ScannerBeacon::SetDistText(float dist) {
  // For example, 1234 gives "1.2K" and 847.3 gives "847", without a unit.
  distText->SetText(dist >= 1000.0f ? fmt::format("{:.1f}K", dist / 1000.0f)
                                    : fmt::format("{}", Math::RoundToInt(dist)));
}

VP_DESCRIBE(ScanBeaconManager, Component) { VP_FIELDS(planeCenter, uiBeacons, bounds); }

}  // namespace vp
