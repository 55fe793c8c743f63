#pragma once

#include "game/rhythm/game/vp_rhythm_game_controller.h"

namespace vp {

class MergeRhythmGameManager;

/// The upload stage's controller: the wind follows the lane's scroll speed.
class MergeRhythmGameController final : public VPRhythmGameController {
 public:
  void Initialize(Ref<QMRhythmGameManager> manager) override;

 protected:
  void PlayAudio() override;
  void UpdateRhythmGame() override;

 private:
  VP_DESCRIBED(MergeRhythmGameController);

  void UpdateWindspeed();

  Ref<MergeRhythmGameManager> _manager;
};

}  // namespace vp
