/*
 * Derives two directions across a vortex's axis and publishes the vortex's values as shader
 * globals, with four of the scalars packed into the w of the vectors.
 */
#include "game/render/vortex/vortex_shader_values.h"

#include "engine/math/random.h"
#include "engine/render/shader_values.h"

namespace vp {
namespace {

const PropertyId kHeightId = "_WhirlwindHeight";
const PropertyId kBandLengthId = "_WhirlwindBandLength";
const PropertyId kCenterId = "_WhirlCenter";
const PropertyId kAxisId = "_WhirlwindAxis";
const PropertyId kCrossAxis0Id = "_WhirlwindCrossAxis0";
const PropertyId kCrossAxis1Id = "_WhirlwindCrossAxis1";
const PropertyId kInnerRadiusId = "_WhirlwindInnerRadius";
const PropertyId kThicknessId = "_WhirlwindOuterMinusInnerRadius";
const PropertyId kSizeBoostId = "_WhirlwindRadiusSizeBoost";
const PropertyId kVariabilityId = "_WhirlwindSpeedVariability";
const PropertyId kNudgeId = "_WhirlwindCamNudgeAmount";

constexpr float kJitter = 0.001f;

}  // namespace

VortexCrossAxes VortexCrossAxes::Around(Vec3 axis) {
  // Forward alone would give a zero cross product for an axis parallel to it, which has no
  // direction to normalize. The jitter tilts it slightly. For such an axis the result points a
  // random way on each call, so keep the pair if it must stay steady. A zero axis still has no
  // result.
  const Vec3 first = Cross(axis, Vec3::Forward() + Random::UnitVector() * kJitter).Normalized();
  return {first, Cross(first, axis).Normalized()};
}

void VortexShaderValues::Upload() const {
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetFloat(kHeightId, height);
  globals.SetFloat(kBandLengthId, bandLength);
  globals.SetVector(kCenterId, Vec4(center, spread));
  globals.SetVector(kAxisId, Vec4(axis, noiseSpeed));
  globals.SetVector(kCrossAxis0Id, Vec4(across.crossAxis0, offset));
  globals.SetVector(kCrossAxis1Id, Vec4(across.crossAxis1, vortexSpeed));
  globals.SetFloat(kInnerRadiusId, innerRadius);
  // The shader gets the difference, not the outer radius: radii 3 and 5 upload 3 and 2.
  globals.SetFloat(kThicknessId, outerRadius - innerRadius);
  globals.SetFloat(kSizeBoostId, radiusSizeBoost);
  globals.SetFloat(kVariabilityId, speedVariability);
  globals.SetFloat(kNudgeId, cameraNudge);
}

}  // namespace vp
