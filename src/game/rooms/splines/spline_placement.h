#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

namespace Curvanta {
class BezierSpline;
}

/// Pins its object to a place on a spline. Unless `_updateInPlayMode`, it switches itself off.
class OnSplineTransform final : public Component {
 public:
  /// Moves the object to the nearest place on the spline, and pins it there.
  void SnapToPointOnSpline();

 private:
  VP_DESCRIBED(OnSplineTransform);

  void WhenEnabled() override;
  void EveryFrame() override;

  Ref<Curvanta::BezierSpline> _onSpline;
  bool _updateRotation = false;
  bool _updateInPlayMode = false;
  bool _lockToSpline = true;
  float _pointAlongSpline = 0.0f;
};

class SimpleSplineRandomizer final : public Component {
 public:
  /// Moves every point but the first by a random offset, and smooths the spline again.
  void Randomize(Ref<Curvanta::BezierSpline> spline);

 private:
  VP_DESCRIBED(SimpleSplineRandomizer);

  Vec3 _minWiggle;
  Vec3 _maxWiggle;
};

/// Finds the spline that authoring tools draw for its object.
class SplineVisualizer final : public Component {
 public:
  float debugT = 0.0f;
  Ref<Curvanta::BezierSpline> spline;

  /// Answers whether a spline is known.
  bool CacheSpline();

 private:
  VP_DESCRIBED(SplineVisualizer);
};

/// Marks a spline from which authoring tools build a mesh.
class SplineMeshBuilder final : public Component {
  VP_DESCRIBED(SplineMeshBuilder);
};

}  // namespace vp
