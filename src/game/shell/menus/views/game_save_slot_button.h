/*
 * Declares a button that displays a save slot but decides nothing about it. The owner calls
 * Populate with the slot's data and callbacks, then SetActiveState, and is told the slot number
 * when the player presses select or delete.
 */
#pragma once

#include "engine/scene/component.h"
#include "game/shell/save/game_data_manager.h"

namespace vp {
class Text;
}

namespace vp::Vennport::Menus {

class CallbackSelectable;

/// Shows one save slot, with its progress as its files have it.
class GameSaveSlotButton final : public Component {
 public:
  using SlotSave = GameDataManager::SaveSlotData::SlotSave;
  using SlotCallback = std::function<void(int slotIndex)>;

  // Both callbacks are kept until the next call, so whatever they capture must stay valid that
  // long.
  void Populate(const SlotSave& save, int slotIndex, SlotCallback onSelect, SlotCallback onDelete);
  void SetActiveState(bool isActiveSlot);

 private:
  VP_DESCRIBED(GameSaveSlotButton);

  void ShowProgress(SaveLoad::BaseSaveManager& saveManager);
  void OnSelect();
  void OnDelete();

  Ref<SceneObject> _isNewGameRoot;
  Ref<SceneObject> _isSavedGameRoot;
  Ref<SceneObject> _deleteButtonRoot;
  Ref<SceneObject> _activeSaveIndicator;
  Ref<Text> _latestMilestoneText;
  Ref<Text> _saveDateText;
  Ref<Text> _saveTimeText;
  Ref<Text> _totalPlaytimeText;
  // Icons.
  Ref<SceneObject> _vacuumRoot;
  Ref<SceneObject> _hackGloveRoot;
  Ref<SceneObject> _puppetRoot;
  Ref<SceneObject> _scrunchBudRoot;
  // Lit from the front, so the order in this list is the order in which batteries appear.
  std::vector<Ref<SceneObject>> _batteriesObjects;
  Ref<SceneObject> _zozivoHeadset1;
  Ref<SceneObject> _zozivoHeadset2;
  Ref<SceneObject> _zozivoHeadset3;
  Ref<SceneObject> _zozivoHeadset4;
  Ref<CallbackSelectable> _selectSelectable;
  Ref<CallbackSelectable> _deleteSelectable;

  // Zero is also a real slot number, but the callbacks are empty until Populate has run, so it is
  // not reported before then.
  int _saveSlotIndex = 0;
  SlotCallback _onSelect;
  SlotCallback _onDelete;
};

}  // namespace vp::Vennport::Menus
