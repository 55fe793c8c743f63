/*
 * Turns the current milestone into a song with its settings and starts the stage with them.
 * WhenStarted runs in a fixed order: the song goes to the controller, the sequence is initialised
 * with this manager, and the base's start comes last, when both are ready. The sequence later
 * calls back into this manager to play the song.
 */
#include "game/rhythm/stages/merge_rhythm_game_manager.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_settings.h"
#include "game/rhythm/game/vp_song_data.h"
#include "game/rhythm/stages/merge_rhythm_game_effects_controller.h"
#include "game/rhythm/stages/merge_rhythm_game_sequence.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_manager.h"

namespace vp {

VP_DESCRIBE(MergeRhythmGameManager, VPRhythmGameManager) {
  VP_FIELDS(_rhythmGameEnabled, _songData1Vudav, _songData2Rezovudov, _songData3Bush,
            _songData4Derud, _songData5Zodida, _gameSettings1Vudav, _gameSettings2Rezovudov,
            _gameSettings3Bush, _gameSettings4Derud, _gameSettings5Zodida, _gameplaySequence,
            OnDerudMergeSequenceStarted);
}

Ref<MergeRhythmGameEffectsController> MergeRhythmGameManager::MergeEffectsController() const {
  return EffectsController().As<MergeRhythmGameEffectsController>();
}

// Does nothing while _rhythmGameEnabled is false, so the branches below can call it
// unconditionally; the sequence is still initialised in that case.
void MergeRhythmGameManager::ChooseSong(Ref<VPSongData> song, Ref<VPRhythmGameSettings> settings) {
  if (_rhythmGameEnabled) GetVPRhythmGameController()->SetSongDataAndGameSettings(song, settings);
}

void MergeRhythmGameManager::WhenStarted() {
  const MilestoneManager& milestones = *VPGlobals::I->milestones;
  const auto isAt = [&](VPMilestone milestone) {
    // The same milestone at both ends of the range makes this an exact match, so at most one
    // branch fits.
    return milestones.IsCurrentMilestoneInRange(milestone, milestone);
  };
  if (isAt(VPMilestone::_030_Upload_Daverud)) {
    ChooseSong(_songData1Vudav, _gameSettings1Vudav);
    _gameplaySequence->Initialize(this);
  } else if (isAt(VPMilestone::_070_Upload_Rezovudov)) {
    ChooseSong(_songData2Rezovudov, _gameSettings2Rezovudov);
    _gameplaySequence->Initialize(this);
  } else if (isAt(VPMilestone::_110_Upload_Bush)) {
    ChooseSong(_songData3Bush, _gameSettings3Bush);
    _gameplaySequence->Initialize(this);
  } else if (isAt(VPMilestone::_180_Upload_Derud)) {
    // This milestone sets no song and leaves _gameplaySequence uninitialised; what happens next is
    // up to the listeners of the event.
    OnDerudMergeSequenceStarted.Raise();
  } else if (isAt(VPMilestone::_220_Upload_Zodida)) {
    ChooseSong(_songData5Zodida, _gameSettings5Zodida);
    _gameplaySequence->Initialize(this);
  } else {
    Log::Error(
        "Inside of the Upload_Rhythm_Game scene with the incorrect milestone set. Defaulting to "
        "the Vudav song");
    ChooseSong(_songData1Vudav, _gameSettings1Vudav);
    _gameplaySequence->Initialize(this);
  }
  // Last, because the base's start needs the song that ChooseSong has set.
  if (_rhythmGameEnabled) VPRhythmGameManager::WhenStarted();
}

}  // namespace vp
