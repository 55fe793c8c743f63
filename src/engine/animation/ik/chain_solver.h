#pragma once

#include "engine/animation/ik/ik_solver.h"

namespace vp {

class HingeLimit;

/// The iterative solver, for any number of bones. It spreads the movement over the whole chain,
/// obeys each bone's `HingeLimit`, and gets as near as it can to a goal out of reach.
class ChainSolver final : public IkSolver {
 public:
  int maxIterations = 8;
  /// Metres from the goal at which it stops early.
  float tolerance = 0.0002f;

 private:
  VP_DESCRIBED(ChainSolver);

  /// A bone, other than the tip, while a solve is under way.
  struct Joint {
    Ref<HingeLimit> hinge;
    Vec3 offset;  // to the next bone, in its own axes
    Quat link;    // from its own rotation to that of the next bone's parent
    Quat local;
    Quat bestLocal;
    float angle = 0.0f;  // about the hinge
    bool isBlocked = false;
    Vec3 position;
    Quat world;
  };

  void Reach(Vec3 goal) override;
  /// Answers the length of the chain.
  float ReadBones();
  void PlaceJoints();
  Vec3 GetHingeSweep(const Joint& joint) const;
  Vec3 FindPull(Vec3 error, float damping) const;
  void StepTowards(Vec3 goal, float reach);
  void Bend();
  static void TurnHinge(Joint& joint, float degrees);

  std::vector<Joint> joints;
  Quat baseRotation;
  Vec3 tip;
};

}  // namespace vp
