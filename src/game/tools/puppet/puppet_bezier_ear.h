#pragma once

#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class CapsuleCollider;
namespace Curvanta {
class BezierSpline;
}

/// One of the puppet's ears: a chain of swinging capsules, with the bones of its mesh laid along a
/// spline through the joints. While the puppet aims, it stretches into one side of the slingshot.
class PuppetBezierEar final : public Component {
 public:
  std::vector<Ref<Transform>> sourceTransforms;  ///< The chain's joints, from the root on.
  bool isSlingshotMode = false;

  /// Leaving the mode snaps the ear back.
  void SetSlingshottingState(bool on);
  /// Stretches it by `t`, 0..1, and goes the share `blend` of the way there now.
  void SetSlingshotT(float t, float blend);

  void WhenLoaded() override;

 private:
  VP_DESCRIBED(PuppetBezierEar);

  static constexpr int kOnSpline = -1;

  void WhenWoken() override;
  void EveryFrame() override;
  Vec3 GetSlingshotDirection() const;
  void RefreshSpline();
  void UpdateBones();
  void MoveBone(size_t index, const VPTransform& goal);
  void FinishHalfSteps();

  Ref<Transform> rootAnchor;
  Ref<Curvanta::BezierSpline> spline;
  std::vector<Ref<Transform>> targetTransforms;  // the mesh's bones
  std::vector<Ref<CapsuleCollider>> earColliders;
  std::vector<Ref<RigidBody>> earRbs;  // the last is the tip
  Ref<Transform> slingshotTarget;
  std::vector<Ref<Collider>> collidersToIgnore;
  bool autoConstructSpline = false;
  bool leftEar = false;
  bool smoothTick = false;  // otherwise the two ears take turns, and each moves in half steps
  MinMaxRange releaseThrowVelocityRange{3.0f, 10.0f};
  // Where each joint and each bone lies on the spline, 0..1. Only authoring reads the first.
  std::vector<float> sourceLinearPositions;
  std::vector<float> targetLinearPositions;
  std::vector<int> targetSourceDirectMappings;  // the joint that a bone copies, or kOnSpline

  std::vector<VPTransform> targetTransformsStore;  // the rest of each bone's step, in its own space
  float maxJointSeparationDist = 0.0f;
  float lastSlingshotT = 0.0f;
};

}  // namespace vp
