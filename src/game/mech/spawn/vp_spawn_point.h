#pragma once

#include "engine/scene/transform.h"
#include "game/core/scene/base_keyed_object.h"

namespace vp {

class VPSceneRoot;

/// A pose in a scene, and the set-up in which the player arrives there.
class VPSpawnPoint : public Component, public IKeyed {
 public:
  enum class SpawnConfig {
    StandaloneDataBody = 0,  ///< Alone in the world, with the mech hidden.
    DataBodyInMech = 1,
    PossessingMech = 2,
    PilotableHeadset = 3,  ///< The mech stays where it is.
  };

  int CheckpointIndex = 0;  ///< Its place among the checkpoints of its scene.
  int BranchIndex = 0;
  bool BiDirectional = false;  ///< Turns to face the mech's way when it becomes the checkpoint.
  bool isDiskSavedCheckpoint = false;

  /// A new point under the scene's root.
  static Ref<VPSpawnPoint> GetRuntimeSpawn(SpawnConfig config, VPSceneRoot& sceneRoot);
  /// A new point with the pose and the name of `place`.
  static Ref<VPSpawnPoint> GetRuntimeSpawn(SpawnConfig config, const Transform& place);

  /// "Scene.Object".
  std::string GetKey() const override;
  SpawnConfig GetConfig() const { return spawnConfig; }
  void ChangeSpawnConfig(SpawnConfig config) { spawnConfig = config; }

  void TeleportPlayer();
  void TeleportPlayerAndForceStop();
  void SetAsActiveReset();
  void SetDirectionality();
  /// Takes the set-up last spawned in, or the present one, and with it the mech's pose.
  void StorePlayerState(bool useActiveState = false);

 protected:
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(VPSpawnPoint);

  SpawnConfig spawnConfig = SpawnConfig::StandaloneDataBody;
  mutable std::string key;
};
VP_ENUM(VPSpawnPoint::SpawnConfig, StandaloneDataBody, DataBodyInMech, PossessingMech,
        PilotableHeadset);

}  // namespace vp
