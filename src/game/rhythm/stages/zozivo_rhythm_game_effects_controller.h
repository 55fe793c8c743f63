#pragma once

#include "game/rhythm/game/rhythm_stage_effects_controller.h"
#include "game/rhythm/stages/credits_enums.h"

namespace vp {

class ZozivoRhythmGameCreditsController;

/// The credits stage's effects: the beat events, and the credits that scored notes carry, passed on
/// to the credits display.
class ZozivoRhythmGameEffectsController final : public RhythmStageEffectsController {
 public:
  static constexpr float LENGTH_FOUR_BEATS_IN_SECONDS = 1.875f;

  /// The scene's credits display when there is one, else its own.
  Ref<ZozivoRhythmGameCreditsController> CreditsController() const;
  /// Logs an error when there is no display.
  void UpdateCreditsDisplay(const std::string& creditHeader, const std::string& creditLine1,
                            const std::string& creditLine2, const std::string& creditLine3,
                            CreditsIllustration creditIllustration,
                            CreditsPlacement creditPlacement,
                            bool shouldShowCreditIllustrationWithText) const;

 private:
  VP_DESCRIBED(ZozivoRhythmGameEffectsController);

  Ref<ZozivoRhythmGameCreditsController> _creditsController;
};

}  // namespace vp
