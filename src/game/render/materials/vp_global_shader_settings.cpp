/*
 * Writes the frame-wide shader globals through a static routine that needs no component instance.
 * SetShaderLOD keeps the chosen quality in static flags, and EnableDisableHD reads one of them
 * once as it starts, so the quality must be set before such objects start; until then they count
 * as SD.
 */
#include "game/render/materials/vp_global_shader_settings.h"

#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

/// The time starts again after this many seconds, before a shader's floats lose its fine steps.
constexpr float kTimePeriod = 1000.0f;

const PropertyId kWorldCenterEye("_WorldCenterEye");
const PropertyId kWorldCamForward("_WorldCamForward");
const PropertyId kWorldCamRight("_WorldCamRight");
const PropertyId kWorldCamUp("_WorldCamUp");
const PropertyId kUnscaledTime("_UnscaledTime");
const PropertyId kGlitchColor("_GlitchColor");

}  // namespace

VP_DESCRIBE(VPGlobalShaderSettings, Component) {}

void VPGlobalShaderSettings::SetShaderLOD(VPShaderLODs lod) {
  initializedShaderLOD = true;
  highDef = lod == VPShaderLODs::HD;
  ShaderGlobals::Get().SetMaxShaderLod(ToInt(lod));
  VPShaderVariantLookup::SetActiveShaderLOD(lod);
}

void VPGlobalShaderSettings::AfterFrame() { StaticUpdate(); }

void VPGlobalShaderSettings::StaticUpdate() {
  if (VPTimeInfo::IsGlobalPaused()) return;
  ShaderGlobals& globals = ShaderGlobals::Get();
  Ref<Camera> camera = VPCameraAccess::GetMainCamera();
  // The engine's main camera stands in only when the first is absent, not when it is disabled.
  // With no enabled camera the globals keep the last pose.
  if (!camera) camera = Camera::GetMain();
  if (camera && camera->IsEnabled()) {
    const Transform& eye = *camera->GetTransform();
    globals.SetVector(kWorldCenterEye, eye.GetPosition());
    globals.SetVector(kWorldCamForward, eye.GetForward());
    globals.SetVector(kWorldCamRight, eye.GetRight());
    globals.SetVector(kWorldCamUp, eye.GetUp());
  }
  const float t = std::fmod(Time::RealNow(), kTimePeriod);
  // For example, 40 seconds into a period gives (2, 40, 80, 120).
  globals.SetVector(kUnscaledTime, Vec4(t / 20.0f, t, t * 2.0f, t * 3.0f));
  globals.SetColor(kGlitchColor, GetGlitchColor(t));
}

Color VPGlobalShaderSettings::GetGlitchColor(float seconds) {
  // Rounding the fraction gives 0 or 1: at 0.03 seconds the fractions 0.3, 0.6 and 0.9 make the
  // colour (0, 1, 1).
  const auto blink = [&](float shift) {
    return Math::Round(Math::Repeat(seconds * 10.0f + shift, 1.0f));
  };
  return {blink(0.0f), blink(0.3f), blink(0.6f)};
}

VP_DESCRIBE(EnableDisableHD, Component) { VP_FIELDS(rootToDisable, disableForSD, disableForHD); }

void EnableDisableHD::WhenStarted() {
  if (!rootToDisable) rootToDisable = GetSceneObject();
  if (VPGlobalShaderSettings::highDef ? disableForHD : disableForSD)
    rootToDisable->SetActive(false);
}

}  // namespace vp
