/*
 * Passes the manager on to the displays. Those initialised without a check must be set before this
 * runs; only the end screen is tested first.
 */
#include "game/rhythm/game/vp_rhythm_game_ui_controller.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(VPRhythmGameUIController, Component) {
  VP_FIELDS(Difficulty, Judgement, Combo, Score, Stage, EndScoreScreen, Health);
}

void VPRhythmGameUIController::Initialize(Ref<VPRhythmGameManager> manager) {
  Difficulty->Initialize(manager);
  Combo->Initialize(manager);
  Stage->Initialize(manager);
  Health->Initialize(manager);
  Judgement->Initialize(manager);
  if (EndScoreScreen) EndScoreScreen->Initialize(manager);
}

}  // namespace vp
