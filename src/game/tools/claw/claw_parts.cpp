/*
 * Samples a quadratic curve into a line renderer and keeps the samples with their running length,
 * so that a later call can find a point at a given distance along the rope. DrawBezier refills
 * both lists on each call, and GetPointAtDistance answers from whatever was drawn last. The opener
 * works on its own: it turns one blend value into arm and finger angles every frame.
 */
#include "game/tools/claw/claw_parts.h"

#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/math/bezier_util.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {

VP_DESCRIBE(ClawBezier, Component) { VP_FIELDS(_numberOfPoints, lineWidth, lineTip); }

Ref<LineRenderer> ClawBezier::GetLine() const { return FindComponent<LineRenderer>(); }

void ClawBezier::WhenStarted() {
  GetLine()->SetWidths(lineWidth, lineWidth);
  GetLine()->SetPositions(std::vector<Vec3>(Math::Max(_numberOfPoints, 0)));
  lineTip->SetActive(false);
}

// With 4 steps the line gets 5 positions: samples at 0, 0.25, 0.5 and 0.75, then the exact end.
// The lists hold the samples without that end, so distance lookups stop at the 0.75 sample.
void ClawBezier::DrawBezier(Vec3 startPosition, Vec3 endTangent, Vec3 endPosition, int steps) {
  LineRenderer& line = *GetLine();
  line.SetPositionCount(steps + 1);
  pointList.clear();
  pointDistList.clear();
  for (int i = 0; i < steps; ++i) {
    const Vec3 point =
        BezierUtil::GetPoint(startPosition, endTangent, endPosition, float(i) / float(steps));
    pointDistList.push_back(i == 0 ? 0.0f
                                   : pointDistList.back() + Distance(pointList.back(), point));
    pointList.push_back(point);
    line.SetPosition(i, point);
  }
  line.SetPosition(steps, endPosition);
}

void ClawBezier::ToggleLine(bool show) {
  GetLine()->SetEnabled(show);
  lineTip->SetActive(show);
}

void ClawBezier::SetMaterial(Ref<Material> material) {
  VPMaterialManagerExtensions::SetBaseMaterial(GetLine(), material);
}

Ref<Material> ClawBezier::GetCurrentMaterial() const {
  return VPMaterialManagerExtensions::GetBaseMaterial(GetLine());
}

// Finds the first sample at or beyond the distance and blends from the one before it. With
// distances 0, 2 and 5, a query of 3 lands a third of the way from the second point to the third.
// Fewer than two samples give zero.
Vec3 ClawBezier::GetPointAtDistance(float distance) const {
  for (size_t i = 1; i < pointList.size(); ++i) {
    if (distance > pointDistList[i]) continue;
    return Lerp(pointList[i - 1], pointList[i],
                Math::InverseLerp(pointDistList[i - 1], pointDistList[i], distance));
  }
  return Vec3::Zero();
}

VP_DESCRIBE(ClawOpener, Component) {
  VP_FIELDS(armTransforms, fingerTransforms, openLerp, fingerRange, ArmRange);
}

void ClawOpener::EveryFrame() {
  for (Ref<Transform> arm : armTransforms) {
    arm->SetLocalEuler({0.0f, 90.0f, Math::Lerp(ArmRange.x, ArmRange.y, openLerp)});
  }
  for (Ref<Transform> finger : fingerTransforms) {
    finger->SetLocalEuler({0.0f, 0.0f, Math::Lerp(fingerRange.x, fingerRange.y, openLerp)});
  }
}

}  // namespace vp
