/*
 * Prepares number texts and a shared glitch material group, and defines the shader property ids.
 * Init does the run-time work: it formats three tables, then creates and configures the group. The
 * getters afterwards clamp their argument, turn it into an index and return a reference into a
 * table, so a readout costs no formatting. VPGlobals calls Init while it wakes, and it needs the
 * material manager by then.
 */
#include "game/shell/globals/vp_global_constants.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/render/materials/vp_material_manager.h"

namespace vp {
namespace {

// Highest index of the two large tables, which hold one element more because index 0 counts too.
// It spans the integers 0 to 500 directly and the decimal readouts 0 to 1000 at two units per
// entry, so a change moves both ranges.
constexpr int kLastEntry = 500;
constexpr int kLastDoubleDigit = 99;

// After clamping, entry i answers for values from 2i up to, but not including, 2i + 2. The last
// entry, 500, is reached by 1000 alone.
std::array<std::string, kLastEntry + 1> ZeroToOneThousandFloat;
std::array<std::string, kLastEntry + 1> ZeroToFiveHundredInt;
std::array<std::string, kLastDoubleDigit + 1> ZeroToNinetyNineInt;

}  // namespace

VP_DESCRIBE(VPGlobalConstants, Component) {}

// The compiler checks the member names against the header but not the quoted property names, so a
// misspelt string still builds. The two need not look alike: vertDelValPropId stands for
// _VertDeleteValue.
const PropertyId VPGlobalConstants::blockLerpPropId = "_BlockLerp";
const PropertyId VPGlobalConstants::meltYId = "_MeltY";
const PropertyId VPGlobalConstants::blockScalePropId = "_BlockScale";
const PropertyId VPGlobalConstants::emissivePropId = "_Emissive";
const PropertyId VPGlobalConstants::glitchValPropId = "_GlitchValue";
const PropertyId VPGlobalConstants::glitchFreqPropId = "_GlitchFrequency";
const PropertyId VPGlobalConstants::glitchDispPropId = "_GlitchDisplacement";
const PropertyId VPGlobalConstants::glitchColorPropId = "_GlitchColor";
const PropertyId VPGlobalConstants::vertDelDisplacementPropId = "_VertDeleteDisplacement";
const PropertyId VPGlobalConstants::vertDelDontUseBitesPropId = "_VertDeleteDontUseBites";
const PropertyId VPGlobalConstants::vertDelCenterPropId = "_VertDeleteRadialCenter";
const PropertyId VPGlobalConstants::vertDelCenter2PropId = "_VertDeleteRadialCenter2";
const PropertyId VPGlobalConstants::vertDelValPropId = "_VertDeleteValue";
const PropertyId VPGlobalConstants::vertDelNoiseScalePropId = "_VertDeleteNoiseScale";
const PropertyId VPGlobalConstants::overrideVertexColorPropId = "_OverrideVertexColor";
const PropertyId VPGlobalConstants::overrideVertexColorWeightPropId = "_OverrideVertexColorWeight";
const PropertyId VPGlobalConstants::unscaledTimePropId = "_UnscaledTime";
const PropertyId VPGlobalConstants::worldCenterEyePropId = "_WorldCenterEye";
const PropertyId VPGlobalConstants::worldCamForwardPropId = "_WorldCamForward";
const PropertyId VPGlobalConstants::worldCamRightPropId = "_WorldCamRight";
const PropertyId VPGlobalConstants::worldCamUpPropId = "_WorldCamUp";
const PropertyId VPGlobalConstants::alphaModPropId = "_AlphaMod";
const PropertyId VPGlobalConstants::bendKelpPropId = "_BendKelp";
const PropertyId VPGlobalConstants::distortionKelpPropId = "_DistortionKelp";
const PropertyId VPGlobalConstants::rippleSpeedKelpPropId = "_RippleSpeedKelp";
const PropertyId VPGlobalConstants::windSpeedKelpPropId = "_WindSpeedKelp";
const PropertyId VPGlobalConstants::localResetAmtPropId = "_LocalResetAmt";
const PropertyId VPGlobalConstants::localResetTogglePropId = "_LocalReset";
const PropertyId VPGlobalConstants::overrideHeadsetVacPropId = "_OverrideHeadsetVac";
const PropertyId VPGlobalConstants::rebuildWorldHeightPropId = "_RebuildWorldHeight";
const PropertyId VPGlobalConstants::rebuildWidthPropId = "_RebuildWidth";
const PropertyId VPGlobalConstants::rebuildLinesPropId = "_RebuildLines";
const PropertyId VPGlobalConstants::rebuildVectorPropId = "_RebuildVector";
const PropertyId VPGlobalConstants::vacPowerPropId = "_VacuumPower";
const PropertyId VPGlobalConstants::vacPosPropId = "_VacuumPosition";
const PropertyId VPGlobalConstants::vacRangePropId = "_VacuumRange";
const PropertyId VPGlobalConstants::vacOverrideGlobalPropId = "_OverrideGlobalVac";
const PropertyId VPGlobalConstants::globalVacuumRangePropId = "_GlobalVacuumRange";
const PropertyId VPGlobalConstants::globalHeadsetVacPropId = "_GlobalHeadsetVac";
const PropertyId VPGlobalConstants::globalVacuumPositionPropId = "_GlobalVacuumPosition";
const PropertyId VPGlobalConstants::globalVacuumPowerPropId = "_GlobalVacuumPower";
const PropertyId VPGlobalConstants::worldScaleModPropId = "_WorldScaleModifier";
const PropertyId VPGlobalConstants::scrollSpeedPropID = "_ScrollSpeed";
const PropertyId VPGlobalConstants::colorPropId = "_Color";
const PropertyId VPGlobalConstants::cutoffPropId = "_Cutoff";

std::shared_ptr<MaterialGroup> VPGlobalConstants::electroShockMatGroup;

void VPGlobalConstants::Init() {
  for (int i = 0; i <= kLastEntry; ++i) {
    // For i = 10 the draw lies between 18 and 20. Values from 20 to just under 22 map to that
    // entry, so the text shown is at or below the real value.
    ZeroToOneThousandFloat[i] = fmt::format("{:.1f}", Random::Range(2.0f * i - 2.0f, 2.0f * i));
    ZeroToFiveHundredInt[i] = fmt::format("{}", i);
    // Pads to two places, so 7 becomes 07. The test keeps i inside the smaller table, because the
    // loop runs on to 500.
    if (i <= kLastDoubleDigit) ZeroToNinetyNineInt[i] = fmt::format("{:02}", i);
  }

  // A repeated Init redraws the random texts but keeps the existing group, so those who already
  // hold it go on sharing it.
  if (electroShockMatGroup) return;
  electroShockMatGroup = VPMaterialManager::GetNewMaterialGroup("Electro Shock", false);
  // With no group to configure, the member stays null and a later Init tries again.
  if (!electroShockMatGroup) return;
  electroShockMatGroup->SetShaderFeatures(VPShaderFeatures::Glitch, true);
  electroShockMatGroup->SetFloat(glitchValPropId, 1.0f);
  electroShockMatGroup->SetFloat(glitchFreqPropId, 0.6f);
  electroShockMatGroup->SetFloat(glitchDispPropId, 0.75f);
}

// Out-of-range numbers take the nearest end: -5 gives 0 and 750 gives 500.
const std::string& VPGlobalConstants::GetStringFromInt(int num) {
  return ZeroToFiveHundredInt[std::clamp(num, 0, kLastEntry)];
}

// Clamps rather than wraps: 120 gives 99, not 20.
const std::string& VPGlobalConstants::GetDoubleDigitStringFromInt(int num) {
  return ZeroToNinetyNineInt[std::clamp(num, 0, kLastDoubleDigit)];
}

const std::string& VPGlobalConstants::GetStringFromFloat(float num) {
  // The clamp comes before the cast because converting a float that does not fit an int is
  // undefined in C++.
  const float clamped = num > 0.0f ? std::min(num, 2.0f * kLastEntry) : 0.0f;  // NaN too gives 0
  // The fraction is cut off first, then the integer division picks the pair: 7.5 becomes 7, then
  // entry 3, whose text was drawn between 4 and 6.
  return ZeroToOneThousandFloat[static_cast<int>(clamped) / 2];
}

}  // namespace vp
