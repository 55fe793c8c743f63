#pragma once

#include "game/shell/save/records/topiary_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

/// Keeps the research labs' record and hands it to the labs' hub when it is restored.
class TopiaryLabSaveManager final : public VPSceneSaveManager<TopiaryLabSceneSaveData> {
 private:
  VP_DESCRIBED(TopiaryLabSaveManager);

  Routine OnLoad() override;
};

}  // namespace vp
