#pragma once

#include "game/shell/save/records/topiary_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

/// The destroyed topiary's manager: it keeps nothing, and sends the player back to the destroyed
/// plaza, to the milestone they came from.
class DestroyedTopiarySaveManager final : public VPSceneSaveManager<DestroyedTopiarySaveData> {
 public:
  /// Back to 150 or 210, whichever the player came from; any other is forced to 150.
  void ReturnToDestroyedPlaza();

 private:
  VP_DESCRIBED(DestroyedTopiarySaveManager);

  Routine OnLoad() override;
};

}  // namespace vp
