/*
 * Restores the garden from its save record and writes two facts back into it. OnLoad arms
 * awaitingFirstActivation, and the first OnRootActivate after it spends that flag and runs
 * ApplyRecord. ApplyRecord hooks SaveSnailDeath to the snail, lets the scene controller act on the
 * record, then derives tasks and quest flags from the same data. SaveSnailDeath and AddPlacard
 * change the record, and both do nothing when there is none.
 */
#include "game/chapters/topiary/garden/topiary_save_manager.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/topiary/crabs/crab_door_controller.h"
#include "game/chapters/topiary/garden/scripted_sequence_topiary_intro.h"
#include "game/chapters/topiary/garden/topiary_placard.h"
#include "game/chapters/topiary/garden/topiary_scene_controller.h"
#include "game/enemies/robots/snail/enemy_topiary_snail_brain.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(TopiarySaveManager, VPSceneSaveManagerBase) {
  VP_OPERATIONS(SaveSnailDeath, AddPlacard);
}

Routine TopiarySaveManager::OnLoad() {
  // These two last for a visit of the garden, not for the run: a new game's placards wait for its
  // own intro, and its code panel for its own pot.
  ScriptedSequenceTopiaryIntro::HasSeenFirstHologram = false;
  CrabDoorController::canStartConvoOnCode = false;
  awaitingFirstActivation = true;
  co_return;
}

void TopiarySaveManager::OnRootActivate() {
  // The hub opens doors and kills the snail, which wants the scene's objects on.
  if (!std::exchange(awaitingFirstActivation, false)) return;
  ApplyRecord();
}

void TopiarySaveManager::ApplyRecord() {
  const std::shared_ptr<TopiarySceneSaveData> data = GetData();
  if (!data) return;
  const Ref<VPSceneRoot> root = GetMySceneRoot();
  const Ref<TopiarySceneController> controller =
      root ? root->FindInChildren<TopiarySceneController>(Search::IncludeInactive)
           : FindInScenes<TopiarySceneController>(Search::IncludeInactive);
  if (controller) {
    if (const Ref<EnemyTopiarySnailBrain> snail = controller->GetSnail()) {
      // Hooked up before HandleLoad below, which may itself call Die on the snail.
      snail->OnDeath.AddUnique(*this, &TopiarySaveManager::SaveSnailDeath);
    }
    controller->HandleLoad(*data);
  } else {
    // A missing controller does not end the restore: the tasks and quest flags below are still
    // set.
    Log::Error(
        "The topiary garden's save was restored with no TopiarySceneController in the scene");
  }

  TaskSystem::AddTask(AllTaksEnum::Topiary_Find_Bush, TaskSystem::kRestored, 0);
  if (data->preWaltzSnailSideDone) Questboard::SetFlag(GazeeboQuestDiagram::SnailFight);
  if (data->preWaltzTreeSideDone) Questboard::SetFlag(GazeeboQuestDiagram::KnowsAboutTheLab);
  // The one saved flag stands for the whole crab errand: with the door open, the crab must have
  // been met and given its larvae, so both flags follow from it.
  if (data->crabDoorOpen) {
    Questboard::SetFlag(CrabGateQuestDiagram::MetCrab);
    Questboard::SetFlag(CrabGateQuestDiagram::GaveCrabLarvae);
    TaskSystem::AddTask(AllTaksEnum::Topiary_Break_in_BushLabs, TaskSystem::kRestored, 1);
  }
}

void TopiarySaveManager::SaveSnailDeath() {
  const std::shared_ptr<TopiarySceneSaveData> data = GetData();
  if (!data) return;
  data->snailDead = true;
  data->MarkDirty();
}

void TopiarySaveManager::AddPlacard(Ref<TopiaryPlacard> placard) {
  const std::shared_ptr<TopiarySceneSaveData> data = GetData();
  if (!data || !placard) return;
  const std::string path = placard->GetSceneObject()->GetPath();
  // Placards are told apart by scene path, so adding the same one twice leaves one entry, and a
  // placard whose path changes counts as a new one.
  if (std::ranges::find(data->completedPlacards, path) == data->completedPlacards.end()) {
    data->completedPlacards.push_back(path);
  }
}

}  // namespace vp
