/*
 * Runs Zor's questline as a saved step number that doubles as an index into the list of sequences.
 * Loading resets the sequences, adopts the saved record, arms the sequence for the current step
 * and restores the quest flags and tasks that go with it. During play a sequence reports its end
 * through SetStepComplete, which moves the number on, arms the next sequence and tells the
 * controller that the save data changed.
 */
#include "game/chapters/redlight/citizens/zor_questline.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/quests/base_rld_quest_sequence.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(ZorQuestline, BaseRLDQuestline) {
  VP_FIELDS(_sequences, zorNpc, _abilities, restrictions);
  VP_READOUT("ActiveStep", self.GetSaveData()->ActiveStep);
}

namespace {

using Tasks = AllTaksEnum;

constexpr float kTaskDelay = 0.1f;  // seconds after the load

}  // namespace

void ZorQuestline::LoadQuestline(std::shared_ptr<RLDQuestlineControllerSaveData> controllerRecord) {
  _questlineSaveData = std::move(controllerRecord);
  // All sequences are set up and made inactive before ArmStep wakes one, so a load cannot leave a
  // sequence from another step active.
  for (const Ref<BaseRLDQuestSequenceBase>& sequence : _sequences) {
    if (!sequence) continue;
    sequence->InitializeSequence(this);
    sequence->SetSequenceInactive();
  }
  if (!_questlineSaveData->RLDQBOA) {
    Log::Warning("{}: Zor's questline record was missing; it starts afresh",
                 GetSceneObject()->GetPath());
    _questlineSaveData->RLDQBOA = std::make_shared<SaveData>();
  }
  // _data and the controller's record now share one object, so a step written in SetStepComplete
  // is already in the data that the controller holds.
  _data = _questlineSaveData->RLDQBOA;
  ArmStep(static_cast<int>(_data->ActiveStep));
  if (_data->ActiveStep == Steps::Ending) Questboard::SetFlag(ZorQuestDiagram::FoundMelba);
  if (_data->ActiveStep == Steps::Gazebo) {
    if (!_sequences.empty() && _sequences.front()) _sequences.front()->HasHeardIntro();
    Questboard::SetFlag(ZorQuestDiagram::MetZor);
  }
  GlobalCoroutineContainer::AddThread(C_RestoreTasks(), this);
  // Completing the ending moves ActiveStep one past Ending, so a finished questline matches
  // neither step test above. The status is what tells it apart.
  if (GetStatus() == QuestStatus::Completed) Questboard::SetFlag(ZorQuestDiagram::GotReward);
}

void ZorQuestline::ArmStep(int step) {
  // A step outside the list arms nothing. With three sequences, steps 0 to 2 select one, while the
  // 3 that follows the last step ends here quietly.
  if (step < 0 || step >= static_cast<int>(_sequences.size())) return;
  if (const Ref<BaseRLDQuestSequenceBase>& sequence = _sequences[static_cast<size_t>(step)]) {
    sequence->SetSequenceActive();
  }
}

Routine ZorQuestline::C_RestoreTasks() {
  // The step is read only after this wait, so a step completed in the meantime decides which tasks
  // are restored. A finished questline matches neither branch and gets no task back.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTaskDelay, this);
  const float now = Time::Now();
  if (_data->ActiveStep == Steps::Gazebo) {
    TaskSystem::TaskWasCompleted(Tasks::Zor_Find_Melba, now);
    TaskSystem::AddTask(Tasks::Zor_Bring_Melba_back_to_Zor, now, TaskSystem::kAppend);
  } else if (_data->ActiveStep == Steps::Ending) {
    TaskSystem::TaskWasCompleted(Tasks::Zor_Bring_Melba_back_to_Zor, now);
    TaskSystem::AddTask(Tasks::Zor_Trade_in_the_Feather, now, TaskSystem::kAppend);
  }
}

void ZorQuestline::SetStepComplete(Steps completedStep) {
  const int next = static_cast<int>(completedStep) + 1;
  _data->ActiveStep = static_cast<Steps>(next);
  ArmStep(next);
  if (completedStep == Steps::Ending) OnCompletedQuestline();
  // The controller is told last, once the new step is stored and, for the ending, the completion
  // has been handled.
  if (const Ref<RLDQuestlineController> controller = GetQuestlineController()) {
    controller->OnSaveDataUpdated();
  }
}

void ZorQuestline::OnRewardTurnedIn() {
  TaskSystem::TaskWasCompleted(Tasks::Zor_Trade_in_the_Feather, Time::Now());
}

// Calls are meant in pairs: the same _abilities list is used to set and to remove, so changing it
// between the two would leave them unmatched.
void ZorQuestline::SetRestricted(bool restricted) {
  if (!restrictions) return;
  if (restricted) {
    restrictions->SetRestrictions(_abilities);
  } else {
    restrictions->RemoveRestrictions(_abilities);
  }
}

}  // namespace vp
