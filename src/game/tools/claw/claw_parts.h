#pragma once

#include "engine/scene/transform.h"

namespace vp {

class LineRenderer;
class Material;

/// Draws the claw's rope as a quadratic curve, with the line renderer of its own object.
class ClawBezier final : public Component {
 public:
  Ref<SceneObject> lineTip;  ///< Where the head sits while it is retracted.

  void DrawBezier(Vec3 startPosition, Vec3 endTangent, Vec3 endPosition, int steps);
  void ToggleLine(bool show);
  void SetMaterial(Ref<Material> material);
  Ref<Material> GetCurrentMaterial() const;
  /// So far along the rope as last drawn; zero beyond its last step.
  Vec3 GetPointAtDistance(float distance) const;

 private:
  VP_DESCRIBED(ClawBezier);

  void WhenStarted() override;
  Ref<LineRenderer> GetLine() const;

  int _numberOfPoints = 60;
  float lineWidth = 0.0f;
  std::vector<Vec3> pointList;
  std::vector<float> pointDistList;
};

/// The claw's head, which opens and closes its fingers.
class ClawOpener final : public Component {
 public:
  float openLerp = 0.0f;  ///< 0 closed, 1 open.

  Ref<Transform> GetLeftSlingShotPost() const { return fingerTransforms.at(2); }
  Ref<Transform> GetRightSlingShotPost() const { return fingerTransforms.at(1); }

 private:
  VP_DESCRIBED(ClawOpener);

  void EveryFrame() override;

  std::vector<Ref<Transform>> armTransforms;
  std::vector<Ref<Transform>> fingerTransforms;
  Vec2 fingerRange{0.0f, 70.0f};  // degrees
  Vec2 ArmRange{0.0f, 70.0f};
};

}  // namespace vp
