/*
 * Keeps the plaza's progress in the save data and hands it to the tutorial controller on load.
 * Sequences report their start and completion here, and each report is written to file at once if
 * there is data. Leaving the plaza also reports its two optional tasks to the task system.
 */
#include "game/chapters/plaza/plaza_main_save_manager.h"

#include "engine/content/describe.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(PlazaMainSaveManager, VPSceneSaveManagerBase) {
  VP_OPERATIONS(StartedSequence, CompletedSequence);
}

Routine PlazaMainSaveManager::OnLoad() {
  // A level loads before its objects wake, so the controller may not have registered yet.
  Ref<TutorialController> controller = TutorialController::instance;
  if (!controller) controller = FindInScenes<TutorialController>(Search::IncludeInactive);
  if (controller) controller->LoadFromSave(*GetData());
  co_return;
}

void PlazaMainSaveManager::StartedSequence(PlazaSequences sequence) {
  const std::shared_ptr<PlazaMainSaveData> data = GetData();
  if (!data) return;
  data->ActiveSequence = sequence;
  SaveToFile();
}

void PlazaMainSaveManager::CompletedSequence(PlazaSequences sequence) {
  const std::shared_ptr<PlazaMainSaveData> data = GetData();
  if (!data) return;
  switch (sequence) {
    case PlazaSequences::Upload:
      // Completing Upload makes Intro the active sequence in the save, whereas the cases below end
      // with None.
      data->ActiveSequence = PlazaSequences::Intro;
      break;
    case PlazaSequences::Intro:
      data->ActiveSequence = PlazaSequences::None;
      break;
    case PlazaSequences::Croquet:
      data->playedCroquet = true;
      data->ActiveSequence = PlazaSequences::None;
      break;
    case PlazaSequences::Tinas:
      data->datedAtTinas = true;
      data->ActiveSequence = PlazaSequences::None;
      break;
    // These two leave the data as it is, though the save below still runs.
    case PlazaSequences::Announcement:
    case PlazaSequences::None:
      break;
  }
  SaveToFile();
}

// Does not consult playedCroquet or datedAtTinas. It can run twice for one manager, on disabling
// and again on destruction.
void PlazaMainSaveManager::CompletePlazaTasks() {
  TaskSystem::TaskWasCompleted(AllTaksEnum::Play_croquet, TaskSystem::kRestored);
  TaskSystem::TaskWasCompleted(AllTaksEnum::Tinas_Bar, TaskSystem::kRestored);
}

// The pause menu switches the level's scene off while it is open, and the plaza is not left then.
void PlazaMainSaveManager::WhenDisabled() {
  if (Vennport::Menus::VPPauseMenuController::IS_PAUSE_MENU_OPEN) return;
  CompletePlazaTasks();
}

// Has no pause menu check, so the tasks are still reported when WhenDisabled skipped them because
// the menu was open.
void PlazaMainSaveManager::WhenDestroyed() {
  CompletePlazaTasks();
  VPSceneSaveManagerBase::WhenDestroyed();
}

}  // namespace vp
