#pragma once

#include <vector>

#include "engine/animation/ik/ik_solver.h"

namespace vp {

/// Turns a row of bones, such as a spine ending in a head, so that the last one faces the goal. The
/// turn is shared out over the bones by their weights, the root's share first; each bone takes at
/// most `maxDegreesPerBone` of it, so a goal far round may be met only in part.
class LookAtSolver final : public IkSolver {
 public:
  /// The last bone's facing, in its own space.
  Vec3 forwardAxis = Vec3::Forward();
  /// One per bone, from the root; missing entries count 1. Zero leaves a bone alone.
  std::vector<float> weights;
  float maxDegreesPerBone = 180.0f;

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(LookAtSolver);

  void Reach(Vec3 goal) override;
  float WeightOf(size_t bone) const { return bone < weights.size() ? weights[bone] : 1.0f; }
};

}  // namespace vp
