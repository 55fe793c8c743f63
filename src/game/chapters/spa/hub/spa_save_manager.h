#pragma once

#include "game/shell/save/records/spa_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

/// Keeps the spa's checkpoint and hot yoga flag. When the record is restored it grants the scrunch
/// bud to a player who has reached the climbing wall, then hands the record to the spa hub.
class SpaSaveManager final : public VPSceneSaveManager<SpaSaveData> {
 public:
  /// Writes the active slot's files at once.
  void SaveSpaData() { SaveToFile(); }

 private:
  VP_DESCRIBED(SpaSaveManager);

  Routine OnLoad() override;
};

}  // namespace vp
