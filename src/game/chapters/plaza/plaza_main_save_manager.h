#pragma once

#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

/// Keeps the opening plaza's progress: which big beat was under way, and whether croquet and the
/// dating show are done. Every change is saved at once.
class PlazaMainSaveManager final : public VPSceneSaveManager<PlazaMainSaveData> {
 public:
  using PlazaSequences = PlazaMainSaveData::PlazaSequences;

  /// The beat that just began becomes the one the plaza resumes at.
  void StartedSequence(PlazaSequences sequence);
  /// Moves the plaza on past a finished beat.
  void CompletedSequence(PlazaSequences sequence);

 private:
  VP_DESCRIBED(PlazaMainSaveManager);

  Routine OnLoad() override;
  void WhenDisabled() override;
  void WhenDestroyed() override;

  /// Leaves the two optional beats off the task list once the plaza is left behind.
  void CompletePlazaTasks();
};

}  // namespace vp
