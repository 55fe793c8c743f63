/*
 * Holds four independent components that push a value or a material to renderers. One drives a
 * material group of its own, one a material instance of its own, one a sprite's colour, and one
 * only replaces a material when it is enabled. The first three work every frame from state set up
 * when they start or are enabled.
 */
#include "game/render/materials/material_drivers.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/prelude.h"
#include "game/enemies/sculptures/parts/sculpture_rotation.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/tools/scrunch/scrunch_manager.h"

namespace vp {
namespace {

const PropertyId kLocalResetAmt("_LocalResetAmt");
const PropertyId kAlphaMod("_AlphaMod");

constexpr float kCardAlpha = 0.75f;    // takes the place of whatever content sets
constexpr float kCardFadeRate = 5.0f;  // per second

}  // namespace

VP_DESCRIBE(LocalResetRendererGroup, Component) {
  VP_FIELDS(resetVal);
  VP_OPERATIONS(Destroy);
}

void LocalResetRendererGroup::WhenWoken() { affectedRenderers = FindAllInChildren<Renderer>(); }

void LocalResetRendererGroup::WhenStarted() {
  matGroup = VPMaterialManager::GetNewMaterialGroup("Local Reset Group " + GetName(), true);
  matGroup->SetShaderFeatures(VPShaderFeatures::Reset, true);
  for (Ref<Renderer> renderer : affectedRenderers) matGroup->AddRenderer(renderer);
}

void LocalResetRendererGroup::EveryFrame() {
  // Both values start at zero, so nothing is written until `resetVal` first differs from zero.
  if (!matGroup || resetVal == lastResetVal) return;
  matGroup->SetFloat(kLocalResetAmt, resetVal);
  lastResetVal = resetVal;
}

void LocalResetRendererGroup::Destroy() {
  // The member is emptied before the call, so a second `Destroy`, such as the one on destruction,
  // does nothing.
  if (matGroup) std::exchange(matGroup, nullptr)->ReturnToPool();
}

VP_DESCRIBE(CardFadeout, Component) {
  VP_FIELDS(renderer, baseTransparency, distanceToStartFadeTheCard, distanceToFullyFadeTheCard);
}

void CardFadeout::WhenEnabled() {
  if (!renderer) renderer = FindComponent<MeshRenderer>();
  if (!renderer) {
    Log::Error("Cannot get Renderer on {}", GetName());
    return;
  }
  // Enabling the card again keeps its instance and carries on from the current fade.
  if (instancedMat) return;
  instancedMat = VPMaterialManagerExtensions::AssignMaterialInstance(renderer);
  baseTransparency = currentfade = kCardAlpha;
}

float CardFadeout::GetFadeTarget() const {
  if (ScrunchManager::instance && ScrunchManager::instance->IsScrunching) return 0.0f;
  const Vec3 positionOfView = VPCameraAccess::Get().GetPosition();
  const float distance = Distance(GetTransform()->GetPosition(), positionOfView);
  if (distance < distanceToFullyFadeTheCard) return 0.0f;
  if (distance > distanceToStartFadeTheCard) return baseTransparency;
  // With limits of 10 and 50, a distance of 30 gives a share of 0.5, and a base of 0.75 then gives
  // a target of 0.375.
  return baseTransparency *
         Math::InverseLerp(distanceToFullyFadeTheCard, distanceToStartFadeTheCard, distance);
}

void CardFadeout::EveryFrame() {
  if (!instancedMat) return;
  currentFadeTarget = GetFadeTarget();
  // Each frame closes part of the remaining gap: at 0.02 seconds a frame that is a tenth, so a
  // fade from 0.75 towards 0 goes to 0.675 and then to 0.6075.
  currentfade = Math::Lerp(currentfade, currentFadeTarget, kCardFadeRate * Time::Delta());
  VPMaterialManagerExtensions::SetSharedFloat(instancedMat, kAlphaMod, currentfade);
}

VP_DESCRIBE(SpriteRenderLerp, Component) { VP_FIELDS(height, startColor, EndColor); }

void SpriteRenderLerp::WhenStarted() { spriteRenderer = FindComponent<SpriteRenderer>(); }

void SpriteRenderLerp::EveryFrame() {
  // Over the top height and not the travel, unclamped: the sculptures' colours are tuned to that.
  const float share = (height->heightMovement - height->initialPos) / height->lastPos;
  // With a start of 2 and a top of 10, the share at the top is 0.8, so `EndColor` is not quite
  // reached there.
  spriteRenderer->SetColor(LerpUnclamped(startColor, EndColor, share));
}

VP_DESCRIBE(MaterialHack, Component) { VP_FIELDS(mat, _renderer); }

void MaterialHack::WhenEnabled() { _renderer->SetMaterial(mat); }

}  // namespace vp
