#pragma once

#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_manager.h"

namespace vp {

class VPRhythmGameSettings;
class VPSongData;
class ZozivoRhythmGameEffectsController;
class ZozivoRhythmGameSequence;

/// The credits stage's manager, with the stage's one song.
class ZozivoRhythmGameManager final : public VPRhythmGameManager {
 public:
  /// Null when the effects controller is of another kind.
  Ref<ZozivoRhythmGameEffectsController> MergeEffectsController() const;

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(ZozivoRhythmGameManager);

  Ref<VPSongData> _songData;
  Ref<VPRhythmGameSettings> _gameSettings;
  Ref<ZozivoRhythmGameSequence> _gameplaySequence;
};

/// The credits stage's controller: the wind follows the lane's scroll speed.
class ZozivoRhythmGameController final : public VPRhythmGameController {
 public:
  void Initialize(Ref<QMRhythmGameManager> manager) override;

 protected:
  void PlayAudio() override;
  void UpdateRhythmGame() override;

 private:
  VP_DESCRIBED(ZozivoRhythmGameController);

  Ref<ZozivoRhythmGameManager> _manager;
};

}  // namespace vp
