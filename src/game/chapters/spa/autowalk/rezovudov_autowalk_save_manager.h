#pragma once

#include "game/shell/save/records/spa_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

/// Keeps the walk after Rezovudov's upload. Its record is made and kept, but every visit starts the
/// walk's sequences from the first one again, at the scene's first activation after the load.
class RezovudovAutowalkSaveManager final : public VPSceneSaveManager<RezovudovAutowalkSaveData> {
 public:
  using ActiveSequence = RezovudovAutowalkSaveData::ActiveSequence;

 private:
  VP_DESCRIBED(RezovudovAutowalkSaveManager);

  Routine OnLoad() override;
  void OnRootActivate() override;

  bool awaitingFirstActivation = false;
};

}  // namespace vp
