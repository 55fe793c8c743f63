/*
 * Shows the logos one by one while shader collections warm behind them, then loads the startup
 * scene in place of this one. `WhenWoken` prepares the material and hides the logo, and
 * `C_LoadSequence` does the rest, pausing before each logo and handing it to `C_HoldLogo`.
 */
#include "game/shell/boot/vp_game_loader.h"

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/render/materials/vp_global_shader_settings.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/render/materials/vp_shader_variant_lookup.h"

namespace vp {
namespace {

using namespace VPMaterialManagerExtensions;

constexpr float kLogoDistance = 4.0f;  // metres
constexpr float kPause = 0.2f;         // seconds, at the start and before each logo

}  // namespace

VP_DESCRIBE(VPGameLoader, Component) {
  VP_FIELDS(_startupSceneToLoad, _logoSequence, _logoSurface, _logoHoldDuration, _logoFadeTime);
}

void VPGameLoader::WhenWoken() {
  Scenes::SetLoadPriority(Scenes::LoadPriority::Low);
  // Has to come before `SetTransparency` and the sequence, which both write to `matInst`.
  matInst = AssignMaterialInstance(_logoSurface);
  if (!_logoSequence.empty()) SetSharedTexture(matInst, "_MainTex", _logoSequence.front());
  SetTransparency(0.0f);
  StartRoutine(C_LoadSequence());  // the routine runner comes with the base scene
}

Routine VPGameLoader::C_LoadSequence() {
  VPGlobalShaderSettings::SetShaderLOD(VPShaderLODs::Standard);
  PlaceLogo();
  co_yield Wait::Seconds(kPause);

  const int logoCount = static_cast<int>(_logoSequence.size());
  for (int i = 0; i < logoCount; ++i) {
    SetSharedTexture(matInst, "_MainTex", _logoSequence[i]);
    co_yield Wait::Seconds(kPause);
    co_yield C_HoldLogo(i);
  }
  // Collections beyond the number of logos warm here, with the logo faded out. With three logos
  // and five collections, those are indexes 3 and 4.
  for (int i = logoCount; i < VPShaderVariantLookup::GetNSharedCollections(); ++i) {
    VPShaderVariantLookup::WarmSharedCollection(i);
  }
  SetTransparency(0.0f);
  Scenes::LoadAsync(_startupSceneToLoad, Scenes::LoadMode::Single);
}

Routine VPGameLoader::C_HoldLogo(int index) {
  co_yield C_Fade(0.0f, 1.0f);
  const float start = Time::RealNow();
  if (index < VPShaderVariantLookup::GetNSharedCollections())
    VPShaderVariantLookup::WarmSharedCollection(index);
  // The warming counts towards the hold: of 0.5 seconds, 0.2 spent warming leave 0.3 to wait, and
  // 0.7 leave none.
  const float rest = _logoHoldDuration - (Time::RealNow() - start);
  if (rest > 0.0f) co_yield Wait::Seconds(rest);
  co_yield C_Fade(1.0f, 0.0f);
}

Routine VPGameLoader::C_Fade(float from, float to) {
  // The last pass takes `t` beyond the fade time, so the fade does not stop short. A fade time of
  // zero sets the target directly and avoids the division.
  for (float t = 0.0f; t <= _logoFadeTime;) {
    t += Time::Delta();
    SetTransparency(_logoFadeTime > 0.0f ? Math::Lerp(from, to, t / _logoFadeTime) : to);
    co_yield Wait::NextFrame();
  }
}

void VPGameLoader::PlaceLogo() {
  const Ref<Transform> camera = FindInScenes<Camera>()->GetTransform();
  const Vec3 forward = camera->GetForward();
  // Dropping the height keeps the logo upright and level with the camera, even if the player looks
  // up or down.
  const Vec3 ahead = Vec3(forward.x, 0.0f, forward.z).Normalized();
  _logoSurface->GetTransform()->SetPosition(camera->GetPosition() + ahead * kLogoDistance);
  _logoSurface->GetTransform()->SetForward(ahead);
}

void VPGameLoader::SetTransparency(float alpha) {
  SetSharedColor(matInst, "_Color", Color::White().WithAlpha(alpha));
}

}  // namespace vp
