/*
 * Opens the menu scene over play and returns from it, each in a coroutine held in `running`, so
 * that the two cannot overlap. Both change scenes between the two halves of a transition.
 * OpenMainMenu first records the active scenes and the player's space, on which SuspendScenes and
 * C_Resume depend. EveryFrame turns the menu button into one call or the other, and
 * LeavePauseMenuFromOther breaks off without reactivating the recorded scenes.
 */
#include "game/shell/menus/pause/vp_pause_menu_controller.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/vp_input.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/pointers/vr_menu_user.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_node.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp::Vennport::Menus {
namespace {

using Transitions::BaseTransition;
using Transitions::TransitionController;

// Counted down only while no coroutine runs, so the count begins after the opening has ended.
constexpr int kFramesIgnoredAfterOpening = 2;

Ref<VPAudio::VPAudioManager> GetAudio() {
  return VPGlobals::I ? VPGlobals::I->audioManager : nullptr;
}

// The transition is attached to the camera and placed anew before the camera is switched. Without
// a main camera it is given none, and nothing is switched.
void EnableMainCamera(TransitionController& transitions, bool enable) {
  const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
  transitions.SetTransitionCamera(camera);
  transitions.RefreshTransitionPlacement();
  if (camera) camera->SetEnabled(enable);
}

}  // namespace

VP_DESCRIBE(VPPauseMenuController, Component) {
  VP_FIELDS(_menuScene, _transitionStyle, _openMenuArgs);
  VP_OPERATIONS(OpenMainMenu, ResumeGame, ClearPauseMenu);
  VP_READOUT("IS_PAUSE_MENU_OPEN", self.IS_PAUSE_MENU_OPEN);
  VP_READOUT("IS_PAUSED_FROM_END_GAME", self.IS_PAUSED_FROM_END_GAME);
}

Event<> VPPauseMenuController::onEnteringPauseMenu;
Event<> VPPauseMenuController::onEnteredPauseMenu;
Event<> VPPauseMenuController::onResumeFromPauseMenu;

void VPPauseMenuController::WhenStarted() { I = this; }

void VPPauseMenuController::EveryFrame() {
  if (VPChangeScenes::IsChangingScenes) {
    // A press from before the scene change must not act in the new scene.
    pressWaiting = false;
    return;
  }
  const bool hasInput = static_cast<bool>(VPInput::instance);
  // A press while the menu opens or closes waits until it is ready, and then acts.
  if (hasInput && VPInput::GetButtonDown(VPInput::Intent::MenuButton, VPInput::Hand::left)) {
    pressWaiting = true;
  }
  if (running.IsActive()) return;
  if (_lastOpenAttempt > 0) {
    --_lastOpenAttempt;
    return;
  }
  const Ref<VPSceneRoot> menu = _menuScene->GetSceneRoot();
  // Read back from the scene itself, which corrects the flag after an opening or resume that gave
  // up early.
  IS_PAUSE_MENU_OPEN = menu && menu->IsActive();
  const bool held =
      hasInput && VPInput::GetButton(VPInput::Intent::MenuButton, VPInput::Hand::left);
  // The exchange comes first in the test, so a waiting press is used up even if the button is also
  // held.
  if (!std::exchange(pressWaiting, false) && !held) return;
  if (IS_PAUSE_MENU_OPEN) {
    ResumeGame();
  } else {
    OpenMainMenu(false);
  }
}

void VPPauseMenuController::OpenMainMenu(bool isEndGame) {
  calledFromGameEnd = isEndGame;
  IS_PAUSED_FROM_END_GAME = isEndGame;
  if (running.IsActive()) {
    Log::Info("Trying to open menu while coroutine active should be impossible");
    return;
  }
  HAS_EVER_ENTERED_PAUSE_MENU = true;
  IS_PAUSE_MENU_OPEN = true;
  _lastOpenAttempt = kFramesIgnoredAfterOpening;
  // Recorded before the coroutine starts, because it moves the player to another space and
  // deactivates these scenes.
  _previousSpace = VPStaticInterior::GetActiveSpace();
  _previouslyActiveScenes = VPSceneManager::GetActiveScenes();
  running = GlobalCoroutineContainer::AddThread(C_OpenMenu(), *this);
  onEnteringPauseMenu.Raise();
}

