#pragma once

#include "game/rhythm/game/vp_rhythm_game_manager.h"

namespace vp {

class MergeRhythmGameEffectsController;
class MergeRhythmGameSequence;
class VPRhythmGameSettings;
class VPSongData;

/// The upload stage's manager: it picks the song of the present upload milestone, readies the
/// stage's sequence, and then starts the rhythm game like every manager.
class MergeRhythmGameManager final : public VPRhythmGameManager {
 public:
  /// Null when the effects controller is of another kind.
  Ref<MergeRhythmGameEffectsController> MergeEffectsController() const;

  Event<> OnDerudMergeSequenceStarted;

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(MergeRhythmGameManager);

  void ChooseSong(Ref<VPSongData> song, Ref<VPRhythmGameSettings> settings);

  /// Without it no song is set and the rhythm game is never initialised.
  bool _rhythmGameEnabled = false;
  Ref<VPSongData> _songData1Vudav;
  Ref<VPSongData> _songData2Rezovudov;
  Ref<VPSongData> _songData3Bush;
  Ref<VPSongData> _songData4Derud;
  Ref<VPSongData> _songData5Zodida;
  Ref<VPRhythmGameSettings> _gameSettings1Vudav;
  Ref<VPRhythmGameSettings> _gameSettings2Rezovudov;
  Ref<VPRhythmGameSettings> _gameSettings3Bush;
  Ref<VPRhythmGameSettings> _gameSettings4Derud;
  Ref<VPRhythmGameSettings> _gameSettings5Zodida;
  Ref<MergeRhythmGameSequence> _gameplaySequence;
};

}  // namespace vp
