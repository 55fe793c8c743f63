/*
 * Sends environment sets to the shaders as global values. Each frame, unless automatic updates are
 * off, ForceUpdate passes the inside set and then the outside set to Upload, which writes the same
 * kinds of value under one of two tables of names. IngestProperties changes which set is
 * referenced, so the new one shows at the next upload. A missing set is skipped, which leaves the
 * globals it would have written as they were.
 */
#include "game/render/environment/environment_properties_controller.h"

#include "engine/render/shader_values.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/render/materials/vp_global_shader_settings.h"

namespace vp {
namespace {

/// What the shaders call the values of one set.
struct GlobalNames {
  PropertyId contrast, blackAndWhite;
  PropertyId farHorizon, farApex, nearHorizon, nearApex, fogParams, fogStart;
  PropertyId light, shadow, lightMinusShadow, lightingContrast, reflectionMap;
  PropertyId rimIntensity, rimDirection, rimA, rimB;
};

const GlobalNames kInsideNames{
    .contrast = "_Contrast",
    .blackAndWhite = "_BlackAndWhite",
    .farHorizon = "_FarHorizonColor",
    .farApex = "_FarApexColor",
    .nearHorizon = "_NearHorizonColor",
    .nearApex = "_NearApexColor",
    .fogParams = "_FogParams",
    .fogStart = "_FogStartDistance",
    .light = "_KLBLightColor",
    .shadow = "_KLBShadowColor",
    .lightMinusShadow = "_KLBLightMinusShadow",
    .lightingContrast = "_KLBLightingContrast",
    .reflectionMap = "_KLB_ReflectionMap",
    .rimIntensity = "_KLBRimIntensity",
    .rimDirection = "_KLBRimDirection",
    .rimA = "_KLBRimLightA",
    .rimB = "_KLBRimLightB",
};

// These names cannot be derived from the inside ones by a rule: the fog values and the reflection
// map take the prefix _OUTSIDE_, the others _Outside without the KLB part.
const GlobalNames kOutsideNames{
    .contrast = "_OutsideContrast",
    .blackAndWhite = "_OutsideBlackAndWhite",
    .farHorizon = "_OUTSIDE_FarHorizonColor",
    .farApex = "_OUTSIDE_FarApexColor",
    .nearHorizon = "_OUTSIDE_NearHorizonColor",
    .nearApex = "_OUTSIDE_NearApexColor",
    .fogParams = "_OUTSIDE_FogParams",
    .fogStart = "_OUTSIDE_FogStartDistance",
    .light = "_OutsideLightColor",
    .shadow = "_OutsideShadowColor",
    .lightMinusShadow = "_OutsideLightMinusShadow",
    .lightingContrast = "_OutsideLightingContrast",
    .reflectionMap = "_OUTSIDE_ReflectionMap",
    .rimIntensity = "_OutsideRimIntensity",
    .rimDirection = "_OutsideRimDirection",
    .rimA = "_OutsideRimLightA",
    .rimB = "_OutsideRimLightB",
};

const PropertyId kMainLightIntensity("_MainLightIntensity");

/// Stays finite for a length of 0.
float Invert(float length) { return 1.0f / (length + 0.1f); }

void Upload(const EnvironmentProperties& set, const GlobalNames& names) {
  ShaderGlobals& globals = ShaderGlobals::Get();
  globals.SetFloat(names.contrast, set.contrast);
  globals.SetFloat(names.blackAndWhite, set.blackAndWhite);

  // The fog colours' own alpha is replaced, because that channel carries a distance. The far
  // colours hold the inverse of the full-opacity distance, so 49.9 is sent as 1 / 50 = 0.02; the
  // near colours hold the pivot distance as it is.
  globals.SetColor(names.farHorizon,
                   set.farHorizonColor.WithAlpha(Invert(set.fullOpacityDistance)));
  globals.SetColor(names.farApex, set.farApexColor.WithAlpha(Invert(set.apexFullOpacityDistance)));
  globals.SetColor(names.nearHorizon,
                   set.nearHorizonColor.WithAlpha(set.horizonColorPivotDistance));
  globals.SetColor(names.nearApex, set.nearApexColor.WithAlpha(set.apexColorPivotDistance));
  globals.SetVector(names.fogParams, Vec4(Invert(set.horizonColorBlendLength),
                                          Invert(set.apexColorBlendLength), 1.0f, 0.0f));
  globals.SetFloat(names.fogStart, set.fogStartDistance);

  // The set stores the shadow as a factor, while the shaders get the product. A light channel of
  // 0.8 and a factor of 0.25 give a shadow of 0.2 and a difference of 0.6.
  const Color shadow = set.sceneShadowColor * set.sceneLightColor;
  globals.SetColor(names.light, set.sceneLightColor);
  globals.SetColor(names.shadow, shadow);
  globals.SetVector(names.lightMinusShadow, (set.sceneLightColor - shadow).Rgb());
  globals.SetFloat(names.lightingContrast, set.lightingContrast);
  globals.SetTexture(names.reflectionMap, set.reflectionMap);

  globals.SetFloat(names.rimIntensity, set.rimIntensity);
  // Mixing sets can leave a direction that is not of unit length, so it is normalised here.
  globals.SetVector(names.rimDirection, set.rimDirection.Normalized());
  globals.SetColor(names.rimA, set.rimColorA);
  globals.SetColor(names.rimB, set.rimColorB);
}

}  // namespace

VP_DESCRIBE(EnvironmentPropertiesController, Component) {
  VP_FIELDS(insideProps, outsideProps, AutoUpdateDisabled);
  VP_OPERATIONS(IngestProperties, ForceUpdate, pushOutsideSettings);
}

void EnvironmentPropertiesController::WhenEnabled() {
  if (instance) {
    Log::Warning(
        "{}: Trying to set EnvironmentPropertiesConroller instance but it is already set as {}",
        ZoExtensions::GetFullHierarchyAsString(*this),
        ZoExtensions::GetFullHierarchyAsString(*instance));
  }
  instance = this;
}

void EnvironmentPropertiesController::WhenDisabled() {
  // If A and then B were enabled, disabling A must not remove B, which has taken over. Disabling B
  // leaves the instance empty, even with A still enabled.
  if (instance == this) instance = nullptr;
}

void EnvironmentPropertiesController::EveryFrame() {
  if (!AutoUpdateDisabled) ForceUpdate();
}

void EnvironmentPropertiesController::IngestProperties(Ref<EnvironmentProperties> newProps,
                                                       bool inside) {
  if (newProps) (inside ? insideProps : outsideProps) = newProps;
}

void EnvironmentPropertiesController::ForceUpdate(bool insideOnly) {
  if (insideProps) Upload(*insideProps, kInsideNames);
  // With insideOnly the main light intensity is left alone too, as it is sent along with the
  // outside set.
  if (!insideOnly) pushOutsideSettings();
}

void EnvironmentPropertiesController::pushOutsideSettings() {
  if (!outsideProps) return;
  // Chosen anew at each upload, so a change of highDef takes effect with the next one.
  const float intensity = VPGlobalShaderSettings::highDef
                              ? outsideProps->directionalLightIntensityHD
                              : outsideProps->directionalLightIntensity;
  ShaderGlobals::Get().SetFloat(kMainLightIntensity, intensity);
  Upload(*outsideProps, kOutsideNames);
}

void EnvironmentPropertiesController::SetPropertiesAlpha(EnvironmentProperties& targetProperties,
                                                         float alpha) {
  EnvironmentProperties& set = targetProperties;
  // The rim colours are left out. Upload puts distances into the alpha of the four fog colours, so
  // of the values set here it is those of the light and shadow colours that count there.
  for (Color* color : {&set.sceneShadowColor, &set.sceneLightColor, &set.nearHorizonColor,
                       &set.farHorizonColor, &set.nearApexColor, &set.farApexColor}) {
    color->a = alpha;
  }
}

}  // namespace vp
