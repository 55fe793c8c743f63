/*
 * Copies, mixes and adjusts sets of fog, sky and lighting values. The operations loop over shared
 * tables of member pointers, so the table that lists a field decides how it is treated; the
 * reflection map and the rim direction are in no table and are handled one by one. BlendLooks does
 * the part that the three blends of two sets have in common. The helper at the end changes one
 * set's light colour over time.
 */
#include "game/render/environment/environment_properties.h"

#include <numeric>

#include "engine/render/texture.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/tweens.h"

namespace vp {
namespace {

using Set = EnvironmentProperties;

// The order matters: the six colours before the rim colours form kColorsWithoutRim. A new colour
// has to be listed here, or copies and blends pass over it.
constexpr Color Set::* kColors[] = {
    &Set::nearHorizonColor, &Set::farHorizonColor,  &Set::nearApexColor, &Set::farApexColor,
    &Set::sceneLightColor,  &Set::sceneShadowColor, &Set::rimColorA,     &Set::rimColorB};
constexpr auto kColorsWithoutRim = std::span(kColors).first<6>();

// Four horizon distances come first and three apex distances last, because the spans below cut the
// table by count.
constexpr float Set::* kDistances[] = {
    &Set::fullOpacityDistance,     &Set::fogStartDistance,        &Set::horizonColorPivotDistance,
    &Set::horizonColorBlendLength, &Set::apexFullOpacityDistance, &Set::apexColorPivotDistance,
    &Set::apexColorBlendLength};
constexpr auto kHorizonDistances = std::span(kDistances).first<4>();
constexpr auto kApexDistances = std::span(kDistances).last<3>();

constexpr float Set::* kLevels[] = {&Set::lightingContrast,
                                    &Set::rimIntensity,
                                    &Set::contrast,
                                    &Set::blackAndWhite,
                                    &Set::directionalLightIntensity,
                                    &Set::directionalLightIntensityHD};

// The result may be a or b: each field is written once, from the same field of the inputs, so
// nothing is read after it was overwritten.
void BlendLooks(Set& result, const Set& a, const Set& b, float blend) {
  for (auto color : kColors) result.*color = Lerp(a.*color, b.*color, blend);
  for (auto level : kLevels) result.*level = Math::Lerp(a.*level, b.*level, blend);
  // An empty map is taken over too, unlike in CopyFrom.
  result.reflectionMap = blend < 0.5f ? a.reflectionMap : b.reflectionMap;
}

}  // namespace

VP_DESCRIBE(EnvironmentProperties, Component) {
  VP_FIELDS(fullOpacityDistance, fogStartDistance, nearHorizonColor, farHorizonColor,
            horizonColorPivotDistance, horizonColorBlendLength, nearApexColor, farApexColor,
            apexFullOpacityDistance, apexColorPivotDistance, apexColorBlendLength, sceneLightColor,
            sceneShadowColor, lightingContrast, reflectionMap, rimIntensity, rimDirection,
            rimColorA, rimColorB, contrast, blackAndWhite, directionalLightIntensity,
            directionalLightIntensityHD);
}

void EnvironmentProperties::CopyFrom(const Set& source) {
  for (auto color : kColors) this->*color = source.*color;
  for (auto distance : kDistances) this->*distance = source.*distance;
  for (auto level : kLevels) this->*level = source.*level;
  rimDirection = source.rimDirection;
  if (source.reflectionMap) reflectionMap = source.reflectionMap;
}

void EnvironmentProperties::Blend(const Set& a, const Set& b, float blend) {
  BlendLooks(*this, a, b, blend);
  for (auto distance : kDistances) this->*distance = Math::Lerp(a.*distance, b.*distance, blend);
  rimDirection = Slerp(a.rimDirection, b.rimDirection, blend);
}

void EnvironmentProperties::BlendColorsOnly(Ref<Set> a, Ref<Set> b, float blend) {
  if (!a) Log::Error("Attempting to use BlendColorsOnly() but 'a' is null");
  if (!b) Log::Error("Attempting to use BlendColorsOnly() but 'b' is null");
  if (a && b) BlendLooks(*this, *a, *b, blend);
}

void EnvironmentProperties::DistancesPreservingBlend(const Set& a, const Set& b, float blend) {
  BlendLooks(*this, a, b, blend);
  for (auto distance : kDistances) this->*distance = a.*distance;
  rimDirection = Slerp(a.rimDirection, b.rimDirection, blend);
}

void EnvironmentProperties::MultiBlend(std::span<const Ref<Set>> properties,
                                       std::span<const float> weights) {
  if (weights.size() < properties.size()) Fail("every environment set of a blend needs a weight");
  const float sum = std::accumulate(weights.begin(), weights.end(), 0.0f);
  // Returning before the values are cleared is what keeps the old ones, and it avoids a division
  // by 0.
  if (sum == 0.0f) return;

  // The totals build up in place, so if this set were also an input, its values would be lost here
  // before they are read.
  for (auto color : kColors) this->*color = Color::Black();
  for (auto distance : kDistances) this->*distance = 0.0f;
  for (auto level : kLevels) this->*level = 0.0f;
  rimDirection = Vec3::Zero();

  float heaviest = 0.0f;
  for (size_t i = 0; i < properties.size(); ++i) {
    const Set& source = *properties[i];
    // Weights of 1 and 3 give shares of 0.25 and 0.75, so fog starts of 10 and 20 become 17.5.
    const float share = weights[i] / sum;
    // The strict comparison keeps the first of equal sets, and a set with a share of 0 does not
    // supply the map.
    if (share > heaviest) {
      heaviest = share;
      reflectionMap = source.reflectionMap;
    }
    for (auto color : kColors) this->*color += source.*color * share;
    for (auto distance : kDistances) this->*distance += source.*distance * share;
    for (auto level : kLevels) this->*level += source.*level * share;
    rimDirection += source.rimDirection * share;
  }
}

void EnvironmentProperties::AdjustFogDistance(float horizonDistMult, float apexDistMult) {
  // Multiplies the present values, so calls compound: doubling twice gives four times the
  // distance.
  for (auto distance : kHorizonDistances) this->*distance *= horizonDistMult;
  for (auto distance : kApexDistances) this->*distance *= apexDistMult;
}

void EnvironmentProperties::AdjustExposure(float exposure) {
  for (auto color : kColorsWithoutRim) this->*color *= Color(exposure, exposure, exposure);
  rimIntensity *= exposure;
}

void EnvironmentProperties::AdjustSaturation(float saturation) {
  for (auto color : kColors) {
    const float grey = (this->*color).Grayscale();
    // Unclamped, so that values above 1 push a colour away from its grey. For a channel of 0.8 and
    // a grey of 0.5, a saturation of 0.5 gives 0.65 and one of 1.5 gives 0.95.
    this->*color = LerpUnclamped(Color(grey, grey, grey), this->*color, saturation);
  }
}

void EnvironmentProperties::ApplyTint(Color tint) {
  for (auto color : kColors) this->*color *= tint;
}

VP_DESCRIBE(EnvironmentalPropertiesHelper, Component) { VP_FIELDS(enviromentalProp); }

Routine EnvironmentalPropertiesHelper::ChangeSceneLightColor(float time, Color to) {
  const auto approach = [this, to](float t) {
    // Each step starts from the present colour and not from the first one, so progress compounds:
    // from 0 toward 1, steps with t at 0.5 and 0.6 give 0.5 and then 0.8.
    enviromentalProp->sceneLightColor = Lerp(enviromentalProp->sceneLightColor, to, t);
  };
  co_yield ZoExtensions::zoTween(this, approach, time);
}

}  // namespace vp
