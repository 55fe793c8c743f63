#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class LarvaeArenaFrenzyMinigame;

/// A food object of the frenzy round: it rises out of the floor, and scores for whoever eats it.
class LarvaeArenaEatTarget final : public VPObjectBehavior {
 public:
  int pointValue = 20;
  float startBelowFloorDist = 5.0f;  ///< Metres.
  float emergeDuration = 0.8f;       ///< Seconds.

  void Initialize(Ref<LarvaeArenaFrenzyMinigame> controller) { frenzyController = controller; }
  /// Rises to the position; larvae may eat it once it is up.
  void Activate(Vec3 spawnPos);
  void OnEatenByLarvae(const std::vector<Ref<LarvaeBody>>& eaters) override;

 private:
  VP_DESCRIBED(LarvaeArenaEatTarget);

  Routine C_Rise(Vec3 spawnPos);

  Ref<LarvaeArenaFrenzyMinigame> frenzyController;
};

}  // namespace vp
