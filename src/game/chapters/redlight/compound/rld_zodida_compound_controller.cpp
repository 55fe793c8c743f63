/*
 * Brings the compound into line with the loaded milestone. The milestone callback picks a stage
 * and settles which Zodida figure is shown and registered; initialization then repairs the task
 * list, arms that stage's sequence and objects, and hands this controller to the bouncers and
 * gloops. The stage number doubles as an index into the serialized stage list. Whether Zodida was
 * met and how many bouncer sequences ran live in the quest controller's data, so those accessors
 * do nothing useful until initialization has stored it.
 */
#include "game/chapters/redlight/compound/rld_zodida_compound_controller.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/compound/bouncers_manager.h"
#include "game/chapters/redlight/compound/gloops.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_sequence.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(RLDZodidaCompoundController::ZodidaSequenceMileStone) {
  VP_FIELDS(madamaeSequence, isZodidaOutsideMech, objectsToActivate);
}

VP_DESCRIBE(RLDZodidaCompoundController, Component) {
  VP_FIELDS(_zodidaSequencesMileStone, _Zodida, larvaeZodida, _bouncers, _gloops, _stairs,
            postAcolyteSequence);
  VP_OPERATIONS(RegisterAndActivateCompoundZodida, DeRegisterZodida);
  VP_READOUT("CurrMilestone", self.CurrMilestone());
}

namespace {

using Tasks = AllTaksEnum;

constexpr float kPostAcolyteDelay = 0.5f;  // seconds

void Complete(Tasks task) { TaskSystem::TaskWasCompleted(task, TaskSystem::kRestored); }

}  // namespace

// --- Load ---

void RLDZodidaCompoundController::OnSetMilestone(VPMilestone milestone) {
  // Milestones without a case leave the stage alone, so a fresh controller stays at MeetingZodida.
  switch (milestone) {
    case VPMilestone::_150_PlazaDestroyed_RedLightDistrict:
      currMilestone = ZodidaMileStone::MeetingZodida;
      break;
    case VPMilestone::_210_PlazaDestroyed_ToZodida:
      if (!_stairs.empty() && _stairs.front()) _stairs.front()->DropStairs(true);
      currMilestone = ZodidaMileStone::PreUploadZodida;
      RegisterAndActivateCompoundZodida();
      break;
    case VPMilestone::_225_PlazaDestroyed_AfterUploadZodida:
      currMilestone = ZodidaMileStone::PostUpload;
      // Both figures give up the identity here, so neither the larvae nor the compound Zodida
      // answers for her after the upload.
      if (larvaeZodida) VPDirectory::Deregister(NpcIdentity::Zodida, larvaeZodida);
      DeRegisterZodida();
      if (VPGameData::ABILITIES) {
        VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ElectroPulseGlove,
                                          true);
      }
      break;
    default:
      break;
  }
}

void RLDZodidaCompoundController::Initialize(Ref<RLDQuestlineController> questlineController) {
  // Must come first: RepairTasks reads and writes the met flag through this reference, and without
  // it HasMetZodida would return false.
  _controller = questlineController;
  const VPMilestone milestone = MilestoneManager::CurrentMilestone();
  RepairTasks(milestone);
  ArmStage();
  if (_bouncers) _bouncers->Initialize(this);
  if (_gloops) _gloops->Initialize(this);
}

// Rebuilds the task list from the milestone and the met flag. At _150_ with Zodida already met,
// the meeting's tasks are completed and its follow-ups added; at _150_ without that, the next
// check returns and nothing changes. Past _200_ the earlier tasks are closed, and _210_ also gets
// new tasks and the delayed sequence.
void RLDZodidaCompoundController::RepairTasks(VPMilestone milestone) {
  constexpr float kTime = TaskSystem::kRestored;
  if (milestone == VPMilestone::_150_PlazaDestroyed_RedLightDistrict && HasMetZodida()) {
    Complete(Tasks::PlazaDestroyed_Talk_to_beetle);
    Complete(Tasks::PlazaDestroyed_Speak_with_Zodida);
    Complete(Tasks::RLD_Sneak_into_the_Compound);
    Log::Info("speak with zodida should be completed");
    TaskSystem::AddTask(Tasks::RLD_Find_the_fanny_pack, kTime, 0);
    TaskSystem::AddTask(Tasks::RLD_Seek_out_the_King_of_Phoenix, kTime, 1);
    if (_controller) _controller->ListTheVarididTask();
    return;
  }
  // Compares enumerator values, so the milestones must stay declared in story order.
  if (static_cast<int>(milestone) <= static_cast<int>(VPMilestone::_200_PhoenixCave_Return)) return;
  SetHasMetZodida(true);
  for (const Tasks task :
       {Tasks::RLD_Find_the_fanny_pack, Tasks::RLD_Seek_out_the_King_of_Phoenix,
        Tasks::RLD_Sneak_into_the_Compound, Tasks::RLD_Take_the_Lazy_River,
        Tasks::RLD_Find_Zodidas_Compound, Tasks::RLD_Help_Citizens, Tasks::RLD_Reunite_Varidid,
        Tasks::RLD_Take_Boat_Ride, Tasks::PlazaDestroyed_Speak_with_Zodida}) {
    Complete(task);
  }
  if (milestone != VPMilestone::_210_PlazaDestroyed_ToZodida) return;
  TaskSystem::AddTask(Tasks::Zodida_Bring_the_fanny_pack, kTime, TaskSystem::kAppend);
  TaskSystem::AddTask(Tasks::PlazaDestroyed_Restore_Power, kTime, TaskSystem::kAppend);
  GlobalCoroutineContainer::AddThread(C_DelayedStart(), this);
}

