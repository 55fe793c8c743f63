#pragma once

#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/transitions/transition_args.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class SceneOperation;
class VPInput;

/// Brings the game up from the base scene: the save layer, the input, the player scenes, and the
/// menu or the level that the program was started with. It also serves the scene change with the
/// player scenes. It stands outside the base scene's root, which it activates.
class VPInitializer final : public Component {
 public:
  /// `NonVr` when the program was started for a flat screen.
  static VPGameMode GetModeFromPlatform();
  static VPGameMode GetInitalGameMode() { return GetModeFromPlatform(); }
  static void SetHeadsetGraphicsSettings();
  /// Physics steps at `VPGlobalConstants::deviceSpecificTimeStep`, and a frame counts as at most
  /// two of them, or at a desk as at most a tenth of a second: at start, and again once the
  /// headset's driver knows the display's rate.
  static void ApplyDeviceTimeStep();

  const VPScene& GetMenuScene() const { return _menuScene; }
  /// Whether the start sequence has run to the end of its fade.
  bool HasBooted() const { return hasBooted; }

  /// The VR player scene and, on a flat screen, that mode's own after it.
  std::vector<VPScene> GetRequiredPlayerScenes() const;
  /// Loads those that are not loaded, one after another.
  RoutineHandle LoadPlayerScenes();
  /// Starts those loads all at once.
  std::vector<std::shared_ptr<SceneOperation>> LoadPlayerScenes(bool allowSceneActivation);
  void DeactivatePlayerScenes();
  /// Restores the save of each, and then activates it.
  RoutineHandle ActivatePlayerScenes();

  /// Whether anything is loaded beyond the base, menu and player scenes.
  bool CheckForNonBaseScenes() const;

 private:
  VP_DESCRIBED(VPInitializer);

  void WhenStarted() override;
  void InstallInput();

  Routine C_StartSequence();
  Routine C_OpenMenu();
  Routine C_EnterLoadedLevels();
  Routine C_LoadPlayerScenes();
  Routine C_ActivatePlayerScenes();

  std::shared_ptr<Vennport::Transitions::TransitionArgs> gameStartTransitionArgs =
      std::make_shared<Vennport::Transitions::TransitionArgs>();
  VPScene _globalBaseScene;
  VPScene _vrPlayerScene;
  VPScene _2dPlayerScene;
  VPScene _menuScene;
  Ref<VPInput> _vrInput;
  Ref<VPInput> _2dInput;
  Ref<VPInput> _2dGamepadInput;  // in place of `_2dInput` when a gamepad is connected

  bool hasBooted = false;
};

}  // namespace vp
