#pragma once

#include "engine/scene/component.h"
#include "game/shell/scenes/resettable.h"
#include "game/shell/scenes/vp_scene.h"
#include "game/shell/scenes/vp_scene_root_settings.h"

namespace vp {

class VPSceneMilestone;
class VPSceneSaveManagerBase;
class VPSpawnPoint;

/// The switch of a scene, on the object that holds the rest of it. It registers its scene and turns
/// it off before anything below can wake, so loading a scene never starts it. The root of a level
/// also keeps the checkpoint and runs the resets.
class VPSceneRoot final : public Component {
 public:
  enum class VPSceneType { Level, PlayerBaseScene, Global };

  // What a level applies when it is activated. Lengths are in metres.
  float farClipDist = 1500.0f;
  float nearClipDist = 0.0125f;
  float ScrunchBudLightRange = 4.0f;
  float ScrunchBudLightIntensity = 1.3f;
  /// The level's default spawn point.
  Ref<VPSpawnPoint> activateSpawn;
  /// Where the data body starts inside the mech.
  Ref<Transform> dataBodyStartT;

  // What a level publishes through `VPSceneRootSettings`.
  bool isHardReset = false;
  float MechMovementSpeedMult = 1.0f;
  float GrabDistanceMult = 1.0f;
  float ExteriorHDR = 1.1f;
  float InteriorHDR = 0.7f;
  VPRoomLODs SmallObjectCullLOD = VPRoomLODs::RoomLevel2;
  VPRoomLODs LargeObjectCullLOD = VPRoomLODs::RoomLevel4;
  /// When unset, the first directional light that is active as the scene loads.
  Ref<Light> MainDirectionalLight;
  float ObjectKillFloorY = -1000.0f;
  Ref<VPRoom> HeadsetExteriorOverrideRoom;
  bool HeadsetUsesAggressiveLODMode = false;
  PilotableHeadsetSettingsWrapper defaultHeadsetSettings;

  /// Before the objects are switched on.
  Event<> OnActivate;
  /// Before they are switched off, the first time while the scene loads.
  Event<> OnDeActivate;
  Event<> OnResetStart;
  Event<> OnResetComplete;
  Event<> OnCheckpointReached;
  Event<> OnCheckpointRegression;
  Event<> OnSceneUnload;

  int CurrentCheckpointInd = 0;
  int CurrentBranchInd = 0;
  /// Of the last checkpoint that is saved to disk.
  int CurrentDiskSavedCheckpointInd = 0;
  int CurrentDiskSavedBranchInd = 0;
  /// Scaled time and frame count; -1 until the first activation.
  float lastActivatedTimestamp = -1.0f;
  int lastActivatedFrame = -1;
  /// Only while a reset is being started, and not while its wipe plays.
  bool IsResetting = false;

  const VPScene& GetScene() const { return scene; }
  VPSceneType GetSceneType() const { return sceneType; }
  Ref<VPSceneMilestone> GetMilestone() const { return _milestone; }
  /// Never empty: a scene without one gets a `TestingSceneSaveManager`.
  Ref<VPSceneSaveManagerBase> GetSaveManager();

  bool IsActive() const;
  /// Switches the scene on. A level becomes the current one.
  void Activate();
  void DeActivate();
  /// Deactivates the scene and unloads it, without saving.
  void Unload();
  /// Puts the rigid bodies of the active objects to sleep.
  void SleepAll();

  void AddResettable(Ref<IResettable> resettable);
  void RemoveResettable(Ref<IResettable> resettable);
  /// Makes the point the place to respawn. Passing a higher index ends the resets of those
  /// resettables that heed checkpoints.
  void SetCheckpoint(Ref<VPSpawnPoint> newCheckpoint, bool force = false);
  Ref<VPSpawnPoint> GetCheckpoint() const { return checkpoint; }
  /// Behind the reset wipe, restores the resettables (soft) or reloads the scene (hard), and
  /// respawns the player. Does nothing unless the scene is active.
  void ResetScene(bool hardReset = false);
  void InvokeOnResetStart() { OnResetStart.Raise(); }
  void InvokeOnResetComplete() { OnResetComplete.Raise(); }

  /// For performance measurements: spreads what the scene's `IVPDetachController`s allow over that
  /// many new top-level objects, or with `recursive` over trees of that fan-out. A count below 2
  /// gives one flat root.
  void DoDetach(int nDynamicRoots, int nStaticRoots, bool recursive);
  void UndoDetach() { DoUndoDetach(); }
  bool IsDetached() const { return detachActive; }
  /// The parent for the next spawned object: this root, or the detach roots in turn.
  Ref<Transform> GetDynamicSpawnRoot();

 private:
  VP_DESCRIBED(VPSceneRoot);

  void WhenWoken() override;
  void FindMainLight();
  void SetObjectsActive(bool active);
  void BecomeCurrentLevel();
  void ApplySpawnPoints();

  Routine C_Reset(Ref<VPSpawnPoint> resetPoint, bool hardReset);
  void ResetResettables();

  void DetachAll(const std::vector<Ref<Transform>>& transforms, int rootCount, bool isDynamic,
                 bool recursive);
  void DoUndoDetach();

  VPSceneType sceneType = VPSceneType::Level;
  Ref<VPSceneSaveManagerBase> _saveManager;
  Ref<VPSceneMilestone> _milestone;

  VPScene scene;
  std::vector<Ref<IResettable>> sceneResettables;
  Ref<VPSpawnPoint> checkpoint;
  int lastAttemptedCheckpointInd = 0;
  std::vector<Ref<Light>> lightHolder;

  bool detachActive = false;
  std::vector<Ref<Transform>> detachRoots;        // the top-level ones
  std::vector<Ref<Transform>> detachLeaves;       // all that receive transforms
  std::vector<Ref<Transform>> spawnDynamicRoots;  // the dynamic ones among those
  int spawnDynamicRootInd = 0;
  std::vector<std::pair<Ref<Transform>, Ref<Transform>>> detachedFromOrigins;  // moved, old parent
};
VP_ENUM(VPSceneRoot::VPSceneType, Level, PlayerBaseScene, Global);

}  // namespace vp
