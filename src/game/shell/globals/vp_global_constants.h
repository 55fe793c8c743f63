#pragma once

#include "engine/render/shader_values.h"
#include "engine/scene/component.h"

namespace vp {

class MaterialGroup;

/// Constants and caches that the whole game shares.
class VPGlobalConstants final : public Component {
 public:
  /// The physics step in seconds. The headset's driver replaces it once it knows the refresh rate.
  static inline float deviceSpecificTimeStep = 1.0f / 72.0f;

  static const PropertyId blockLerpPropId, meltYId, blockScalePropId, emissivePropId,
      glitchValPropId, glitchFreqPropId, glitchDispPropId, glitchColorPropId,
      vertDelDisplacementPropId, vertDelDontUseBitesPropId, vertDelCenterPropId,
      vertDelCenter2PropId, vertDelValPropId, vertDelNoiseScalePropId, overrideVertexColorPropId,
      overrideVertexColorWeightPropId, unscaledTimePropId, worldCenterEyePropId,
      worldCamForwardPropId, worldCamRightPropId, worldCamUpPropId, alphaModPropId, bendKelpPropId,
      distortionKelpPropId, rippleSpeedKelpPropId, windSpeedKelpPropId, localResetAmtPropId,
      localResetTogglePropId, overrideHeadsetVacPropId, rebuildWorldHeightPropId,
      rebuildWidthPropId, rebuildLinesPropId, rebuildVectorPropId, vacPowerPropId, vacPosPropId,
      vacRangePropId, vacOverrideGlobalPropId, globalVacuumRangePropId, globalHeadsetVacPropId,
      globalVacuumPositionPropId, globalVacuumPowerPropId, worldScaleModPropId, scrollSpeedPropID,
      colorPropId, cutoffPropId;

  static constexpr std::string_view mechWorldTarget_Front = "mechWorldTarget_Front";
  static constexpr std::string_view mechWorldTarget_Back = "mechWorldTarget_Back";
  static constexpr std::string_view mechWorldTarget_Left = "mechWorldTarget_Left";
  static constexpr std::string_view mechWorldTarget_Right = "mechWorldTarget_Right";

  /// Makes its renderers glitch. Null before `Init`.
  static std::shared_ptr<MaterialGroup> electroShockMatGroup;

  static void Init();

  // Texts for readouts that change every frame. They do not allocate, clamp their argument, and are
  // empty before `Init`.
  /// 0..500.
  static const std::string& GetStringFromInt(int num);
  /// "00".."99".
  static const std::string& GetDoubleDigitStringFromInt(int num);
  /// 0..1000, with one decimal. It only looks like a measurement: it is a number drawn once for the
  /// run, up to 4 below `num`.
  static const std::string& GetStringFromFloat(float num);

 private:
  VP_DESCRIBED(VPGlobalConstants);
};

}  // namespace vp
