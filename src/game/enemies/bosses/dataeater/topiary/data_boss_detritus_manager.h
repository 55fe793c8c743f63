#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"

namespace vp {

class VPObject;

/// Keeps loose detritus drifting round the boss arena: a few at once, topped up at random
/// intervals, and cleared when they fall too low or drift too far. The worm eats from the active
/// list.
class DataBossDetritusManager final : public Component {
 public:
  void SpawnDetritus();
  void RegisterDetritus(Ref<VPObject> newDetritus);
  void OnDetritusDie(VPObject& deadDetritus);

  const std::vector<Ref<VPObject>>& GetActiveDetritus() const { return activeDetritus; }

 private:
  VP_DESCRIBED(DataBossDetritusManager);

  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_DespawnCheck();
  /// A copy that the despawn check put away, or a new one.
  Ref<VPObject> TakeCopy(Vec3 position, Quat rotation);

  std::vector<Ref<SceneObject>> detritusTemplates;  ///< Each with a `VPObject` and a body.
  Ref<Transform> detritusSpawnCenter;
  MinMaxRange spawnRadii{25, 40};  ///< Metres from the centre in the horizontal plane.
  MinMaxRange spawnUpperHeightRange{15, 30};
  MinMaxRange spawnLowerHeightRange{15, 30};
  float despawnRadius = 90;
  float despawnFloor = -30;  ///< Below the centre's height.
  MinMaxRange detritusStartVelRange{2, 8};
  int maxDetritus = 12;
  int preloadedDetritus = 6;
  MinMaxRange detritusSpawnInterval{2, 5};  ///< Seconds.

  std::vector<Ref<VPObject>> activeDetritus;
  /// Copies cleared by the despawn check, inactive, to be used again before a new one is made.
  std::vector<Ref<VPObject>> parkedDetritus;
  float nextSpawnTimestamp = 0;
};

}  // namespace vp
