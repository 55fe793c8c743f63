/*
 * Restores the district when its scene loads and keeps its save record up to date afterwards.
 * OnLoad fills gaps in the record, settles the milestone, shows the matching area, picks a spawn
 * point and then passes the sub-records on to the desk and questline controllers. The order
 * matters, because each step reads what the one before it has settled. After the load, the same
 * record takes new checkpoints and arena progress, and the controllers report their changes
 * through a callback that marks it dirty.
 */
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"

#include "engine/base/log.h"
#include "engine/content/describe.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/desk/security_desk_manager.h"
#include "game/chapters/redlight/plaza_destroyed_spawn_checkpoint.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/characters/district/rld_npc_manager.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/story/questboard/questboard.h"

namespace vp {

VP_DESCRIBE(PlazaDestroyedSaveManager, VPSceneSaveManagerBase) {
  VP_FIELDS(rldQuestlineController, rldNpcs, securityDeskManager, beforeTopiaryRoot,
            redLightDistrictRoot, toZodidaRoot, toDestroyedTopiaryRoot, redLightDistrictSpawns,
            checkpointSpawns, beforeTopiaryStartSpawn, redLightDistrictStartSpawn,
            toZodidaStartSpawn, afterUploadSpawn, returnFromDestroyedTopiarySpawn,
            mergeHotelFrontDoorSpawn);
  VP_OPERATIONS(OnSaveDataUpdate);
}

namespace {

using Progress = RLDArenaAdmittanceSaveData::SaveableProgressState;

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// OnLoad holds canSetCheckpoint false until the spawn has been chosen, so a call made in between
// cannot replace the saved CheckpointSpawn before SpawnForMilestone has read it. A refused call is
// dropped, not queued.
void PlazaDestroyedSaveManager::SetSpawnCheckpoint(PlazaDestroyedSaveData::Checkpoint checkpoint) {
  if (!canSetCheckpoint) return;
  if (const std::shared_ptr<PlazaDestroyedSaveData> data = GetData()) {
    data->CheckpointSpawn = checkpoint;
  }
}

// Relies on RepairRecord having run, since ArenaAdmittanceSaveData is used without a null test.
// The record is marked dirty before SaveToFile, so the write follows the change.
void PlazaDestroyedSaveManager::SetTucsonAdmittanceState(Progress progress) {
  const std::shared_ptr<PlazaDestroyedSaveData> data = GetData();
  if (!data) {
    Log::Error("{}: the district's record is not loaded; the arena progress is not saved",
               GetSceneObject()->GetPath());
    return;
  }
  data->ArenaAdmittanceSaveData->savedProgress = progress;
  data->MarkDirty();
  SaveToFile();
}

// Marks the record without writing it, unlike SetTucsonAdmittanceState. OnLoad gives both the
// questline controller and the security desk a callback that ends here.
void PlazaDestroyedSaveManager::OnSaveDataUpdate() {
  if (const std::shared_ptr<PlazaDestroyedSaveData> data = GetData()) data->MarkDirty();
}

// Each sub-record is tested on its own, so one that is missing does not cost the progress held in
// the other two. It has to run before ReturnFromMergeHotel, which dereferences two of them.
void PlazaDestroyedSaveManager::RepairRecord(PlazaDestroyedSaveData& data) const {
  // A file may hold null for a sub-record; the controllers that follow need all three.
  const auto warn = [&](std::string_view name) {
    Log::Warning("{}: the district's record had no {}; it starts afresh",
                 GetSceneObject()->GetPath(), name);
  };
  if (!data.ArenaAdmittanceSaveData) {
    warn("ArenaAdmittanceSaveData");
    data.ArenaAdmittanceSaveData = std::make_shared<RLDArenaAdmittanceSaveData>();
  }
  if (!data.QuestlineSaveData) {
    warn("QuestlineSaveData");
    data.QuestlineSaveData = std::make_shared<RLDQuestlineControllerSaveData>();
  }
  if (!data.SecurityDeskSaveData) {
    warn("SecurityDeskSaveData");
    data.SecurityDeskSaveData = std::make_shared<SecurityDeskSaveData>();
  }
}

void PlazaDestroyedSaveManager::ReturnFromMergeHotel(PlazaDestroyedSaveData& data) const {
  if (MilestoneManager::Instance) {
    MilestoneManager::Instance->SetMilestone(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  }
  // These flags go into the record before OnLoad hands it to the questline controller, so the
  // controller starts with them already set.
  data.QuestlineSaveData->HasMetWithZodida = true;
  data.QuestlineSaveData->HasStartedOarQuest = true;
  data.QuestlineSaveData->HasMetWithPawnshopOwner = true;
  // Progress short of AdmittedToTucson is replaced by a fresh record, which also resets whatever
  // else the old one held. A record that is already admitted is kept whole.
  if (data.ArenaAdmittanceSaveData->savedProgress != Progress::AdmittedToTucson) {
    data.ArenaAdmittanceSaveData = std::make_shared<RLDArenaAdmittanceSaveData>();
    data.ArenaAdmittanceSaveData->savedProgress = Progress::AdmittedToTucson;
  }
  Questboard::Refresh();
}

// Switches the areas off first and then turns on what the milestone needs, so the result does not
// depend on what was active before.
void PlazaDestroyedSaveManager::ShowAreas(VPMilestone milestone) {
  SetActive(beforeTopiaryRoot, false);
  SetActive(redLightDistrictRoot, false);
  SetActive(toZodidaRoot, false);
  // The way to the destroyed topiary is open by default and closed just for _090. At _225, which
  // has no case here, it is the one root of the four left on.
  SetActive(toDestroyedTopiaryRoot, true);
  for (const Ref<SceneObject>& spawn : redLightDistrictSpawns) SetActive(spawn, false);
  switch (milestone) {
    case VPMilestone::_090_PlazaDestroyed_BeforeTopiary:
      SetActive(beforeTopiaryRoot, true);
      SetActive(toDestroyedTopiaryRoot, false);
      break;
    case VPMilestone::_150_PlazaDestroyed_RedLightDistrict:
      SetActive(redLightDistrictRoot, true);
      break;
    case VPMilestone::_210_PlazaDestroyed_ToZodida:
      SetActive(toZodidaRoot, true);
      break;
    default:
      break;
  }
}

Ref<VPSpawnPoint> PlazaDestroyedSaveManager::SpawnForMilestone(VPMilestone milestone,
                                                               const PlazaDestroyedSaveData& data) {
  switch (milestone) {
    case VPMilestone::_090_PlazaDestroyed_BeforeTopiary:
      return beforeTopiaryStartSpawn;
    case VPMilestone::_150_PlazaDestroyed_RedLightDistrict:
      // With a saved checkpoint, the first point in the list that carries the same value wins. If
      // none matches, or NONE is saved, the search falls through to the district's start spawn.
      if (data.CheckpointSpawn != PlazaDestroyedSaveData::Checkpoint::NONE) {
        for (const Ref<PlazaDestroyedSpawnCheckpoint>& point : checkpointSpawns) {
          if (point && point->GetMyCheckpoint() == data.CheckpointSpawn) return point;
        }
      }
      return redLightDistrictStartSpawn;
    case VPMilestone::_210_PlazaDestroyed_ToZodida:
      return toZodidaStartSpawn;
    case VPMilestone::_225_PlazaDestroyed_AfterUploadZodida:
      return afterUploadSpawn;
    default:
      return nullptr;
  }
}

Routine PlazaDestroyedSaveManager::OnLoad() {
  canSetCheckpoint = false;
  PlazaDestroyedSaveData& data = *GetData();
  RepairRecord(data);
  VPMilestone milestone = MilestoneManager::CurrentMilestone();
  const VPMilestone cameFrom = MilestoneManager::Instance
                                   ? MilestoneManager::Instance->GetSubMilestoneFlag()
                                   : VPMilestone::NONE;
  if (cameFrom == VPMilestone::_155_MergeHotel) {
    ReturnFromMergeHotel(data);
    // The local milestone was read before ReturnFromMergeHotel changed the current one, so it is
    // set by hand. Otherwise the area, spawn and controllers below would follow the old value.
    milestone = VPMilestone::_150_PlazaDestroyed_RedLightDistrict;
  }
  ShowAreas(milestone);
  Ref<VPSpawnPoint> spawn = SpawnForMilestone(milestone, data);
  // Where the player came from outranks the milestone's own choice. Coming back from the destroyed
  // topiary at _150 with a checkpoint saved, the player still starts at
  // returnFromDestroyedTopiarySpawn.
  if (cameFrom == VPMilestone::_153_DestroyedTopiary) spawn = returnFromDestroyedTopiarySpawn;
  if (cameFrom == VPMilestone::_155_MergeHotel) spawn = mergeHotelFrontDoorSpawn;

  if (securityDeskManager) securityDeskManager->OnLoad(milestone);
  // The Ref is tested at each call, because the callback is handed to controllers that may use it
  // well after this load.
  const auto onSaveDataUpdated = [self = Ref<PlazaDestroyedSaveManager>(this)] {
    if (self) self->OnSaveDataUpdate();
  };
  if (rldQuestlineController) {
    rldQuestlineController->SetMilestone(milestone);
    rldQuestlineController->OnSceneLoad(data.QuestlineSaveData, onSaveDataUpdated);
  }
  if (securityDeskManager) {
    securityDeskManager->OnSceneLoad(data.SecurityDeskSaveData, onSaveDataUpdated);
  }
  // Asked after OnSceneLoad, when the controller has its record. A quest spawn has the last word,
  // over the checkpoint and over the place the player came from.
  if (milestone == VPMilestone::_150_PlazaDestroyed_RedLightDistrict && rldQuestlineController) {
    Ref<VPSpawnPoint> questSpawn;
    if (rldQuestlineController->ShouldLoadIntoQuest(questSpawn)) spawn = questSpawn;
  }
  VPSpawnManager::SetOverrideSpawnPoint(spawn, false);
  // From here a new checkpoint can no longer affect this load's spawn, which has already been
  // handed over.
  canSetCheckpoint = true;
  if (rldNpcs) rldNpcs->OnLoad(milestone);
  co_return;
}

}  // namespace vp
