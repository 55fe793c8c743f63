/*
 * Drives the stage's wind from the song: PlayAudio prepares the particles with the song's length,
 * and UpdateRhythmGame then passes on the scroll speed. Without the expected manager or effects
 * controller the wind is skipped and the song runs on.
 */
#include "game/rhythm/stages/merge_rhythm_game_controller.h"

#include "engine/audio/audio_clip.h"
#include "engine/scene/prelude.h"
#include "game/rhythm/game/vp_song_data.h"
#include "game/rhythm/stages/merge_rhythm_game_effects_controller.h"
#include "game/rhythm/stages/merge_rhythm_game_manager.h"

namespace vp {

VP_DESCRIBE(MergeRhythmGameController, VPRhythmGameController) {}

void MergeRhythmGameController::Initialize(Ref<QMRhythmGameManager> newManager) {
  _manager = newManager.As<MergeRhythmGameManager>();
  VPRhythmGameController::Initialize(newManager);
}

void MergeRhythmGameController::PlayAudio() {
  VPRhythmGameController::PlayAudio();
  if (_manager && _manager->MergeEffectsController()) {
    _manager->MergeEffectsController()->InitializeWindParticles(SongLength());
  }
}

void MergeRhythmGameController::UpdateRhythmGame() {
  // Comes before the base's update, so the wind gets the scroll speed as it stood when this update
  // began.
  UpdateWindspeed();
  VPRhythmGameController::UpdateRhythmGame();
}

void MergeRhythmGameController::UpdateWindspeed() {
  if (_manager && _manager->MergeEffectsController()) {
    _manager->MergeEffectsController()->SetWindParticleSpeed(CurrentScrollSpeed());
  }
}

}  // namespace vp
