#pragma once

#include "game/core/scene/singleton_kestrel.h"
#include "game/mech/spawn/vp_spawn_point.h"

namespace vp {

/// Chooses where the player appears, and sends them there. The static operations do nothing while
/// there is no manager.
class VPSpawnManager final : public SingletonKestrel<VPSpawnManager> {
 public:
  using SpawnConfig = VPSpawnPoint::SpawnConfig;

  static void RegisterSpawn(Ref<VPSpawnPoint> point);
  static void DeregisterSpawn(Ref<VPSpawnPoint> point);
  static void SetSceneDefaultSpawn(Ref<VPSpawnPoint> point);
  static void SetOverrideSpawnPoint(Ref<VPSpawnPoint> point, bool isOneShot = true);
  /// A one-shot override at a new point.
  static void SetOverrideSpawnPoint(const Transform& place, SpawnConfig config);
  /// Where the data body starts inside the mech, until the player is next sent to a spawn point.
  static void SetOverrideInteriorSpawnPt(Ref<Transform> place, bool isOneShot = false);
  static void SendPlayerToActiveSpawn(bool forceStopMech = true);

  /// The override, else the default, else any point at all. Uses up a one-shot override.
  Ref<VPSpawnPoint> PopActiveSpawn();
  /// Uses up a one-shot place.
  Ref<Transform> GetInteriorOverrideSpawnPt();

  Ref<VPSpawnPoint> GetOverrideSpawn() const { return _overrideSpawnPoint; }
  Ref<VPSpawnPoint> GetDefaultSpawn() const { return _defaultSpawn; }
  SpawnConfig GetLastSpawnedConfig() const { return LastSpawnedConfig; }

 private:
  VP_DESCRIBED(VPSpawnManager);

  void OnSetSingleton() override { activeSpawns.clear(); }
  Ref<VPSpawnPoint> ChooseSpawn();

  Ref<VPSpawnPoint> _defaultSpawn;
  Ref<VPSpawnPoint> _overrideSpawnPoint;
  bool _isOneShotOverrideSpawn = true;
  Ref<Transform> _interiorOverrideSpawnPt;
  bool _interiorOverrideOneShotFlag = false;
  SpawnConfig LastSpawnedConfig = SpawnConfig::StandaloneDataBody;
  std::vector<Ref<VPSpawnPoint>> activeSpawns;
};

}  // namespace vp