void RLDZodidaCompoundController::ArmStage() {
  // Hides every stage's objects before showing the current ones, so an object listed in two stages
  // still ends up active.
  for (const ZodidaSequenceMileStone& stage : _zodidaSequencesMileStone) {
    for (const Ref<SceneObject>& object : stage.objectsToActivate) {
      if (object) object->SetActive(false);
    }
  }
  const auto index = static_cast<size_t>(currMilestone);
  // With two entries, stage PostUpload (2) fails this check: the error is logged, no sequence is
  // armed and all stage objects stay hidden.
  if (index >= _zodidaSequencesMileStone.size()) {
    Log::Error("{}: _zodidaSequencesMileStone has {} entries, so stage {} has none; it needs three",
               GetSceneObject()->GetPath(), _zodidaSequencesMileStone.size(), index);
    return;
  }
  const ZodidaSequenceMileStone& stage = _zodidaSequencesMileStone[index];
  if (stage.madamaeSequence) stage.madamaeSequence->Initialize(this);
  // Runs after OnSetMilestone has shown her for PreUploadZodida, so that entry needs the flag set
  // for her to stay visible. Her directory registration is not touched here.
  if (!stage.isZodidaOutsideMech && _Zodida) _Zodida->GetSceneObject()->SetActive(false);
  for (const Ref<SceneObject>& object : stage.objectsToActivate) {
    if (object) object->SetActive(true);
  }
}

Routine RLDZodidaCompoundController::C_DelayedStart() {
  // Queued before ArmStage runs; the wait puts the start attempt after Initialize has finished.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPostAcolyteDelay, this);
  if (postAcolyteSequence) postAcolyteSequence->TryStartSequence(false);
}

// --- Zodida ---

void RLDZodidaCompoundController::RegisterAndActivateCompoundZodida() {
  if (!_Zodida) return;
  _Zodida->GetSceneObject()->SetActive(true);
  // The larvae must release the identity first, because the registration below yields to a current
  // holder.
  if (larvaeZodida) VPDirectory::Deregister(NpcIdentity::Zodida, larvaeZodida);
  VPDirectory::Register(NpcIdentity::Zodida, _Zodida, false);
}

void RLDZodidaCompoundController::DeRegisterZodida() {
  if (!_Zodida) return;
  _Zodida->GetSceneObject()->SetActive(false);
  _Zodida->SetEnabled(false);
  VPDirectory::Deregister(NpcIdentity::Zodida, _Zodida);
}

// --- The quest controller's record ---

bool RLDZodidaCompoundController::HasMetZodida() const {
  return _controller && _controller->GetData()->HasMetWithZodida;
}

void RLDZodidaCompoundController::SetHasMetZodida(bool met) {
  if (!_controller) return;
  _controller->SetHasMetWithZodida(met);
}

int RLDZodidaCompoundController::NumBouncerSequences() const {
  return _controller ? _controller->GetData()->NumBouncerSequences : 0;
}

void RLDZodidaCompoundController::SetNumBouncerSequences(int count) {
  if (!_controller) return;
  // Written straight into the shared data, so the controller has to be told of the change
  // afterwards.
  _controller->GetData()->NumBouncerSequences = count;
  _controller->OnSaveDataUpdated();
}

Event<>* RLDZodidaCompoundController::OnHasMetZodida() const {
  // Points into the quest controller, so callers must check for null and not keep it beyond that
  // object's life.
  return _controller ? &_controller->OnMeetWithZodida : nullptr;
}

}  // namespace vp
