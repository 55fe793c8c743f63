#pragma once

#include "game/shell/save/base_scene_state_obj.h"
#include "game/shell/save/common_save_managers.h"

namespace vp {

/// The base of objects that mirror the mech's save record. By itself it only logs.
class BaseMechStateObj : public BaseSceneStateObj<MechSaveManager, MechSaveData> {
 protected:
  void OnObjectEnabled(MechSaveData& data) override;
  void OnDataUpdated(MechSaveData& data) override;

 private:
  VP_DESCRIBED(BaseMechStateObj);
};

}  // namespace vp
