#pragma once

#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

/// Keeps the progress of the destroyed plaza and the red light district.
class PlazaDestroyedSaveManager final : public VPSceneSaveManager<PlazaDestroyedSaveData> {
 public:
  /// Stores the arena admittance's progress and writes the save at once.
  void SetTucsonAdmittanceState(RLDArenaAdmittanceSaveData::SaveableProgressState progress);

 private:
  VP_DESCRIBED(PlazaDestroyedSaveManager);

  Routine OnLoad() override;
};

}  // namespace vp
