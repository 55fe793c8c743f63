#pragma once

#include <vector>

#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

class PlazaDestroyedSpawnCheckpoint;
class RLDNpcManager;
class RLDQuestlineController;
class SecurityDeskManager;
class VPSpawnPoint;

/// Keeps the progress of the destroyed plaza and the red light district. Its load chooses the area
/// and the spawn by milestone, and hands the record to the district's controllers.
class PlazaDestroyedSaveManager final : public VPSceneSaveManager<PlazaDestroyedSaveData> {
 public:
  Ref<RLDQuestlineController> GetQuestlineController() const { return rldQuestlineController; }
  Ref<RLDNpcManager> GetRldNpcs() const { return rldNpcs; }

  /// Only once the load has finished; it is kept for the next save, unmarked.
  void SetSpawnCheckpoint(PlazaDestroyedSaveData::Checkpoint checkpoint);
  /// Stores the arena admittance's progress and writes the save at once.
  void SetTucsonAdmittanceState(RLDArenaAdmittanceSaveData::SaveableProgressState progress);
  /// What the questline controller calls after a change.
  void OnSaveDataUpdate();

 private:
  VP_DESCRIBED(PlazaDestroyedSaveManager);

  Routine OnLoad() override;
  void RepairRecord(PlazaDestroyedSaveData& data) const;
  void ReturnFromMergeHotel(PlazaDestroyedSaveData& data) const;
  void ShowAreas(VPMilestone milestone);
  Ref<VPSpawnPoint> SpawnForMilestone(VPMilestone milestone, const PlazaDestroyedSaveData& data);

  Ref<RLDQuestlineController> rldQuestlineController;
  Ref<RLDNpcManager> rldNpcs;
  Ref<SecurityDeskManager> securityDeskManager;

  Ref<SceneObject> beforeTopiaryRoot;
  Ref<SceneObject> redLightDistrictRoot;
  Ref<SceneObject> toZodidaRoot;
  Ref<SceneObject> toDestroyedTopiaryRoot;
  /// Switched off at every load; the chosen one is still used.
  std::vector<Ref<SceneObject>> redLightDistrictSpawns;
  std::vector<Ref<PlazaDestroyedSpawnCheckpoint>> checkpointSpawns;

  Ref<VPSpawnPoint> beforeTopiaryStartSpawn;
  Ref<VPSpawnPoint> redLightDistrictStartSpawn;
  Ref<VPSpawnPoint> toZodidaStartSpawn;
  Ref<VPSpawnPoint> afterUploadSpawn;
  Ref<VPSpawnPoint> returnFromDestroyedTopiarySpawn;
  Ref<VPSpawnPoint> mergeHotelFrontDoorSpawn;

  bool canSetCheckpoint = false;
};

}  // namespace vp
