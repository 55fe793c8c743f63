#pragma once

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class LineRenderer;

namespace Curvanta {
class BezierSpline;
}

/// A crackling arc between two points, or travelling along a spline.
class DrawElectricity final : public Component {
 public:
  Ref<Transform> startPoint;
  Ref<Transform> endPoint;
  /// Its points are in the coordinates of the mech's interior.
  bool inside = false;

  Ref<LineRenderer> GetLine() const { return l; }
  /// While active, it is drawn between its two points.
  void SetActive(bool active);
  /// For `time` seconds, from `offset`, 0..1, on its spline.
  void DrawOnBezier(float offset, float time);
  /// One frame of the arc.
  void Draw(Vec3 start, Vec3 end);

 private:
  VP_DESCRIBED(DrawElectricity);

  void EveryFrame() override;

  Routine C_DrawOnBezier(float offset, float time);
  Vec3 Walk(float& progress, float metresPerSecond) const;

  Ref<LineRenderer> l;
  Curve lightningArcWeight;  // the amplitude along its length
  float lineWidth = 0.0f;
  int lineSegments = 2;
  float speed = 3.0f;
  float amplitude = 1.0f;
  float frequency = 2.0f;
  Ref<Curvanta::BezierSpline> bezierWalker;
  float startBezierPointSpeed = 3.0f;
  float endBezierPointSpeed = 7.0f;
  float bezierOffsetBetweenPoints = 0.2f;
  bool on = false;
};

}  // namespace vp
