/*
 * Copies the control points' world positions, with tangents and rotations worked out from them,
 * into fixed arrays and sends these to the renderer's material, where the shader bends the mesh.
 * WhenStarted makes the material instance, so it has to run before the first Tick. AfterFrame
 * watches the points and the two custom tangents and calls Tick on a change. GetSplinePointAtT
 * evaluates the same arrays on the CPU.
 */
#include "game/render/ropes/spline_shader_rope.h"

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/math/vector_helpers.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/components/transform_changed_resetter.h"

namespace vp {

using namespace VPMaterialManagerExtensions;

namespace {

const PropertyId kSegmentCountId = "_numControlPoints";
const PropertyId kRadiusId = "_ropeRadius";
const PropertyId kPointsId = "_hermitePoints";
const PropertyId kTangentsId = "_hermiteTangents";
const PropertyId kRotationsId = "_hermiteRotationsLocal";

/// The shader moves the mesh far from its own bounds.
constexpr float kBoundsExtent = 100.0f;

}  // namespace

VP_DESCRIBE(SplineShaderRope, Component) {
  VP_ORDER(110);  // after the arms and legs, whose joints may be its points
  VP_FIELDS(controlPoints, splineMat, useCustomTangents, customBeginningTangent, customEndTangent,
            autoUpdate);
  VP_OPERATIONS(Tick);
}

void SplineShaderRope::WhenLoaded() {
  if (GetPointCount() < 2) Fail("a rope needs at least 2 control points");
  if (std::ssize(controlPoints) > kMaxControlPoints) {
    Log::Error("{}: a rope uses only its first {} control points", GetLabel(), kMaxControlPoints);
  }
}

void SplineShaderRope::WhenStarted() {
  MaterialInstance = AssignMaterialInstance(splineMat);
  // The value sent is the number of segments, one less than the points: 4 for five points. It goes
  // out once, so points added or removed later do not change it in the shader.
  SetSharedInt(MaterialInstance, kSegmentCountId, GetPointCount() - 1);
  splineMat->castsShadows = false;
  splineMat->isShapedByShader = true;
  if (VPStaticInterior::GetRendererSpace(splineMat) == VPSpaces::World) {
    splineMat->SetLocalBounds({splineMat->GetLocalBounds().center, Vec3::Splat(kBoundsExtent)});
  }
  // Dividing by the scale lets Tick multiply by the current one: a radius of 0.02 at scale 2 is
  // kept as 0.01 and becomes 0.04 once the scale is 4.
  initialSize =
      MaterialInstance->GetFloat(kRadiusId) / splineMat->GetTransform()->GetLossyScale().x;
}

int SplineShaderRope::GetPointCount() const {
  // The cap keeps each index below the size of the fixed arrays.
  return Math::Min(static_cast<int>(controlPoints.size()), kMaxControlPoints);
}

Vec3 SplineShaderRope::GetPoint(int index) const {
  return controlPoints.at(index)->GetTransform()->GetPosition();
}

Vec3 SplineShaderRope::GetTangent(int index) const {
  if (index == 0) return useCustomTangents ? customBeginningTangent : GetPoint(1) - GetPoint(0);
  // With five points, 1 and 2 take half the way between their neighbours, while 3 and 4 go on to
  // the end tangent.
  if (index < GetPointCount() - 2) return (GetPoint(index + 1) - GetPoint(index - 1)) * 0.5f;
  return useCustomTangents ? customEndTangent : GetPoint(index) - GetPoint(index - 1);
}

void SplineShaderRope::RefreshControlPoints() {
  for (int i = 0; i < GetPointCount(); ++i) {
    const Vec3 tangent = GetTangent(i);
    points.at(i) = Vec4(GetPoint(i), 1.0f);
    tangents[i] = Vec4(tangent, 1.0f);
    const Quat alongRope = Quat::LookRotation(tangent) * Quat::Euler(90.0f, 0.0f, 0.0f);
    // Two points in the same place give a zero tangent, which has no direction to look along, so a
    // default vector takes the rotation's place.
    rotations[i] =
        ZoExtensions::IsZeroLength(tangent) ? Vec4() : ZoExtensions::AsVector4(alongRope);
  }
}

Vec3 SplineShaderRope::GetSplinePointAtT(float normT) const {
  const float along = static_cast<float>(GetPointCount() - 1) * normT;
  // With five points, a `normT` of 0.6 gives 2.4: segment 2 at t = 0.4. At 1 the clamp picks
  // segment 3 with t = 1, which lands on the last point. Without it, `from + 1` would lie past
  // that point.
  const int from = Math::Clamp(Math::FloorToInt(along), 0, GetPointCount() - 2);
  const float t = along - static_cast<float>(from);
  const float t2 = t * t;
  const float t3 = t2 * t;
  return points.at(from).XYZ() * (2.0f * t3 - 3.0f * t2 + 1.0f) +
         tangents.at(from).XYZ() * (t3 - 2.0f * t2 + t) +
         points.at(from + 1).XYZ() * (3.0f * t2 - 2.0f * t3) +
         tangents.at(from + 1).XYZ() * (t3 - t2);
}

void SplineShaderRope::AfterFrame() {
  bool hasChanged = customBeginningTangent != lastCBT || customEndTangent != lastCET;
  lastCBT = customBeginningTangent;
  lastCET = customEndTangent;
  for (Ref<SceneObject> point : controlPoints) {
    if (!point->GetTransform()->HasChanged()) continue;
    // The loop does not stop at the first change, because each moved point needs its flag reset.
    // Otherwise the same move would count again in the next frame.
    TransformChangedResetterExtensions::ResetHasChanged(*point->GetTransform());
    hasChanged = true;
  }
  if (autoUpdate && hasChanged) Tick();
}

void SplineShaderRope::Tick() {
  RefreshControlPoints();
  SetSharedVectorArray(MaterialInstance, kPointsId, points);
  SetSharedVectorArray(MaterialInstance, kTangentsId, tangents);
  SetSharedVectorArray(MaterialInstance, kRotationsId, rotations);
  SetSharedFloat(MaterialInstance, kRadiusId,
                 initialSize * splineMat->GetTransform()->GetLossyScale().x);
}

}  // namespace vp
