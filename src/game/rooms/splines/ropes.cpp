/*
 * Draws and strings ropes between scene objects. SplineRope rebuilds its line every frame:
 * HasSegment checks the objects that GetSegment will read, and the resulting curve is sampled into
 * vertices. ConnectionRope draws nothing and instead moves its midpoints towards even spacing
 * between its ends.
 */
#include "game/rooms/splines/ropes.h"

#include "engine/content/content.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/rooms/interior/vp_static_interior.h"

namespace vp {
namespace {

constexpr float kMidpointFollowRate = 3.5f;  // per second

}  // namespace

VP_DESCRIBE(SplineRope, Component) { VP_FIELDS(controlPoints, color, numberOfPoints, inside); }

Vec3 SplineRope::Segment::At(float u) const {
  // Cubic Hermite weights: u = 0 gives p0 and u = 1 gives p1. At u = 0.5 the ends weigh 0.5 each
  // and the tangents 0.125 and -0.125.
  const float u2 = u * u;
  const float u3 = u2 * u;
  return (2.0f * u3 - 3.0f * u2 + 1.0f) * p0 + (u3 - 2.0f * u2 + u) * m0 +
         (-2.0f * u3 + 3.0f * u2) * p1 + (u3 - u2) * m1;
}

bool SplineRope::HasSegment(int index) const {
  // The range includes one object on either side of the segment, where they exist, because the
  // tangents depend on them.
  const int last = Math::Min(index + 2, static_cast<int>(controlPoints.size()) - 1);
  for (int i = Math::Max(index - 1, 0); i <= last; ++i) {
    if (!controlPoints[i]) return false;
  }
  return true;
}

SplineRope::Segment SplineRope::GetSegment(int index) const {
  const auto at = [&](int i) { return controlPoints.at(i)->GetTransform()->GetPosition(); };
  const Vec3 p0 = at(index);
  const Vec3 p1 = at(index + 1);
  const bool isLast = index + 2 >= std::ssize(controlPoints);
  // Neighbouring segments compute the same tangent at their shared point, so the line has no kink.
  // For positions 0, 2 and 6 it is (6 - 0) / 2 = 3 on both sides.
  return {p0, p1, index == 0 ? p1 - p0 : (p1 - at(index - 1)) / 2.0f,
          isLast ? p1 - p0 : (at(index + 2) - p0) / 2.0f};
}

Vec3 SplineRope::PointOnSpline(float t) const {
  const int count = static_cast<int>(controlPoints.size());
  const float scaled = t > 0.0f ? static_cast<float>(count) * t : 0.0f;
  const int index = Math::FloorToInt(scaled);
  // With four objects, t = 0.5 scales to 2 and starts the third segment; from t = 0.75 the last
  // object's position is returned.
  if (index >= count - 1) return controlPoints.at(count - 1)->GetTransform()->GetPosition();
  return GetSegment(index).At(scaled - static_cast<float>(index));
}

void SplineRope::WhenStarted() {
  lineRenderer = FindComponent<LineRenderer>();
  if (lineRenderer) return;
  const Ref<Material> ropeMat = Content::Load<Material>("materials/rope");
  lineRenderer = AddComponent<LineRenderer>();
  // EveryFrame writes world positions, so a renderer made here must not apply its own transform. A
  // renderer that was already present keeps its settings.
  lineRenderer->useWorldSpace = true;
  VPMaterialManagerExtensions::SetBaseMaterial(lineRenderer, ropeMat);
}

void SplineRope::EveryFrame() {
  const int segments = static_cast<int>(controlPoints.size()) - 1;
  if (!lineRenderer || segments < 1) return;
  lineRenderer->SetStartColor(color);
  lineRenderer->SetEndColor(color);
  // With fewer than two points the last segment would divide by zero steps.
  numberOfPoints = Math::Max(numberOfPoints, 2);
  lineRenderer->SetPositionCount(numberOfPoints * segments);

  const Ref<Transform> space =
      inside ? VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior) : nullptr;
  for (int i = 0; i < segments && HasSegment(i); ++i) {
    const Segment segment = GetSegment(i);
    // Only the last segment reaches its end: the next one's first vertex is there.
    const int steps = i == segments - 1 ? numberOfPoints - 1 : numberOfPoints;
    for (int j = 0; j < numberOfPoints; ++j) {
      const Vec3 position = segment.At(static_cast<float>(j) / static_cast<float>(steps));
      lineRenderer->SetPosition(i * numberOfPoints + j,
                                space ? space->TransformPoint(position) : position);
    }
  }
}

VP_DESCRIBE(ConnectionRope, Component) {
  VP_FIELDS(_endA, _endB, _midpoints);
  VP_OPERATIONS(AssignLayerMask);
  VP_READOUT("_layerMask", self._layerMask);
}

void ConnectionRope::AssignLayerMask(bool includeDynamic) {
  using namespace GameLayers;
  const int layer = GetSceneObject()->GetLayer();
  const bool isInside = layer == kInteriorFixed || layer == kInteriorDynamic;
  // A layer other than the two interior ones counts as exterior.
  _layerMask = 1 << (isInside ? kInteriorFixed : kExteriorFixed);
  if (includeDynamic) _layerMask |= 1 << (isInside ? kInteriorDynamic : kExteriorDynamic);
}

void ConnectionRope::EveryFrame() {
  // Three midpoints make four gaps, and the added one keeps the divisor above zero without
  // midpoints.
  const Vec3 step =
      (_endB->GetPosition() - _endA->GetPosition()) / static_cast<float>(_midpoints.size() + 1);
  Vec3 place = _endA->GetPosition();
  for (const Ref<Transform> midpoint : _midpoints) {
    // Steps from the ideal place, not from the midpoint's actual one, so lag does not add up along
    // the rope.
    place += step;
    midpoint->SetPosition(
        Lerp(midpoint->GetPosition(), place, Time::Delta() * kMidpointFollowRate));
  }
}

}  // namespace vp
