/*
 * Reshapes a segment's spline on request: pins its ends to the origin and connection points,
 * nudges the points between, then rebuilds the curve from where they all ended up.
 */
#include "game/vehicles/autowalk/segments/landscape_autowalk_segment.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/rooms/splines/bezier_point.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {

VP_DESCRIBE(LandscapeAutowalkSegment, BaseAutowalkSegment) {
  VP_FIELDS(_pathSpline, _splinePointOffset);
  VP_OPERATIONS(RandomizeSpline);
}

void LandscapeAutowalkSegment::RandomizeSpline() {
  std::vector<Ref<Curvanta::BezierPoint>>& points = _pathSpline->GetEndPoints();
  // Checked before anything moves, since `front` and `back` are undefined on an empty list.
  if (points.size() < 2) {
    Log::Error("The spline of {} needs two points or more to run between its ends",
               GetSceneObject()->GetName());
    return;
  }
  points.front()->SetPosition(GetOriginPoint()->GetPosition());
  points.back()->SetPosition(GetConnectionPoint()->GetPosition());
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    // Each nudge starts from the point's present place, so repeated calls add up. The default
    // offset moves a point up to 2 metres in x and z and leaves its height alone.
    points[i]->SetPosition(points[i]->GetPosition() +
                           Scale(Random::GetStream().InUnitSphere(), _splinePointOffset));
  }
  _pathSpline->AutoConstructSpline2();
}

}  // namespace vp
