/*
 * Drives three unrelated light motions. The first follows the sun's direction each frame and dims
 * by its angle to the mech, the second turns toward a moving target, and the third mirrors another
 * transform's pose.
 */
#include "game/render/lights/moving_lights.h"

#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_root_settings.h"

namespace vp {

VP_DESCRIBE(RoroSpotlight, Component) {
  VP_FIELDS(rotationPivot, dlight, roroSpot, highDef, offset, wrapFactor, forwardHint,
            disableCutoff, fadeCutoff);
}

void RoroSpotlight::WhenWoken() {
  if (!roroSpot) roroSpot = FindComponent<Light>();
  // Captured before EveryFrame overwrites both; they remain the reference for the lean and the
  // fade.
  defaultRotation = GetTransform()->GetRotation();
  defaultIntensity = roroSpot->intensity;
}

Quat RoroSpotlight::GetSunRotation() {
  if (!dlight) dlight = VPSceneRootSettings::MainDirectionalLight;
  if (!dlight) return defaultRotation;
  const Vec3 sun = dlight->GetTransform()->GetForward();
  // With a hint of 0.25, a downward part of -0.8 becomes -0.6, so the light comes in flatter.
  return Quat::LookRotation(sun.WithY(sun.y * (1.0f - forwardHint)),
                            dlight->GetTransform()->GetUp());
}

void RoroSpotlight::EveryFrame() {
  Transform& self = *GetTransform();
  self.SetRotation(Slerp(GetSunRotation(), defaultRotation, wrapFactor));
  // Reads the rotation set just above, so the offset swings around the pivot with the light.
  self.SetLocalPosition(rotationPivot->GetPosition() + self.GetLocalRotation() * offset);

  const float facing = Dot(self.GetForward(), VPGlobals::GetMech()->motionRoot->GetForward());
  const bool isLit = facing < disableCutoff;
  // At the defaults a facing of 0.45 gives half the intensity, and 0.4 or less gives all of it.
  roroSpot->intensity =
      isLit ? Math::Clamp01((disableCutoff - facing) / fadeCutoff) * defaultIntensity : 0.0f;
  if (roroSpot->IsEnabled() != isLit) roroSpot->SetEnabled(isLit);
}

VP_DESCRIBE(SpotLightLookAt, Component) { VP_FIELDS(lookAt, speed); }

void SpotLightLookAt::EveryFrame() {
  if (!lookAt || lookAt->GetPosition() == lastPosition) return;
  lastPosition = lookAt->GetPosition();
  Transform& self = *GetTransform();
  const Quat goal = Quat::LookRotation(lastPosition - self.GetPosition());
  self.SetRotation(Slerp(self.GetRotation(), goal, speed * Time::Delta()));
}

VP_DESCRIBE(LightInteriorMovement, Component) { VP_FIELDS(lightMatch); }

void LightInteriorMovement::AfterFrame() {
  GetTransform()->SetLocalPose(lightMatch->GetPosition(), lightMatch->GetRotation());
}

}  // namespace vp
