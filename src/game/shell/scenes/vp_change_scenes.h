#pragma once

#include "engine/scene/scene.h"
#include "game/shell/loading/loading_space_preset_ids.h"
#include "game/shell/queue/executable.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

/// Replaces the loaded levels by others: takes the player and the levels down, loads the new ones
/// behind the loading space, saves and unloads the old, restores the new ones' saves, and sends the
/// player to the spawn point. It neither covers nor uncovers the view.
class VPChangeScenes final : public IExecutable,
                             public std::enable_shared_from_this<VPChangeScenes> {
 public:
  /// From the first step of a change to its last.
  static inline bool IsChangingScenes = false;
  /// From the first step until the new scenes' saves are restored.
  static inline bool InteriorLockdown = false;
  /// Once the old scenes are off and the loading space, if any, is up; before anything loads.
  static Event<> enterLoadingScreen;

  bool EnterLoadingSpace = true;
  /// Whether the player scenes are loaded afresh.
  bool ReloadMech = true;
  /// Without the loading space, the seconds for which the loaded scenes are held back.
  float NonLoadingSpaceHoldDuration = 0.0f;
  LoadingSpacePresetIDs LoadingSpacePreset = LoadingSpacePresetIDs::PlazaMain;

  explicit VPChangeScenes(VPScene sceneToLoad) : _scenesToLoad{std::move(sceneToLoad)} {}
  explicit VPChangeScenes(std::vector<VPScene> scenesToLoad)
      : _scenesToLoad(std::move(scenesToLoad)) {}

  Scenes::LoadPriority GetFinishPreloadingThreadPriority() const {
    return _finishPreloadingPriority;
  }

  /// A second change during another one runs beside it.
  RoutineHandle Execute() override;

 private:
  Routine C_ChangeScenes();
  Routine C_LoadNewScenes();
  Routine C_UnloadOldLevels(std::vector<VPScene> oldScenes);
  Routine C_RestoreNewScenes();
  Routine C_WaitForPendingOps();
  void ActivateNewScenes();

  std::vector<VPScene> _scenesToLoad;
  Scenes::LoadPriority _finishPreloadingPriority = Scenes::LoadPriority::BelowNormal;
  std::vector<std::shared_ptr<SceneOperation>> pendingAsyncOps;
};

}  // namespace vp
