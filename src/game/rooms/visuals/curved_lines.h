#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class LineRenderer;

/// Draws a ballistic arc along its line's x axis. The arc is flat while it aims level, and rises
/// with its aim.
class AimCurve final : public Component {
 public:
  Ref<LineRenderer> lazerPuppet;
  float velocity = 0.0f;
  float angle = 45.0f;  ///< Degrees.
  int numberPoint = 0;  ///< Segments.

 private:
  VP_DESCRIBED(AimCurve);

  void WhenStarted() override;
  void EveryFrame() override;
  Vec3 GetArcPoint(float x) const;

  float g = 0.0f;
  float radianAngle = 0.0f;
};

/// Draws a curve from itself to just short of another object.
class DrawingSpring final : public Component {
 public:
  Ref<LineRenderer> lineRenderer;
  Ref<Transform> connectedB;
  /// The control point. Without one, it is where the middle was at the start.
  Ref<Transform> midPointTransform;
  Vec3 midPointTransformVector;
  int numberOfPoints = 80;

 private:
  VP_DESCRIBED(DrawingSpring);

  void WhenStarted() override;
  void EveryFrame() override;
};

}  // namespace vp
