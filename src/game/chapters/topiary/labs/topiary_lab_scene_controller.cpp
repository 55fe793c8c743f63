/*
 * Sets the lab scene up for the current milestone in two steps: HandleLoad picks the spawn point
 * and object groups, and WhenStarted later starts the matching sequence. The dark look is an entry
 * on the room manager's post-process stack, and postProcessAdded remembers across disabling and
 * enabling whether it is wanted. Lighting and fan switches are also written to the save record
 * when there is one.
 */
#include "game/chapters/topiary/labs/topiary_lab_scene_controller.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/labs/bush_puppet_onboarding_sequence.h"
#include "game/chapters/topiary/labs/topiary_lab_save_manager.h"
#include "game/chapters/topiary/labs/turbine_fan.h"
#include "game/core/routines/tweens.h"
#include "game/enemies/bosses/dataeater/topiary/topiary_data_eater_boss_controller.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/story/tasks/task_system.h"

namespace vp {
namespace {

constexpr char kLabPostName[] = "LabPost";
/// After the garden's fade to black and before the chase's laser flash.
constexpr int kLabPostOrder = 5;

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const Ref<SceneObject>& object : objects) SetActive(object, active);
}

}  // namespace

VP_DESCRIBE(TopiaryLabSceneController, Component) {
  VP_FIELDS(saveManager, preMergeSpawn, postMergeSpawn, dataEaterFightSpawn, preDataEaterRoot,
            preMergeOnlyObjects, postMergeOnlyObjects, dataEaterFightRoot, postMergeSequence,
            dataEaterFightSequence, bushObj, darkProps, sfx_DestructionAmbience, fans);
  VP_OPERATIONS(EnableFans, SetUpEnvironment, ConfigueForLockdown, StartDataEaterFightOnDelay,
                ConfigureForFirstEnter, ConfigureForPostMerge, ConfigureForDataEaterFight,
                PlayDestructionAmbience);
  VP_READOUT("postProcessAdded", self.postProcessAdded);
}

// Null when no save manager is assigned, so callers test the result and then simply record
// nothing.
std::shared_ptr<TopiaryLabSceneSaveData> TopiaryLabSceneController::Record() const {
  return saveManager ? saveManager->GetData() : nullptr;
}

// Only the milestone decides the set-up; the record passed in is not read. A milestone without a
// case leaves spawn point, groups and lighting as they are, but bushObj is switched off in every
// case.
void TopiaryLabSceneController::HandleLoad(TopiaryLabSceneSaveData& /*d*/, VPMilestone milestone) {
  switch (milestone) {
    case VPMilestone::_125_Topiary_DataEaterFight:
      VPSpawnManager::SetOverrideSpawnPoint(dataEaterFightSpawn, false);
      ConfigureForDataEaterFight();
      break;
    case VPMilestone::_120_Lab_Escape:
      VPSpawnManager::SetOverrideSpawnPoint(postMergeSpawn, false);
      ConfigureForPostMerge();
      break;
    case VPMilestone::_105_Lab_PreUpload:
      TaskSystem::AddTask(AllTaksEnum::Topiary_Find_Bush, -1.0f, 0);
      ConfigureForFirstEnter();
      VPSpawnManager::SetOverrideSpawnPoint(preMergeSpawn, false);
      break;
    default:
      break;
  }
  SetActive(bushObj, false);
}

void TopiaryLabSceneController::ConfigureForFirstEnter() {
  SetActive(preDataEaterRoot, true);
  SetActive(dataEaterFightRoot, false);
  SetUpEnvironment(EnvironmentSetup::Dark);
  SetAllActive(preMergeOnlyObjects, true);
  SetAllActive(postMergeOnlyObjects, false);
}

void TopiaryLabSceneController::ConfigureForPostMerge() {
  SetActive(preDataEaterRoot, true);
  SetActive(dataEaterFightRoot, false);
  SetUpEnvironment(EnvironmentSetup::Light);
  SetAllActive(preMergeOnlyObjects, false);
  SetAllActive(postMergeOnlyObjects, true);
}

// Swaps the two roots only. Lighting and the pre-merge and post-merge groups keep whatever state
// they had.
void TopiaryLabSceneController::ConfigureForDataEaterFight() {
  SetActive(preDataEaterRoot, false);
  SetActive(dataEaterFightRoot, true);
}

