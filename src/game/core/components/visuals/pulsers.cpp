/*
 * These independent components rewrite a material, a light, a scale or an active flag every frame,
 * apart from one that rescales only when called. Those that write to a material first make their
 * own instance of it on waking or starting, and the per-frame code depends on that. The wavering
 * effects read Perlin noise along a line, using the clock as the position.
 */
#include "game/core/components/visuals/pulsers.h"

#include "engine/math/noise.h"
#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

using namespace VPMaterialManagerExtensions;

VP_DESCRIBE(GlowPulser, Component) { VP_FIELDS(glowRenderers, pulseSpeed); }

void GlowPulser::WhenWoken() {
  if (glowRenderers.empty()) return;
  // One instance is made from the first renderer and given to them all, so a single write each
  // frame reaches the whole group.
  sharedGlowMat = AssignMaterialInstance(glowRenderers.front());
  for (Ref<Renderer> renderer : glowRenderers) SetBaseMaterial(renderer, sharedGlowMat);
}

void GlowPulser::EveryFrame() {
  SetSharedFloat(sharedGlowMat, VPGlobalConstants::alphaModPropId,
                 Noise::Perlin(Time::Now() * pulseSpeed, 0.0f));
}

VP_DESCRIBE(ScrollTexture, Component) { VP_FIELDS(scrollSpeed); }

void ScrollTexture::WhenStarted() { mat = AssignMaterialInstance(FindComponent<Renderer>()); }

void ScrollTexture::EveryFrame() {
  static const PropertyId propID("_MainTex");
  // The offset builds up in the material instead of being worked out from the clock, so a new
  // scroll speed changes the pace without a jump.
  SetSharedTextureOffset(mat, propID, mat->GetTextureOffset(propID) + scrollSpeed * Time::Delta());
}

VP_DESCRIBE(FireFlicker, Component) { VP_FIELDS(baseIntensity, baseRange); }

void FireFlicker::WhenStarted() { point = FindComponent<Light>(); }

void FireFlicker::EveryFrame() {
  // Intensity and range use different rates, so they don't waver in step. Noise of 0.5 gives 0.75
  // of the base intensity and 0.9 of the base range.
  const auto flicker = [](float steady, float wavering, float rate) {
    return steady + wavering * Noise::Perlin(Time::Now() * rate, 0.0f);
  };
  point->intensity = baseIntensity * flicker(0.6f, 0.3f, 8.0f);
  point->range = baseRange * flicker(0.8f, 0.2f, 5.0f);
}

VP_DESCRIBE(StencilVertDelete, Component) {}

void StencilVertDelete::WhenStarted() {
  matInst = AssignMaterialInstance(FindComponent<Renderer>());
  radialCenter1 = VPGlobals::GetPlayer()->leftMindHand->GetTransform();
  radialCenter2 = VPGlobals::GetPlayer()->rightMindHand->GetTransform();
}

void StencilVertDelete::EveryFrame() {
  // Packs the position with the inverse square of the hand's size, so a squared distance times w
  // can be compared with 1 without a root. A size of 0.5 gives 4. Only the x scale is read, and it
  // must not be zero.
  const auto reachOf = [](const Transform& hand) {
    const float size = hand.GetLossyScale().x;
    return Vec4(hand.GetPosition(), 1.0f / (size * size));
  };
  SetSharedVector(matInst, VPGlobalConstants::vertDelCenterPropId, reachOf(*radialCenter1));
  SetSharedVector(matInst, VPGlobalConstants::vertDelCenter2PropId, reachOf(*radialCenter2));
}

VP_DESCRIBE(DistanceScalar, Component) {
  VP_FIELDS(referencePoint, minScale, maxScale, minDistance, maxDistance, scalar);
}

float DistanceScalar::MapValue(float oldVal, float oldMin, float oldMax, float newMin,
                               float newMax) {
  if (oldMax == oldMin) return newMin;
  return (oldVal - oldMin) * (newMax - newMin) / (oldMax - oldMin) + newMin;
}

void DistanceScalar::EveryFrame() {
  if (!referencePoint) referencePoint = VPGlobals::GetCameraAccess().GetMainCameraTransform();
  currDistance = Math::Clamp(Distance(GetTransform()->GetPosition(), referencePoint->GetPosition()),
                             minDistance, maxDistance);
  // With distances from 2 to 10, a distance of 4 gives (4 - 2) * (0 - 1) / (10 - 2) + 1 = 0.75.
  // Equal limits give 1, the near end.
  const float nearness = MapValue(currDistance, minDistance, maxDistance, 1.0f, 0.0f);
  // Left unclamped so that a curve going outside 0..1 can overshoot either scale.
  currScale = Math::LerpUnclamped(minScale, maxScale, scalar.Evaluate(nearness));
  GetTransform()->SetLocalScale(Vec3::Splat(currScale));
}

VP_DESCRIBE(ScalerShrinker, Component) {
  VP_FIELDS(smallScale, largeScale);
  VP_OPERATIONS(Scale, Unscale);
}

void ScalerShrinker::Scale() { GetTransform()->SetLocalScale(largeScale); }

void ScalerShrinker::Unscale() { GetTransform()->SetLocalScale(smallScale); }

VP_DESCRIBE(TimeToggler, Component) { VP_FIELDS(period, firstObject, secondObject); }

void TimeToggler::EveryFrame() {
  // The shared clock keeps togglers of equal period in step. With a period of 0.5 the second
  // object shows up to 0.25, then the first.
  const bool showsFirst = Math::Repeat(Time::Now(), period) > period / 2.0f;
  if (firstObject) ZoExtensions::SetActiveGentle(*firstObject, showsFirst);
  if (secondObject) ZoExtensions::SetActiveGentle(*secondObject, !showsFirst);
}

}  // namespace vp
