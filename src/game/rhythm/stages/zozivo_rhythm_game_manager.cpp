/*
 * Starts the credits stage with its one song and feeds the wind particles. The manager hands the
 * song and settings to the controller, and itself to the sequence; the controller then passes the
 * song's length to the wind when the audio starts, and the scroll speed on each update.
 */
#include "game/rhythm/stages/zozivo_rhythm_game_manager.h"

#include "engine/scene/prelude.h"
#include "game/rhythm/game/vp_rhythm_game_settings.h"
#include "game/rhythm/game/vp_song_data.h"
#include "game/rhythm/stages/zozivo_rhythm_game_effects_controller.h"
#include "game/rhythm/stages/zozivo_rhythm_game_sequence.h"

namespace vp {

VP_DESCRIBE(ZozivoRhythmGameManager, VPRhythmGameManager) {
  VP_FIELDS(_songData, _gameSettings, _gameplaySequence);
}
VP_DESCRIBE(ZozivoRhythmGameController, VPRhythmGameController) {}

Ref<ZozivoRhythmGameEffectsController> ZozivoRhythmGameManager::MergeEffectsController() const {
  return EffectsController().As<ZozivoRhythmGameEffectsController>();
}

void ZozivoRhythmGameManager::WhenStarted() {
  GetVPRhythmGameController()->SetSongDataAndGameSettings(_songData, _gameSettings);
  _gameplaySequence->Initialize(this);
  VPRhythmGameManager::WhenStarted();
}

void ZozivoRhythmGameController::Initialize(Ref<QMRhythmGameManager> newManager) {
  // Set before the base Initialize, so that any override it reaches already sees the manager. A
  // manager of another kind gives null, and the wind calls are then skipped.
  _manager = newManager.As<ZozivoRhythmGameManager>();
  VPRhythmGameController::Initialize(newManager);
}

void ZozivoRhythmGameController::PlayAudio() {
  VPRhythmGameController::PlayAudio();
  if (_manager && _manager->MergeEffectsController()) {
    _manager->MergeEffectsController()->InitializeWindParticles(SongLength());
  }
}

void ZozivoRhythmGameController::UpdateRhythmGame() {
  if (_manager && _manager->MergeEffectsController()) {
    _manager->MergeEffectsController()->SetWindParticleSpeed(CurrentScrollSpeed());
  }
  VPRhythmGameController::UpdateRhythmGame();
}

}  // namespace vp
