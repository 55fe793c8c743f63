/*
 * Finds the credits display on each request and hands the credit over unchanged, keeping no state
 * of its own beyond a fallback reference.
 */
#include "game/rhythm/stages/zozivo_rhythm_game_effects_controller.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/rhythm/stages/zozivo_rhythm_game_credits_controller.h"

namespace vp {

VP_DESCRIBE(ZozivoRhythmGameEffectsController, RhythmStageEffectsController) {
  VP_FIELDS(_creditsController);
}

Ref<ZozivoRhythmGameCreditsController> ZozivoRhythmGameEffectsController::CreditsController()
    const {
  return ZozivoRhythmGameCreditsController::I ? ZozivoRhythmGameCreditsController::I
                                              : _creditsController;
}

void ZozivoRhythmGameEffectsController::UpdateCreditsDisplay(
    const std::string& creditHeader, const std::string& creditLine1, const std::string& creditLine2,
    const std::string& creditLine3, CreditsIllustration creditIllustration,
    CreditsPlacement creditPlacement, bool shouldShowCreditIllustrationWithText) const {
  // Looked up on each call and not stored, so a display that registers late is still found.
  const Ref<ZozivoRhythmGameCreditsController> display = CreditsController();
  if (!display) {
    Log::Error("Credits controller is null");
    return;
  }
  display->UpdateCreditsDisplay(creditHeader, creditLine1, creditLine2, creditLine3,
                                creditIllustration, creditPlacement,
                                shouldShowCreditIllustrationWithText);
}

}  // namespace vp
