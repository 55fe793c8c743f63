/*
 * Ties objects to splines and reshapes splines at random. OnSplineTransform keeps its place as a t
 * value, which snapping finds and the frame update turns back into a position.
 */
#include "game/rooms/splines/spline_placement.h"

#include "engine/scene/prelude.h"
#include "game/core/math/random_helpers.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {

VP_DESCRIBE(OnSplineTransform, Component) {
  VP_FIELDS(_onSpline, _updateRotation, _updateInPlayMode, _lockToSpline, _pointAlongSpline);
  VP_OPERATIONS(SnapToPointOnSpline);
}

void OnSplineTransform::WhenEnabled() {
  if (!_updateInPlayMode) SetEnabled(false);
}

void OnSplineTransform::EveryFrame() {
  if (!_onSpline || !_updateInPlayMode || !_lockToSpline) return;
  GetTransform()->SetPosition(_onSpline->GetPoint(_pointAlongSpline));
  if (_updateRotation) GetTransform()->SetForward(_onSpline->GetTangent(_pointAlongSpline));
}

void OnSplineTransform::SnapToPointOnSpline() {
  if (!_onSpline) return;
  Transform& own = *GetTransform();
  // The search also writes the t it found into _pointAlongSpline, so later frames hold the object
  // at this place.
  own.SetPosition(_onSpline->FindNearestPointTo(own.GetPosition(), &_pointAlongSpline));
}

VP_DESCRIBE(SimpleSplineRandomizer, Component) {
  VP_FIELDS(_minWiggle, _maxWiggle);
  VP_OPERATIONS(Randomize);
}

void SimpleSplineRandomizer::Randomize(Ref<Curvanta::BezierSpline> spline) {
  if (!spline) return;
  for (int i = 1; i < spline->GetCount(); ++i) {
    Curvanta::BezierPoint& point = *(*spline)[i];
    point.SetPosition(point.GetPosition() + ZoUtil::RandomBetween(_minWiggle, _maxWiggle));
  }
  // Runs after the loop because the handles depend on the final positions of all the points.
  spline->AutoConstructSpline();
}

VP_DESCRIBE(SplineVisualizer, Component) { VP_FIELDS(debugT, spline); }

bool SplineVisualizer::CacheSpline() {
  // A spline that is already assigned is kept; the lookup runs only when there is none.
  if (!spline) spline = FindComponent<Curvanta::BezierSpline>();
  return static_cast<bool>(spline);
}

VP_DESCRIBE(SplineMeshBuilder, Component) {}

}  // namespace vp
