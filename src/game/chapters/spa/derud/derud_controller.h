#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class Animator;
class LineRenderer;
class VPDialogueSource;
class VPNpc;

namespace Curvanta {
class BezierPoint;
class BezierSpline;
}  // namespace Curvanta

/// Derud's body: a lid that opens and shuts, an eye and a head that turn to a point, and one long
/// tentacle drawn as a line with a sucker at its tip. The tentacle unrolls along a spline or
/// reaches in a wavy line for a point. Every motion is a tween that ends when it is done.
class DerudController final : public Component {
 public:
  static constexpr Vec3 k_lidClosed{-100.0f, -77.0f, 70.0f};  // local Euler degrees
  static constexpr Vec3 k_lidOpen{-200.0f, -90.0f, 90.0f};
  static constexpr float k_lidTime = 0.2f;  // seconds

  /// The point the tentacle reaches for, and what the eyes follow while Derud eyes a cone.
  Ref<Transform> grabTarget;
  Ref<Transform> tentacleSucker;

  void Grab();
  void Release();
  Routine OpenLid(bool open);
  /// Turns the eye to the point and the head smoothly towards it.
  void LookAt(Vec3 point);
  Routine DrawTentacleAlongSpline(Ref<Curvanta::BezierSpline> spline, bool forward, float moveTime);
  Routine MoveTentacleToTarget(Vec3 startPoint, Ref<Transform> target, float moveTime,
                               bool forward);
  Routine MoveTentacle(Vec3 startPoint, Vec3 endPoint, float moveTime, bool forward);
  Routine MoveTentacleSimple(Vec3 startPoint, Ref<Transform> target, float moveTime);
  /// Draws the tentacle along the spline up to `t`.
  void UpdateTentacleVisuals(Curvanta::BezierSpline& spline, float t);
  void PositionTentacle(Quat handPose, Quat lowerArmPose) const;

 private:
  VP_DESCRIBED(DerudController);

  /// The wavy line from `start` to the grab point.
  void DrawWave(Vec3 start, Vec3 side, float length, float e);

  Ref<Animator> animator;
  Ref<Transform> lidTransform;
  Ref<Transform> eyeTransform;
  Ref<Transform> headTransform;
  Ref<Curvanta::BezierSpline> tentacleSpline;
  Ref<LineRenderer> tentacle;
  Ref<Curvanta::BezierPoint> tentacleLowerArm;
  Ref<Curvanta::BezierPoint> tentacleHand;

  // Kept for the content; the body does not read them.
  Ref<VPNpc> npcScript;
  Ref<VPDialogueSource> dialogueSource;
  Ref<Curvanta::BezierPoint> tentacleUpperArm;
  std::vector<Ref<Transform>> suckers;
};

/// Keeps its object at an offset around the player's head, turned with the head's yaw plus a half
/// turn, so that something placed in front of the player faces the player.
class DerudPlayerFollow final : public Component {
 public:
  Ref<Transform> target;
  /// In the target's yaw frame.
  Vec3 offset;

 private:
  VP_DESCRIBED(DerudPlayerFollow);

  void WhenEnabled() override;
  void EveryFrame() override;

  void Initialize();
  void Sync(bool immediate);
};

}  // namespace vp
