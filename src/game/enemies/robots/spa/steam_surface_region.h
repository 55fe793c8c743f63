#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class BoxCollider;
class Collider;
class ShopVacTool;
class SteamSurface;

/// A box of steam surface with a health that the shop-vac's suction drains and that slowly comes
/// back. A region of 25 cubic metres empties in one second of full suction and refills at half
/// that speed.
class SteamSurfaceRegion final : public Component {
 public:
  /// Once per frame of suction; the intensity is 0..1.
  void OnVacuumSuck(ShopVacTool& tool, float suckIntensity);
  /// Whether the collider, standing where it is, reaches into the region's box.
  bool Overlaps(const Collider& collider) const;

  float GetHealth() const { return health; }
  bool GetIsDepleted() const { return IsDepleted; }
  /// Those that are enabled, in the order in which they were enabled.
  static const std::vector<Ref<SteamSurfaceRegion>>& GetEnabledRegions() { return enabledRegions; }

 private:
  VP_DESCRIBED(SteamSurfaceRegion);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenStarted() override;
  Routine C_Restore();

  Ref<SteamSurface> ParentSurface;
  int RegionInd = 0;
  float Width = 0.0f;   // metres
  float Depth = 0.0f;   // metres
  float Height = 0.0f;  // metres
  Ref<BoxCollider> BoxCol;

  float health = 1.0f;  // 0..1
  bool IsDepleted = false;
  float lastTimeSucked = -1.0f;  // scaled game time
  float suckSpeed = 0.0f;        // health a second of full suction
  RoutineHandle restoreRoutine;

  static inline std::vector<Ref<SteamSurfaceRegion>> enabledRegions;
};

}  // namespace vp
