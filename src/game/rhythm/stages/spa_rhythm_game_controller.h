#pragma once

#include "game/rhythm/game/vp_rhythm_game_controller.h"

namespace vp {

class SpaRhythmGameManager;

/// The steam room's controller: the song's subtitles, a flash every fourth beat and the wind.
class SpaRhythmGameController final : public VPRhythmGameController {
 public:
  std::string SongSubtitleId() const override { return "sg_Actualize"; }
  Ref<SpaRhythmGameManager> GetSpaRhythmGameManager() const;

 protected:
  void PlayAudio() override;
  void UpdateRhythmGame() override;

 private:
  VP_DESCRIBED(SpaRhythmGameController);

  void UpdateFlasher();

  /// Beats from one flash to the next.
  float _beatFlashCycleLength = 4.0f;
  float _lastBeatTimeFraction = 0.0f;
  bool _effectsControllerNullWarning = false;
};

}  // namespace vp
