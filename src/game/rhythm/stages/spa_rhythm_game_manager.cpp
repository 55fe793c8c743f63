/*
 * Ties the steam room's manager to its sequence at start, and narrows the base manager's
 * controllers to the spa's own types.
 */
#include "game/rhythm/stages/spa_rhythm_game_manager.h"

#include "engine/scene/prelude.h"
#include "game/rhythm/stages/spa_rhythm_game_controller.h"
#include "game/rhythm/stages/spa_rhythm_game_gameplay_sequence.h"
#include "game/rhythm/stages/spa_rhythm_game_sequence_effects_controller.h"

namespace vp {

VP_DESCRIBE(SpaRhythmGameManager, VPRhythmGameManager) { VP_FIELDS(_gameplaySequence); }

Ref<SpaRhythmGameController> SpaRhythmGameManager::GameController() const {
  return Controller().As<SpaRhythmGameController>();
}

Ref<SpaRhythmGameSequenceEffectsController> SpaRhythmGameManager::SpaEffectsController() const {
  return EffectsController().As<SpaRhythmGameSequenceEffectsController>();
}

void SpaRhythmGameManager::WhenStarted() {
  // The sequence receives its manager before the base start runs, so whatever that start sets
  // going finds it already initialized.
  _gameplaySequence->Initialize(this);
  VPRhythmGameManager::WhenStarted();
}

}  // namespace vp
