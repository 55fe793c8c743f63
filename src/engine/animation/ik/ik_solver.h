#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

struct FrameTask;

/// Turns a row of bones so that the last one reaches a goal. While enabled it solves after every
/// frame; disabled, it solves only when told to. It never moves or stretches a bone, and it expects
/// each to be scaled alike on all axes.
class IkSolver : public Component {
 public:
  /// From the root to the tip, each somewhere below the one before.
  std::vector<Ref<Transform>> bones;
  /// Optional: without one, the goal is `goalPosition`.
  Ref<Transform> target;
  /// In world space.
  Vec3 goalPosition;
  /// At 0 the bones are left alone, at 1 the tip goes all the way.
  float positionWeight = 1.0f;
  /// While enabled, go back to the default pose before each frame's animation, so that solutions do
  /// not build on each other.
  bool restoresDefaultPose = true;

  Vec3 GetGoal() const;

  /// Solves once, from the present pose. Throws when a bone is missing.
  void Solve();
  /// The local rotations that the bones had when the solver woke, or when it was first used.
  void RestoreDefaultPose();
  /// Makes the present pose the default.
  void StoreDefaultPose();

  void WhenLoaded() override;

 protected:
  /// `goal` has the weight applied already.
  virtual void Reach(Vec3 goal) = 0;

 private:
  VP_DESCRIBED(IkSolver);

  static const FrameTask kTask;
  static void RestoreAll();
  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void AfterFrame() override { Solve(); }
  void EnsureDefaultPose();

  std::vector<Quat> defaultRotations;
};

}  // namespace vp