// Reads the milestone again and starts only the sequences; the roots and groups they play in were
// set by HandleLoad. The first-enter milestone has no sequence to start here.
void TopiaryLabSceneController::WhenStarted() {
  switch (MilestoneManager::CurrentMilestone()) {
    case VPMilestone::_125_Topiary_DataEaterFight:
      dataEaterFightSequence->StartSequenceFromDirectLoad();
      break;
    case VPMilestone::_120_Lab_Escape:
      postMergeSequence->TryStartSequence(true);
      PlayDestructionAmbience();
      break;
    default:
      break;
  }
}

void TopiaryLabSceneController::PlayDestructionAmbience() {
  // The held emitter doubles as the guard: while there is one, another call does not start a
  // second ambience on top of it.
  if (destructionAmbienceEmitter || !sfx_DestructionAmbience) return;
  destructionAmbienceEmitter = sfx_DestructionAmbience->PlayEvent(GetTransform());
}

void TopiaryLabSceneController::LabPost(EnvironmentProperties& /*inside*/,
                                        EnvironmentProperties& outside) {
  // A lab without its dark set keeps the room's own look rather than an error every frame.
  if (darkProps) outside.CopyFrom(*darkProps);
}

void TopiaryLabSceneController::AddLabPost() {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (!rooms) return;
  // The owner and the name together identify the entry, so the removals must pass the same pair.
  rooms->AddPostProcessToStack(
      *this, kLabPostName,
      [this](EnvironmentProperties& inside, EnvironmentProperties& outside) {
        LabPost(inside, outside);
      },
      kLabPostOrder);
}

// Adds or removes the dark entry only on a change, so repeated calls are cheap: Dark, Dark, Light
// makes one add and one removal. Light with no entry added touches nothing on the stack. The
// record is written on every call, even when the look stays the same.
void TopiaryLabSceneController::SetUpEnvironment(EnvironmentSetup setup) {
  if (setup == EnvironmentSetup::Dark && !postProcessAdded) {
    AddLabPost();
    postProcessAdded = true;
  } else if (setup == EnvironmentSetup::Light && postProcessAdded) {
    if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
      rooms->RemovePostProcessFromStack(*this, kLabPostName);
    }
    postProcessAdded = false;
  }
  if (const auto d = Record()) d->lastEnvironmentSetup = setup;
}

void TopiaryLabSceneController::EnableFans(bool e) {
  for (const Ref<TurbineFan>& fan : fans) {
    if (e) {
      fan->StartTurbine();
    } else {
      fan->StopTurbine();
    }
  }
  // Records the switch as requested, not what the fans did: a broken fan ignores StartTurbine, yet
  // fansOn still becomes true.
  if (const auto d = Record()) d->fansOn = e;
}

// Both calls write the value they were given back to the record, so passing the live record leaves
// its contents unchanged.
void TopiaryLabSceneController::GeneralConfig(const TopiaryLabSceneSaveData& d) {
  SetUpEnvironment(d.lastEnvironmentSetup);
  EnableFans(d.fansOn);
}

void TopiaryLabSceneController::StartDataEaterFightOnDelay(float delay) {
  ZoExtensions::delayedFunction(
      this,
      [this] {
        SetActive(preDataEaterRoot, false);
        SetActive(dataEaterFightRoot, true);
        // The emitter is read when the delay ends, not when it is set, so an ambience started in
        // the meantime is still handed to the fight. The direct load in WhenStarted enters the
        // fight by another call and passes no emitter.
        dataEaterFightSequence->StartSequenceFromEntrySpline(destructionAmbienceEmitter);
      },
      delay);
}

void TopiaryLabSceneController::WhenEnabled() {
  // Puts back the entry that WhenDisabled took off; that method leaves the flag set for this
  // purpose.
  if (postProcessAdded) AddLabPost();
}

void TopiaryLabSceneController::WhenDisabled() {
  if (!postProcessAdded) return;
  // The entry's callback captures this hub, so it must not stay on the stack after the hub goes.
  // Postponing the removal would leave the room manager calling into it.
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->RemovePostProcessFromStack(*this, kLabPostName);
  }
}

}  // namespace vp
