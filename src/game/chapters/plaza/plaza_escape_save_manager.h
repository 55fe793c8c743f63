#pragma once

#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

class PlazaEscapeSequence;

/// Keeps the escape's checkpoint, which is all its scene saves, and hands it to the chase.
class PlazaEscapeSaveManager final : public VPSceneSaveManager<PlazaEscapeSaveData> {
 private:
  VP_DESCRIBED(PlazaEscapeSaveManager);

  Routine OnLoad() override;

  /// The chase on the scene; the first one below the manager when not set.
  Ref<PlazaEscapeSequence> escapeSequence;
};

}  // namespace vp
