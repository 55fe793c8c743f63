/*
 * Prepares the cave for one of two visits, chosen by the current milestone. OnLoad switches the
 * matching root and room on, adds that visit's tasks, sets the spawn point and launches a separate
 * routine. After a short wait, that routine asks the stage manager to start the visit's sequence.
 */
#include "game/chapters/hotel/phoenix_cave_save_manager.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(PhoenixCaveSaveManager, VPSceneSaveManagerBase) {
  VP_FIELDS(firstVisitSpawn, firstVisitRoot, firstVisitSequence, firstVisitRoom, returnSpawn,
            returnRoot, returnSequence, returnRoom);
}

namespace {

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

Routine PhoenixCaveSaveManager::OnLoad() {
  const VPMilestone milestone = MilestoneManager::CurrentMilestone();
  const bool firstVisit = milestone == VPMilestone::_160_PhoenixCave_FirstVisit;
  const bool back = milestone == VPMilestone::_200_PhoenixCave_Return;
  // Both sets are written each time, so objects left on in the scene are switched off. Under any
  // other milestone all four end up off.
  SetActive(firstVisitRoot, firstVisit);
  SetActive(firstVisitRoom, firstVisit);
  SetActive(returnRoot, back);
  SetActive(returnRoom, back);
  if (firstVisit) {
    TaskSystem::AddTask(AllTaksEnum::RLD_Find_the_fanny_pack, -1, 0);
    TaskSystem::AddTask(AllTaksEnum::RLD_Seek_out_the_King_of_Phoenix, -1, 1);
  }
  if (back) {
    TaskSystem::AddTask(AllTaksEnum::RLD_Find_the_fanny_pack, -1, TaskSystem::kAppend);
    TaskSystem::AddTask(AllTaksEnum::Derud_Return_Derud, -1, TaskSystem::kAppend);
    TaskSystem::AddTask(AllTaksEnum::PlazaDestroyed_Restore_Power, -1, 0);
  }
  // Anything but a first visit takes the return spawn, and C_StartVisitSequence likewise picks the
  // return sequence, even under a milestone that is neither visit.
  VPSpawnManager::SetOverrideSpawnPoint(firstVisit ? firstVisitSpawn : returnSpawn, false);
  // The scene change waits for this load before it switches the root on, and a wait bound to the
  // manager only counts while the root is on: the wait must not hold the load up.
  GlobalCoroutineContainer::AddThread(C_StartVisitSequence(firstVisit), this);
  co_return;
}

Routine PhoenixCaveSaveManager::C_StartVisitSequence(bool firstVisit) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSequenceDelay, this);
  const Ref<VPScriptedSequence> sequence = firstVisit ? firstVisitSequence : returnSequence;
  // Looked up after the wait, so it finds the stage manager as it is then. If it or the sequence
  // is missing, nothing starts.
  const Ref<VPStageManager> stage = VPStageManager::Find();
  if (sequence && stage) stage->TryStartSequence(sequence, false);
}

}  // namespace vp
