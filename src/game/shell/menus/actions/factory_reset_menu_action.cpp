/*
 * Puts a two-button confirmation in front of wiping the saves and loading scene 0. DoAction only
 * opens the prompt and ends, and the answer arrives later through callbacks. Button 0 goes back to
 * the settings view, while button 1 queues the wipe to run after a fade and the unloading of
 * levels and player.
 */
#include "game/shell/menus/actions/factory_reset_menu_action.h"

#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/menus/actions/start_play.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(FactoryResetMenuAction, Component) {
  VP_FIELDS(_confirmationViewArgs, _context, _confirmationView, _settingsView);
  VP_OPERATIONS(OnButton0, OnButton1);
}

namespace {

constexpr int kLoaderSceneIndex = 0;
constexpr int kSettlingFrames = 8;

Routine C_FactoryReset() {
  co_yield GlobalCoroutineContainer::AddGlobalThread(SaveLoad::SaveManager::ClearAllSaves());
  // Or an autosave in the frames to come would bring a file back.
  GameDataManager::ActiveSave->ClearSave();
  GameDataManager::GlobalSave->ClearSave();

  // The frames pass after both saves are cleared and before the load, while the fade still covers
  // the view.
  for (int frame = 0; frame < kSettlingFrames; ++frame) co_yield Wait::NextFrame();
  VPSceneManager::OnFactoryReset();
  Scenes::LoadAsync(kLoaderSceneIndex, Scenes::LoadMode::Single);
}

}  // namespace

Routine FactoryResetMenuAction::DoAction() {
  // The callbacks run after this routine has ended, so they hold their own copy of the reference
  // and not one to a local of the routine.
  const Ref<FactoryResetMenuAction> self = this;
  _confirmationView->Populate(
      _confirmationViewArgs, [self] { self->OnButton0(); }, [self] { self->OnButton1(); });
  _context->OpenView(_confirmationView);
  co_return;
}

void FactoryResetMenuAction::OnButton0() { _context->OpenView(_settingsView); }

void FactoryResetMenuAction::OnButton1() {
  // The exchange returns the old value: the first press reads false and goes on, the second reads
  // true and returns.
  if (std::exchange(_isFactoryReseting, true)) return;
  _confirmationView->CloseView();
  LeaveCurrentGame(TransitionExecutable::Style::Fade, Transitions::TransitionArgs::Default(),
                   {std::make_shared<FactoryResetExecutable>()});
}

RoutineHandle FactoryResetMenuAction::FactoryResetExecutable::Execute() {
  return GlobalCoroutineContainer::AddGlobalThread(C_FactoryReset());
}

}  // namespace vp::Vennport::Menus
