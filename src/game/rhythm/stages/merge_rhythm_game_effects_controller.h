#pragma once

#include "game/rhythm/game/rhythm_stage_effects_controller.h"

namespace vp {

/// The upload stage's effects: colours on a copy of the scene's environment set, the biomes, the
/// wind and the dancing roommates.
class MergeRhythmGameEffectsController final : public RhythmStageEffectsController {
 public:
  /// The base, then the first biome.
  void Initialize(Ref<VPRhythmGameManager> manager) override;

 protected:
  void UpdateEffects() override;

 private:
  VP_DESCRIBED(MergeRhythmGameEffectsController);

  void WhenStarted() override;
};

}  // namespace vp
