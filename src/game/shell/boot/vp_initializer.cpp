/*
 * Runs the boot as one routine: device settings, base scene, game mode, then either the levels
 * that are already loaded or the player scenes and the menu, and at last the fade in. Loads that
 * must be waited for run as routines on the global container, and the start sequence yields on
 * them. The player scene methods share `GetRequiredPlayerScenes`, which depends on the game mode
 * set early in the sequence.
 */
#include "game/shell/boot/vp_initializer.h"

#include <algorithm>

#include "engine/input/gamepad.h"
#include "engine/render/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/prelude.h"
#include "engine/xr/headset.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/pointers/vr_menu_user.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {
namespace {

using Vennport::Transitions::TransitionController;
using Style = TransitionController::Style;

constexpr int kMediumFoveation = 2;
constexpr int kPerformanceLevel = 4;
constexpr float kMaxPhysicsStepsPerFrame = 2.0f;
/// A headset draws every frame, and a frame counts as no more than two physics steps of the game's
/// time. A desk's window drawn by a software renderer comes at three to ten frames a second: there
/// two steps a frame ran the game at a twelfth to a third of the clock, so that songs, type-out
/// texts and every walk crawled. At a desk a frame counts as long as it lasted, up to this, and
/// the physics takes as many steps as the frame's time holds.
constexpr float kDeskLongestFrame = 0.1f;

/// Loads the level that the program was asked to start in, the first time the game boots.
Routine C_LoadStartScene() {
  Application::Setup setup = Application::GetSetup();
  // Takes the name out of the setup and stores the setup back before loading, so that a later boot
  // finds it empty and goes on without a start scene.
  const std::string startScene = std::exchange(setup.startScene, {});
  if (startScene.empty()) co_return;
  Application::SetSetup(setup);
  if (!Scenes::FindLoaded(startScene))
    co_yield Scenes::LoadAsync(startScene, Scenes::LoadMode::Additive)->UntilDone();
}

}  // namespace

VP_DESCRIBE(VPInitializer, Component) {
  VP_FIELDS(gameStartTransitionArgs, _globalBaseScene, _vrPlayerScene, _2dPlayerScene, _menuScene,
            _vrInput, _2dInput, _2dGamepadInput);
  VP_READOUT("hasBooted", self.HasBooted());
}

VPGameMode VPInitializer::GetModeFromPlatform() {
  return Application::GetSetup().isFlatScreen ? VPGameMode::NonVr : VPGameMode::VR;
}

void VPInitializer::SetHeadsetGraphicsSettings() {
  Headset::Settings& settings = Headset::Get().settings;
  settings.foveationLevel = kMediumFoveation;
  settings.gpuLevel = kPerformanceLevel;
  settings.cpuLevel = kPerformanceLevel;
  ApplyDeviceTimeStep();
}

void VPInitializer::ApplyDeviceTimeStep() {
  Time::SetPhysicsStep(VPGlobalConstants::deviceSpecificTimeStep);
  const float step = VPGlobalConstants::deviceSpecificTimeStep;
  // With a step of 0.02 seconds, a headset frame counts as at most 0.04 and a desk frame as at
  // most 0.1. The step decides at a desk only once it is above 0.05.
  Time::SetMaxFrameStep(GetModeFromPlatform() == VPGameMode::NonVr
                            ? std::max(kDeskLongestFrame, kMaxPhysicsStepsPerFrame * step)
                            : kMaxPhysicsStepsPerFrame * step);
}

void VPInitializer::WhenStarted() {
  GameDataManager::Initialize();
  InstallInput();
  StartRoutine(C_StartSequence());
}

// Chosen once at start: this class does not look again when a gamepad is connected later. Without
// a gamepad input set, a flat screen falls back to `_2dInput`.
void VPInitializer::InstallInput() {
  Ref<VPInput> input = _vrInput;
  if (GetModeFromPlatform() == VPGameMode::NonVr)
    input = _2dGamepadInput && Gamepad::IsConnected() ? _2dGamepadInput : _2dInput;
  input->SetAsInstance();
}

Routine VPInitializer::C_StartSequence() {
  SetHeadsetGraphicsSettings();
  if (const auto base = VPSceneManager::GetVPSceneRoot(_globalBaseScene)) base->Activate();
  // Must be set before any player scene is loaded, since `GetRequiredPlayerScenes` reads it to
  // decide whether the flat-screen scene is needed.
  VPGlobals::I->currentGameMode = GetModeFromPlatform();

  const auto transitions = FindInScenes<TransitionController>();
  if (transitions) {
    transitions->HardSetToState(Style::Fade, gameStartTransitionArgs, false);
  } else {
    Log::Info("TransitionController Not Found!");
  }
  co_yield Wait::NextFrame();
  co_yield Wait::NextFrame();

  // The start scene has to be in before the check below, which looks at the loaded scenes to
  // choose between entering a level and opening the menu.
  co_yield C_LoadStartScene();
  if (CheckForNonBaseScenes()) {
    co_yield GlobalCoroutineContainer::AddThread(C_EnterLoadedLevels(), *this);
  } else {
    co_yield LoadPlayerScenes();
    co_yield C_OpenMenu();
  }
  if (transitions) co_yield transitions->RunTransition(Style::Fade, gameStartTransitionArgs, false);
  // Set after the closing fade, so `HasBooted` stays false while the screen is still coming up.
  hasBooted = true;
}

