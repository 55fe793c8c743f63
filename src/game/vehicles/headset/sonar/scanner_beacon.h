#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class SonarScannable;
class Text;

/// A 3D text marker of a distance.
class ScannerBeacon final : public Component {
 public:
  /// "1.2K" from a thousand metres on, the whole number below.
  void SetDistText(float dist);

 private:
  VP_DESCRIBED(ScannerBeacon);

  Ref<Text> distText;
};

/// Kept for the scenes that carry it: it places no beacons, and nothing sets its flag.
class ScanBeaconManager final : public Component {
 public:
  void UpdateBeacons(const std::vector<Ref<SonarScannable>>& /*scannables*/) {}
  bool AnyBeaconsVisible() const { return anyBeaconsVisible; }

 private:
  VP_DESCRIBED(ScanBeaconManager);

  Ref<Transform> planeCenter;
  std::vector<Ref<ScannerBeacon>> uiBeacons;
  Ref<Transform> bounds;
  bool anyBeaconsVisible = false;
};

}  // namespace vp
