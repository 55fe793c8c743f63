/*
 * Ties the climb's controller to its save record. Loading finds the controller, adds the board
 * room task while the climb is the current milestone, and hands itself to the controller.
 * Afterwards the two handlers copy progress into the record and write it to file.
 */
#include "game/chapters/endgame/climb/upward_ho_save_manager.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/endgame/climb/upward_ho_level_controller.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(UpwardHoSaveManager, VPSceneSaveManagerBase) {
  VP_FIELDS(LevelController);
  VP_OPERATIONS(OnGloveCharged, OnNewSegmentReached);
}

Routine UpwardHoSaveManager::OnLoad() {
  if (!LevelController) {
    LevelController = FindInChildren<UpwardHoLevelController>(Search::IncludeInactive);
    if (!LevelController) {
      Log::Error("Cannot find an UpwardHoLevelController");
      co_return;
    }
    Log::Warning(
        "Automatically found an UpwardHoLevelController. Please set this in the serialized field "
        "on the UpwardHoSaveManager component, thank you");
  }
  // The climb's goal from its start, done once the board room is reached.
  if (MilestoneManager::CurrentMilestone() == VPMilestone::_230_Climb) {
    TaskSystem::AddTask(TaskSystem::AllTaksEnum::Climb_Find_the_Board_Room, Time::Now(),
                        TaskSystem::kAppend);
  }
  LevelController->Initialize(*this);
  co_yield Wait::NextFrame();
}

void UpwardHoSaveManager::OnGloveCharged() {
  const std::shared_ptr<UpwardHoSaveData> data = GetData();
  // With three charges already counted, a further one returns here, so the file is not written
  // again for nothing.
  if (!data || data->nTimesSatisfiedChargeReminder >= kMaxSatisfiedChargeReminders) return;
  ++data->nTimesSatisfiedChargeReminder;
  SaveToFile();
}

void UpwardHoSaveManager::OnNewSegmentReached() {
  const std::shared_ptr<UpwardHoSaveData> data = GetData();
  if (!data || !LevelController) return;
  // Reads the index at the moment of the call, so the controller must have advanced it first.
  data->activeSequence = LevelController->GetCurrSegIndex();
  SaveToFile();
}

}  // namespace vp
