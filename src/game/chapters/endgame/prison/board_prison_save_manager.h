#pragma once

#include "game/shell/save/records/endgame_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

class BoardPrisonZozivoSequence;
class VPSceneRoot;

/// The board prison keeps no progress of its own: its one beat plays from the beginning at every
/// load, so loading restores nothing and there is no first sequence to start.
class BoardPrisonSaveManager final : public VPSceneSaveManager<BoardPrisonSaveData> {
 public:
  using ActiveSequence = BoardPrisonSaveData::ActiveSequence;

  Ref<VPSceneRoot> sceneRoot;
  Ref<BoardPrisonZozivoSequence> sequenceTemplate;

  void PlayFirstSequence() {}

 private:
  VP_DESCRIBED(BoardPrisonSaveManager);

  Routine OnLoad() override { co_return; }
};

}  // namespace vp
