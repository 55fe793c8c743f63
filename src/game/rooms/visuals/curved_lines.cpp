/*
 * Redraws two kinds of line every frame. AimCurve takes the range of a shot from speed and angle
 * and samples its height at even steps, while DrawingSpring samples a curve bent by a control
 * point. Both set the line's point count before they fill in its points.
 */
#include "game/rooms/visuals/curved_lines.h"

#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/math/bezier_util.h"

namespace vp {

VP_DESCRIBE(AimCurve, Component) { VP_FIELDS(lazerPuppet, velocity, angle, numberPoint); }

void AimCurve::WhenStarted() { g = Math::Abs(Physics::GetGravity().y); }

void AimCurve::EveryFrame() {
  radianAngle = angle * Math::kDegToRad;
  // Where the shot is back at its starting height: speed 10 at 45 degrees with g 10 gives 10.
  const float range = velocity * velocity * Math::Sin(2.0f * radianAngle) / g;
  lazerPuppet->SetPositionCount(numberPoint + 1);
  for (int i = 0; i <= numberPoint; ++i) {
    const Vec3 point = GetArcPoint(range * i / numberPoint);
    // Zero speed or zero segments divide 0 by 0, and the point falls back to the origin.
    lazerPuppet->SetPosition(i, point.IsFinite() ? point : Vec3::Zero());
  }
}

Vec3 AimCurve::GetArcPoint(float x) const {
  const float time = x / (velocity * Math::Cos(radianAngle));
  const float height = x * Math::Tan(radianAngle) - 0.5f * g * time * time;
  return {x, height * GetTransform()->GetForward().y, 0.0f};
}

VP_DESCRIBE(DrawingSpring, Component) {
  VP_FIELDS(lineRenderer, connectedB, midPointTransform, midPointTransformVector, numberOfPoints);
}

void DrawingSpring::WhenStarted() {
  if (midPointTransform) return;
  midPointTransformVector = Lerp(GetTransform()->GetPosition(), connectedB->GetPosition(), 0.5f);
}

void DrawingSpring::EveryFrame() {
  const Vec3 start = GetTransform()->GetPosition();
  const Vec3 middle =
      midPointTransform ? midPointTransform->GetPosition() : midPointTransformVector;
  const Vec3 end = connectedB->GetPosition();
  lineRenderer->SetPositionCount(numberOfPoints);
  for (int i = 0; i < numberOfPoints; ++i) {
    // With 80 points the last t is 79/80, or 0.9875.
    const float t = static_cast<float>(i) / numberOfPoints;
    lineRenderer->SetPosition(i, BezierUtil::GetPoint(start, middle, end, t));
  }
}

}  // namespace vp
