#pragma once

#include "engine/animation/ik/ik_solver.h"

namespace vp {

/// The exact solver for a limb of three bones: shoulder, elbow and wrist. The elbow stays on the
/// side to which it is bent already. Hinge limits are applied to the result.
class ThreeBoneSolver final : public IkSolver {
 public:
  /// What a straight limb bends about, in the second bone's space. A hinge there takes its place.
  Vec3 bendAxis = Vec3::Right();
  /// How far the last bone takes on the target's rotation.
  float rotationWeight = 0.0f;

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(ThreeBoneSolver);

  void Reach(Vec3 goal) override;
  Vec3 ChooseBendAxis(Vec3 upper, Vec3 lower) const;
};

}  // namespace vp
