/*
 * Turns a position into a blend weight by measuring how far it lies between an outer and an inner
 * radius. Initialize must run first and again after a radius changes, since GetInfluence reads
 * only the values derived there.
 */
#include "game/render/environment/vp_environment_area.h"

#include "engine/scene/prelude.h"

namespace vp {
namespace {

/// Equal ends give a very steep ramp that falls outward, and no division by zero.
float InvertSpan(float inner, float outer) {
  constexpr float kHardEdge = -1e9f;
  return inner == outer ? kHardEdge : 1.0f / (inner - outer);
}

}  // namespace

VP_DESCRIBE(VPEnvironmentArea, Component) {
  VP_FIELDS(BlendType, EnvironmentProperties, OuterRadius, InnerRadius, UseBlendCurve, BlendCurve);
}

void VPEnvironmentArea::Initialize() {
  outerRadiusSquared = OuterRadius * OuterRadius;
  inverseSquaredSpan = InvertSpan(InnerRadius * InnerRadius, outerRadiusSquared);
  inverseSpan = InvertSpan(InnerRadius, OuterRadius);
}

float VPEnvironmentArea::GetInfluence(Vec3 worldPosition) const {
  const Vec3 offset = worldPosition - GetTransform()->GetPosition();
  float ramp = 0.0f;
  if (BlendType == BlendTypes::Radial) {
    // Radii 10 and 6 at distance 8 give (64 - 100) / (36 - 100) = 0.5625, not the 0.5 of a ramp by
    // plain distance.
    ramp = (offset.LengthSquared() - outerRadiusSquared) * inverseSquaredSpan;
  } else {
    const float ahead = Dot(offset, GetTransform()->GetForward());
    // With the outer radius larger, Linear gives 1 everywhere behind the area.
    ramp =
        ((BlendType == BlendTypes::Linear ? ahead : Math::Abs(ahead)) - OuterRadius) * inverseSpan;
  }
  ramp = Math::Clamp01(ramp);
  return UseBlendCurve ? BlendCurve.Evaluate(ramp) : ramp;
}

VP_DESCRIBE(TrenchEnvironmentAreaContainer, Component) { VP_FIELDS(envAreas); }

}  // namespace vp
