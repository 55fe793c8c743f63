/*
 * Shows the save slots and carries out what the player picks, after a confirmation. A press goes
 * from the slot button to OnSelect or OnDelete, then through Confirm to the matching Confirmed
 * method; declining reopens this view. Loading queues a slot switch and a milestone load, whereas
 * deleting wipes the summary at once and clears the files in a global routine. The handle of that
 * routine lets only one deletion run at a time.
 */
#include "game/shell/menus/views/game_save_view.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/menus/actions/start_play.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/views/game_save_slot_button.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(GameSaveView, BaseView) {
  VP_FIELDS(_menuCamera, _saveButtons, _transitionArgs, _confirmationView, _newSaveArgs,
            _loadSaveArgs, _deleteSaveArgs);
}

namespace {

using SlotSave = GameSaveSlotButton::SlotSave;

// Gives null for a slot without a summary, so callers test the result before using it.
std::shared_ptr<SlotSave> FindSummary(int slotId) {
  std::shared_ptr<SlotSave> summary;
  GameDataManager::SlotData->TryGetSlotSave(slotId, summary);
  return summary;
}

}  // namespace

void GameSaveView::Internal_Init() {
  _activeSaveSlot = GameDataManager::SlotData->ActiveSaveSlot;
  const Ref<GameSaveView> self = this;
  for (int slotId = 0; slotId < std::ssize(_saveButtons); ++slotId) {
    const std::shared_ptr<SlotSave> summary = FindSummary(slotId);
    if (!summary) Log::Error("Not Enough Initialized Save Slots!");
    // A slot without a summary still gets a working button, filled from a default SlotSave.
    _saveButtons[slotId]->Populate(
        summary ? *summary : SlotSave(), slotId, [self](int slot) { self->OnSelect(slot); },
        [self](int slot) { self->OnDelete(slot); });
    SetButtonState(slotId, slotId == _activeSaveSlot);
  }
}

void GameSaveView::SetButtonState(int index, bool isActive) {
  // std::ssize is signed, so the comparison with an int index involves no unsigned conversion.
  if (index >= 0 && index < std::ssize(_saveButtons)) _saveButtons[index]->SetActiveState(isActive);
}

void GameSaveView::OnSelect(int slotId) {
  const std::shared_ptr<SlotSave> summary = FindSummary(slotId);
  // A missing summary counts as a new game. Only the question differs, since both cases go on to
  // ConfirmedLoad.
  const bool hasGame = summary && summary->HasStartedGame;
  Confirm(hasGame ? _loadSaveArgs : _newSaveArgs, &GameSaveView::ConfirmedLoad, slotId);
}

void GameSaveView::OnDelete(int slotId) {
  Confirm(_deleteSaveArgs, &GameSaveView::ConfirmedDelete, slotId);
}

void GameSaveView::Confirm(const ConfirmationView::LocalizedArgs& question,
                           void (GameSaveView::*action)(int), int slotId) {
  // The answer comes after this call has returned, so the callbacks hold copies of self, action
  // and slotId and no references to locals.
  const Ref<GameSaveView> self = this;
  _confirmationView->Populate(
      question, [=] { ((*self).*action)(slotId); }, [self] { self->ReturnToView(); });
  GetContext()->OpenView(_confirmationView);
}

void GameSaveView::ReturnToView() { GetContext()->OpenView(this); }

void GameSaveView::ConfirmedLoad(int slotId) {
  const auto slot = SaveLoad::BaseSaveManager::Get(slotId);
  const VPMilestone latest = MilestoneManager::Instance->RepairSavedMilestone(
      VPGameData::MilestoneSaveData::Restore(*slot)->LatestMilestone);
  // A slot whose latest milestone cannot be resumed starts at _020_PlazaMain, with _010_Survey set
  // as the previous one below. One that can be resumed starts at that milestone.
  const VPMilestone milestone = CanResumeAt(latest) ? latest : VPMilestone::_020_PlazaMain;
  // The scene check comes first, so a milestone without a scene leaves the flag unset and the
  // player can choose again.
  if (!HasSceneToLoad(milestone) || std::exchange(_hasConfirmedLoad, true)) return;

  // Resuming names no previous milestone: that would replace the latest, and lose progress.
  const auto load = std::make_shared<VPLoadMilestone>(milestone);
  if (!CanResumeAt(latest)) load->SetPreviousMilestone(VPMilestone::_010_Survey);
  // Only queued here, ahead of the load, so that the load applies to the chosen slot. Until it
  // runs the old slot stays active, which is why the code above reads the chosen one by its
  // number.
  const auto switchSlot = std::make_shared<ActionExecutable>(
      [slotId] { GameDataManager::ChangeActiveSaveSlot(slotId); });
  if (_menuCamera) VPCameraAccess::Get().SetMainCameraWithDontReParent(_menuCamera);
  GetContext()->CloseContext();
  StartPlay(_transitionArgs, {switchSlot, load});
}

void GameSaveView::ConfirmedDelete(int slotId) {
  // While a deletion is running, a further confirmation changes nothing and just returns to the
  // view.
  if (!deletion.IsActive()) {
    // Wiped before the routine is started, so the view can read the new summary while the files
    // are still being cleared.
    if (const std::shared_ptr<SlotSave> summary = FindSummary(slotId)) summary->WipeSlot();
    deletion = GlobalCoroutineContainer::AddGlobalThread(C_Delete(slotId));
  }
  ReturnToView();
}

// Static and given only the slot number, so it needs nothing from the view, which may close while
// this runs.
Routine GameSaveView::C_Delete(int slotId) {
  // Decided once, before the first wait, so the steps after the clear agree with those before it.
  const bool isActiveSlot = GameDataManager::ActiveSave->GetSlotId() == slotId;
  // Otherwise the paused scenes would write the deleted game back with the next save.
  if (isActiveSlot) VPSceneSaveManagerBase::DropAllRecords();

  const auto slot =
      isActiveSlot ? GameDataManager::ActiveSave : SaveLoad::BaseSaveManager::Get(slotId);
  co_yield slot->AsyncClearSave();
  if (isActiveSlot) {
    // Has to follow the clear, or the collections would be restored from the game being deleted.
    VPGameData::RestoreStaticCollections();
    if (VPPauseMenuController::I) VPPauseMenuController::I->ClearPauseMenu();
  }
  GameDataManager::Save();
}

}  // namespace vp::Vennport::Menus
