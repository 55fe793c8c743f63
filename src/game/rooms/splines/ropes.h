#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {

class LineRenderer;

/// Draws a smooth line through a row of objects.
class SplineRope final : public Component {
 public:
  std::vector<Ref<SceneObject>> controlPoints;
  Color color = Color::White();
  /// Line vertices for each segment, at least 2.
  int numberOfPoints = 20;
  /// The objects are in the mech interior, so the line is drawn where that travels.
  bool inside = true;

  /// Without the interior's mapping. With N objects, the last is reached at t = (N - 1) / N.
  Vec3 PointOnSpline(float t) const;

 private:
  VP_DESCRIBED(SplineRope);

  /// The ends of one segment and the tangents there.
  struct Segment {
    Vec3 p0, p1, m0, m1;

    Vec3 At(float u) const;
  };

  void WhenStarted() override;
  void EveryFrame() override;
  bool HasSegment(int index) const;
  Segment GetSegment(int index) const;

  Ref<LineRenderer> lineRenderer;
};

/// Keeps a row of objects strung evenly between two ends, trailing a little behind them.
class ConnectionRope final : public Component {
 public:
  /// Chooses the solid layers of the space that the rope is in.
  void AssignLayerMask(bool includeDynamic);

 private:
  VP_DESCRIBED(ConnectionRope);

  void WhenStarted() override { AssignLayerMask(true); }
  void EveryFrame() override;

  Ref<Transform> _endA;
  Ref<Transform> _endB;
  std::vector<Ref<Transform>> _midpoints;
  int _layerMask = 0;
};

}  // namespace vp
