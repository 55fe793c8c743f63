#pragma once

#include "game/shell/save/records/endgame_save_data.h"
#include "game/shell/save/vp_scene_save_manager.h"

namespace vp {

class UpwardHoLevelController;

/// Keeps the climb's segment and how often the player charged the glove after a reminder.
class UpwardHoSaveManager final : public VPSceneSaveManager<UpwardHoSaveData> {
 public:
  /// The most reminders that count.
  static constexpr int kMaxSatisfiedChargeReminders = 3;

  Ref<UpwardHoLevelController> LevelController;

  void OnGloveCharged();
  void OnNewSegmentReached();

 private:
  VP_DESCRIBED(UpwardHoSaveManager);

  Routine OnLoad() override;
};

}  // namespace vp
