#pragma once

#include <span>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace vp {

class Texture;

/// One complete set of fog, sky and lighting values. Every operation changes this set in place and
/// allocates nothing; this set may be one of its own inputs, except in `MultiBlend`.
class EnvironmentProperties final : public Component {
 public:
  // The fog toward the horizon. Distances are in world units.
  float fullOpacityDistance = 0.0f;
  float fogStartDistance = 0.0f;
  Color nearHorizonColor;
  Color farHorizonColor;
  float horizonColorPivotDistance = 0.0f;  ///< Where the near colour turns into the far one.
  float horizonColorBlendLength = 0.0f;

  // The same toward the top of the sky.
  Color nearApexColor;
  Color farApexColor;
  float apexFullOpacityDistance = 0.0f;
  float apexColorPivotDistance = 0.0f;
  float apexColorBlendLength = 0.0f;

  Color sceneLightColor;
  Color sceneShadowColor;  ///< A factor on the light colour.
  float lightingContrast = 1.0f;
  Ref<Texture> reflectionMap;
  float rimIntensity = 1.0f;
  Vec3 rimDirection = Vec3::Down();
  Color rimColorA = Color::White();
  Color rimColorB = Color::White();
  float contrast = 1.0f;
  float blackAndWhite = 0.0f;
  float directionalLightIntensity = 1.0f;
  float directionalLightIntensityHD = 1.0f;

  /// Keeps its own reflection map when the source has none.
  void CopyFrom(const EnvironmentProperties& source);
  void CopyTo(EnvironmentProperties& destination) const { destination.CopyFrom(*this); }

  /// `blend` is clamped to 0..1. The reflection map is b's from 0.5 on.
  void Blend(const EnvironmentProperties& a, const EnvironmentProperties& b, float blend);
  /// Leaves the distances and the rim direction alone. Logs an error for a missing set.
  void BlendColorsOnly(Ref<EnvironmentProperties> a, Ref<EnvironmentProperties> b, float blend);
  /// `Blend`, but with a's distances.
  void DistancesPreservingBlend(const EnvironmentProperties& a, const EnvironmentProperties& b,
                                float blend);
  /// The weighted mean, with the reflection map of the first of the heaviest sets. Each colour's
  /// alpha ends at 1 plus the mean. Weights that sum to 0 change nothing; too few throw.
  void MultiBlend(std::span<const Ref<EnvironmentProperties>> properties,
                  std::span<const float> weights);

  void AdjustFogDistance(float fogDistMult) { AdjustFogDistance(fogDistMult, fogDistMult); }
  void AdjustFogDistance(float horizonDistMult, float apexDistMult);
  /// Scales the fog, light and shadow colours, though not their alpha, and the rim intensity.
  void AdjustExposure(float exposure);
  /// 0 makes every colour an opaque grey; 1 changes nothing.
  void AdjustSaturation(float saturation);
  void ApplyTint(Color tint);

 private:
  VP_DESCRIBED(EnvironmentProperties);
};

/// Animates an environment set.
class EnvironmentalPropertiesHelper final : public Component {
 public:
  Ref<EnvironmentProperties> enviromentalProp;

  /// Arrives after `time` scaled seconds, having come most of the way early on.
  Routine ChangeSceneLightColor(float time, Color to);

 private:
  VP_DESCRIBED(EnvironmentalPropertiesHelper);
};

}  // namespace vp
