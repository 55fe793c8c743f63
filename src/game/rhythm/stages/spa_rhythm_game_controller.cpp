/*
 * Ties the steam room's effects to the song. PlayAudio prepares the wind with the song's length;
 * each update then checks for a flash and passes on the scroll speed before the base's update
 * runs.
 */
#include "game/rhythm/stages/spa_rhythm_game_controller.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/rhythm/stages/spa_rhythm_game_manager.h"
#include "game/rhythm/stages/spa_rhythm_game_sequence_effects_controller.h"

namespace vp {

VP_DESCRIBE(SpaRhythmGameController, VPRhythmGameController) { VP_FIELDS(_beatFlashCycleLength); }

Ref<SpaRhythmGameManager> SpaRhythmGameController::GetSpaRhythmGameManager() const {
  return manager.As<SpaRhythmGameManager>();
}

void SpaRhythmGameController::PlayAudio() {
  VPRhythmGameController::PlayAudio();
  const Ref<SpaRhythmGameManager> spa = GetSpaRhythmGameManager();
  if (spa && spa->SpaEffectsController()) {
    spa->SpaEffectsController()->InitializeWindParticles(SongLength());
  }
}

void SpaRhythmGameController::UpdateRhythmGame() {
  UpdateFlasher();
  const Ref<SpaRhythmGameManager> spa = GetSpaRhythmGameManager();
  if (spa && spa->SpaEffectsController()) {
    spa->SpaEffectsController()->SetWindParticleSpeed(CurrentScrollSpeed());
  }
  VPRhythmGameController::UpdateRhythmGame();
}

void SpaRhythmGameController::UpdateFlasher() {
  // The fraction climbs from 0 to the cycle length and drops back, and that drop is the signal:
  // with a cycle of 4, beat 7.9 gives 3.9 and beat 8.1 gives 0.1, so a flash is due. A cycle
  // length of 0 gives NaN, which never compares as less, so nothing flashes.
  const float fraction = std::fmod(CurrentChapterBeatTime(), _beatFlashCycleLength);
  if (fraction < _lastBeatTimeFraction) {
    const Ref<SpaRhythmGameManager> spa = GetSpaRhythmGameManager();
    const Ref<SpaRhythmGameSequenceEffectsController> effects =
        spa ? spa->SpaEffectsController() : nullptr;
    if (!effects) {
      // The return below leaves _lastBeatTimeFraction as it was, so the test can succeed again on
      // the next update; the flag keeps the log to one error.
      if (!std::exchange(_effectsControllerNullWarning, true)) {
        Log::Error("Effects Controller is null!");
      }
      return;
    }
    effects->OnFlash();
  }
  _lastBeatTimeFraction = fraction;
}

}  // namespace vp