// Getting no load operation is not taken as a failure: the menu's root is looked up a frame later
// all the same. If there is no root, the routine ends quietly and the start sequence goes on to
// its fade.
Routine VPInitializer::C_OpenMenu() {
  if (const auto load = VPSceneManager::LoadSceneAsync(_menuScene)) {
    co_yield load->UntilDone();
  } else {
    co_yield Wait::NextFrame();
  }
  const Ref<VPSceneRoot> menu = VPSceneManager::GetVPSceneRoot(_menuScene);
  if (!menu) co_return;
  menu->Activate();
  co_yield Wait::NextFrame();
  if (const auto transitions = FindInScenes<TransitionController>())
    transitions->SetTransitionCamera(FindInScenes<Camera>());
  if (const auto context = FindInScenes<Vennport::Menus::BaseContext>())
    context->OpenContext(false);
  if (const auto user = FindInScenes<Vennport::Menus::VRMenuUser>()) co_yield user->Initialize();
}

// Hands just the scenes whose root is of the level type to the scene change. Base, menu and player
// scenes of another type drop out, as do scenes without a root.
Routine VPInitializer::C_EnterLoadedLevels() {
  std::vector<VPScene> levels = VPSceneManager::GetLoadedScenes();
  std::erase_if(levels, [](const VPScene& scene) {
    const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(scene);
    return !root || root->GetSceneType() != VPSceneRoot::VPSceneType::Level;
  });
  co_yield VPChangeScenes(levels).Execute();

  const Ref<TransitionController> transitions = VPGlobals::I->transitionController;
  // Fades in only if the scene change has left the screen faded out.
  if (transitions && transitions->IsTransitionedOut()) {
    co_yield transitions->RunTransition(Style::Fade, nullptr, false);
  }
}

// Base and menu together give false, base and a level give true. A single loaded scene gives
// false, whichever it is.
bool VPInitializer::CheckForNonBaseScenes() const {
  const std::vector<Ref<Scene>> loaded = Scenes::GetLoaded();
  return loaded.size() > 1 && std::ranges::any_of(loaded, [this](Ref<Scene> other) {
           const VPScene scene(*other);
           return scene != _globalBaseScene && scene != _menuScene && scene != _vrPlayerScene &&
                  scene != _2dPlayerScene;
         });
}

std::vector<VPScene> VPInitializer::GetRequiredPlayerScenes() const {
  if (VPGlobals::I->currentGameMode == VPGameMode::NonVr) return {_vrPlayerScene, _2dPlayerScene};
  return {_vrPlayerScene};
}

RoutineHandle VPInitializer::LoadPlayerScenes() {
  return GlobalCoroutineContainer::AddGlobalThread(C_LoadPlayerScenes());
}

// Goes through the scenes one at a time, and logs and passes over one that yields no operation.
// The transition is placed anew each frame, so it keeps up while a load is running.
Routine VPInitializer::C_LoadPlayerScenes() {
  for (const VPScene& scene : GetRequiredPlayerScenes()) {
    if (scene.IsLoaded()) continue;
    const auto load = scene ? VPSceneManager::LoadSceneAsync(scene) : nullptr;
    if (!load)
      Log::Info("Didn't get op for PlayerScene: {}", scene ? scene.GetScenePath() : "null");
    while (load && !load->IsDone()) {
      if (const auto transitions = VPGlobals::I->transitionController)
        transitions->RefreshTransitionPlacement();
      co_yield Wait::NextFrame();
    }
  }
}

// The answer can be shorter than the list of required scenes, or empty: unset scenes, loaded ones
// and those without an operation are left out. The caller gets the operations themselves, so it
// can wait on them and change their activation later.
std::vector<std::shared_ptr<SceneOperation>> VPInitializer::LoadPlayerScenes(
    bool allowSceneActivation) {
  std::vector<std::shared_ptr<SceneOperation>> loads;
  for (const VPScene& scene : GetRequiredPlayerScenes()) {
    const auto load = scene && !scene.IsLoaded() ? VPSceneManager::LoadSceneAsync(scene) : nullptr;
    if (!load) continue;
    load->AllowActivation(allowSceneActivation);
    loads.push_back(load);
  }
  return loads;
}

void VPInitializer::DeactivatePlayerScenes() {
  for (const VPScene& scene : GetRequiredPlayerScenes()) {
    if (const auto root = VPSceneManager::GetVPSceneRoot(scene)) root->DeActivate();
  }
}

RoutineHandle VPInitializer::ActivatePlayerScenes() {
  return GlobalCoroutineContainer::AddGlobalThread(C_ActivatePlayerScenes());
}

Routine VPInitializer::C_ActivatePlayerScenes() {
  for (const VPScene& scene : GetRequiredPlayerScenes()) {
    const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(scene);
    if (!root) continue;
    // The save is restored before the root is activated, so the scene's objects do not start from
    // unrestored state. Each scene is finished before the next begins.
    co_yield root->GetSaveManager()->Load();
    root->Activate();
  }
}

}  // namespace vp
