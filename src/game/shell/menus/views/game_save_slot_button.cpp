/*
 * Fills a slot button from two sources: the summary passed in gives the dates, the play time and
 * whether a game exists, while the slot's own save manager gives the progress icons. Populate also
 * stores the slot number and the two callbacks, which later presses of select and delete hand back
 * to the owner.
 */
#include "game/shell/menus/views/game_save_slot_button.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/shell/menus/selectables/buttons.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/records/interior_quest_save_data.h"
#include "game/shell/save/vp_game_data.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(GameSaveSlotButton, Component) {
  VP_FIELDS(_isNewGameRoot, _isSavedGameRoot, _deleteButtonRoot, _activeSaveIndicator,
            _latestMilestoneText, _saveDateText, _saveTimeText, _totalPlaytimeText, _vacuumRoot,
            _hackGloveRoot, _puppetRoot, _scrunchBudRoot, _batteriesObjects, _zozivoHeadset1,
            _zozivoHeadset2, _zozivoHeadset3, _zozivoHeadset4, _selectSelectable,
            _deleteSelectable);
}

void GameSaveSlotButton::Populate(const SlotSave& save, int slotIndex, SlotCallback onSelect,
                                  SlotCallback onDelete) {
  _selectSelectable->OnSelectCallback.AddUnique(*this, &GameSaveSlotButton::OnSelect);
  _deleteSelectable->OnSelectCallback.AddUnique(*this, &GameSaveSlotButton::OnDelete);

  // One flag drives all three roots: either the new-game part shows, or the saved-game part
  // together with the delete button.
  _isNewGameRoot->SetActive(!save.HasStartedGame);
  _isSavedGameRoot->SetActive(save.HasStartedGame);
  _deleteButtonRoot->SetActive(save.HasStartedGame);
  _saveTimeText->SetText(save.GetTimeString());
  _saveDateText->SetText(save.GetDateString());
  _totalPlaytimeText->SetText(save.GetTotalPlayTimeString());
  // Reads through the manager of this slot and not the active one, so progress can be shown
  // without switching slots. The result is dereferenced, so slotIndex must belong to an existing
  // slot.
  ShowProgress(*SaveLoad::BaseSaveManager::Get(slotIndex));

  _saveSlotIndex = slotIndex;
  _onSelect = std::move(onSelect);
  _onDelete = std::move(onDelete);
}

void GameSaveSlotButton::ShowProgress(SaveLoad::BaseSaveManager& saveManager) {
  const VPMilestone latest = VPGameData::MilestoneSaveData::Restore(saveManager)->LatestMilestone;
  _latestMilestoneText->SetText(MilestoneManager::MilestoneToLoacalizedString(latest));

  const auto tools = VPGameData::UnlockedToolsSaveData::Restore(saveManager);
  _vacuumRoot->SetActive(tools->IsShopVacUnlocked);
  _hackGloveRoot->SetActive(tools->IsPlugGunUnlocked);
  _puppetRoot->SetActive(tools->IsPuppetToolUnlocked);
  _scrunchBudRoot->SetActive(
      VPGameData::AbilitiesSaveData::Restore(saveManager)->CanUseScrunchBud());

  int batteries = BatterySaveData::Restore(saveManager)->GetBatteryFoundCount();
  // Counts down once per icon. With 2 batteries and 4 icons the tests are 2 > 0, 1 > 0, 0 > 0 and
  // -1 > 0, so the first two light up. A count above the number of icons lights them all.
  for (Ref<SceneObject> icon : _batteriesObjects) icon->SetActive(batteries-- > 0);

  const auto quest = InteriorQuestSaveData::Restore(saveManager);
  // Each headset follows its own flag, so a later one can show without the earlier ones.
  _zozivoHeadset1->SetActive(quest->Flashback1Completed);
  _zozivoHeadset2->SetActive(quest->Flashback2Completed);
  _zozivoHeadset3->SetActive(quest->Flashback3Completed);
  _zozivoHeadset4->SetActive(quest->Flashback4Completed);
}

void GameSaveSlotButton::SetActiveState(bool isActiveSlot) {
  // Populate leaves this indicator alone, so the owner has to set it separately.
  _activeSaveIndicator->SetActive(isActiveSlot);
}

void GameSaveSlotButton::OnSelect() {
  // Calling an empty std::function throws, so a button without a callback ignores the press.
  if (_onSelect) _onSelect(_saveSlotIndex);
}

void GameSaveSlotButton::OnDelete() {
  if (_onDelete) _onDelete(_saveSlotIndex);
}

}  // namespace vp::Vennport::Menus