Routine VPPauseMenuController::C_OpenMenu() {
  // Thanks to this wait, listeners to onEnteringPauseMenu have run before the transition starts.
  co_yield Wait::NextFrame();
  const auto transitions = FindInScenes<TransitionController>();
  // Gives up if another transition is under way; nothing has been suspended by then.
  if (transitions->IsInTransition() ||
      transitions->GetCurrentTransitionState() != BaseTransition::State::Idle)
    co_return;

  transitions->SetTransitionCamera(VPCameraAccess::GetMainCamera());
  co_yield transitions->RunTransition(_transitionStyle, _openMenuArgs, true);
  // Listeners are told while the scenes of play are still active, just before they are suspended.
  onEnteredPauseMenu.Raise();
  SuspendScenes();
  co_yield C_ShowMenuScene();

  VPStaticInterior::SetPlayerSpace(VPSpaces::World, false);
  if (const auto context = FindInScenes<BaseContext>()) context->OpenContext(false);
  if (const auto user = FindInScenes<VRMenuUser>()) {
    // The main camera served the first half of the transition; the second half belongs to the menu
    // user's camera.
    transitions->SetTransitionCamera(user->GetCamera());
    co_yield user->Initialize();
  }
  co_yield transitions->RunTransition(_transitionStyle, _openMenuArgs, false);
  co_yield Wait::NextFrame();
}

void VPPauseMenuController::SuspendScenes() {
  // Resuming and releasing the lock must pass the same `this`. The platform pause passes its own,
  // which keeps the two apart.
  if (const auto audio = GetAudio()) audio->PauseAllActiveAudioEmitters(this);
  for (const VPScene& scene : _previouslyActiveScenes) {
    const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(scene);
    // Global scenes stay active behind the menu.
    if (root && root->IsActive() && root->GetSceneType() != VPSceneRoot::VPSceneType::Global)
      root->DeActivate();
  }
}

Routine VPPauseMenuController::C_ShowMenuScene() {
  const VPScene scene = _menuScene->scene;
  if (!scene.IsLoaded()) {
    if (const auto load = VPSceneManager::LoadSceneAsync(scene)) co_yield load->UntilDone();
  }
  // A scene can count as loaded and still have no root, in which case it is loaded again and given
  // a frame.
  if (!_menuScene->GetSceneRoot()) {
    if (const auto load = VPSceneManager::LoadSceneAsync(scene)) co_yield load->UntilDone();
    co_yield Wait::NextFrame();
  }
  if (const Ref<VPSceneRoot> menu = _menuScene->GetSceneRoot()) menu->Activate();
  co_yield Wait::NextFrame();
}

RoutineHandle VPPauseMenuController::ResumeGame() {
  // With no recorded scenes, after the end of a game or during a running coroutine there is no
  // resuming: the caller gets an empty handle.
  if (_previouslyActiveScenes.empty() || calledFromGameEnd || running.IsActive()) return nullptr;
  IS_PAUSE_MENU_OPEN = false;
  running = GlobalCoroutineContainer::AddThread(C_Resume(), *this);
  return running;
}

Routine VPPauseMenuController::C_Resume() {
  const auto transitions = FindInScenes<TransitionController>();
  if (!transitions || transitions->IsInTransition()) co_return;
  co_yield transitions->RunTransition(BaseTransition::Style::Circle, _openMenuArgs, true);

  if (const Ref<VPSceneRoot> menu = _menuScene->GetSceneRoot()) menu->Unload();
  // Goes over a copy, so that a change to the member during Activate cannot upset the loop. Global
  // scenes are activated here too, though they were never suspended.
  for (const VPScene& scene : std::vector(_previouslyActiveScenes)) {
    if (const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(scene)) root->Activate();
  }
  if (const auto audio = GetAudio()) audio->ResumeAllActiveAudioEmitters(this);

  // The camera skips the frame in which it is still placed for the menu.
  EnableMainCamera(*transitions, false);
  co_yield Wait::NextFrame();
  VPStaticInterior::SetPlayerSpace(_previousSpace, true);
  EnableMainCamera(*transitions, true);

  // Play is restored by now, but the second half of the transition has yet to run.
  onResumeFromPauseMenu.Raise();
  co_yield transitions->RunTransition(BaseTransition::Style::Circle, _openMenuArgs, false);
}

void VPPauseMenuController::LeavePauseMenuFromOther() {
  // Stopped first, or the coroutine could go on changing scenes after this call.
  running.StopIfActive();
  // Done before the check below because ResumeGame clears the open flag before C_Resume reaches
  // the audio; stopped in between, the emitters would otherwise stay paused.
  if (const auto audio = GetAudio()) audio->ReleasePauseLock(this, false);
  if (!IS_PAUSE_MENU_OPEN) return;
  Log::Info("Resuming From Other!");
  IS_PAUSE_MENU_OPEN = false;
  onResumeFromPauseMenu.Raise();
}

}  // namespace vp::Vennport::Menus
