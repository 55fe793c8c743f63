/*
 * Passes the saved checkpoint and branch to the chase once the scene's data has loaded.
 */
#include "game/chapters/plaza/plaza_escape_save_manager.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/plaza/plaza_escape_sequence.h"

namespace vp {

VP_DESCRIBE(PlazaEscapeSaveManager, VPSceneSaveManagerBase) { VP_FIELDS(escapeSequence); }

Routine PlazaEscapeSaveManager::OnLoad() {
  // A chase set in the scene is kept; the search also finds an inactive one.
  if (!escapeSequence)
    escapeSequence = FindInChildren<PlazaEscapeSequence>(Search::IncludeInactive);
  if (!escapeSequence) {
    Log::Error("The escape has no PlazaEscapeSequence to resume");
    co_return;
  }
  const GenericLevelData& level = GetData()->genericLevelData;
  // Only stores the numbers; the chase acts on them when it is next enabled.
  escapeSequence->SetLoadedData(level.CheckpointIndex, level.CheckpointBranchIndex);
  co_return;
}

}  // namespace vp
