/*
 * Flashes a point light by activating its scene object, setting it up in `Show` and then moving
 * its range in a straight line over time. The `PlayLight` overloads differ in where the values
 * come from and in whether `transformFollow` carries the light along with a target. The light
 * neither advances nor hides itself here: its owner calls `DoUpdate` while it is active and
 * `ReturnToPool` once that gives false.
 */
#include "game/enemies/effects/vp_enemy_light.h"

#include <algorithm>

#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "game/core/components/motion/transform_follow.h"

namespace vp {

VP_DESCRIBE(VPEnemyLight, Component) {
  VP_FIELDS(light, transformFollow, timeActivated, timeActive, startRange, endRange);
}

VPEnemyLight::VPEnemyLightSettings::VPEnemyLightSettings(Vec3 /*position*/, float intensity,
                                                         float startRange, float endRange,
                                                         float duration)
    : intensity(intensity), startRange(startRange), endRange(endRange), duration(duration) {}

// Start and end range are equal, so the default light holds a range of 8 for one second.
const VPEnemyLight::VPEnemyLightSettings VPEnemyLight::DefaultLightSettings(Vec3(), 1.25f, 8.0f,
                                                                            8.0f, 1.0f);

void VPEnemyLight::PlayLight(Ref<Transform> followTarget, float intensity, float newStartRange,
                             float newEndRange, float duration) {
  // Reads the target's position at once, so the target must not be null.
  Show(followTarget->GetPosition(), intensity, newStartRange, newEndRange, duration);
  transformFollow->target = followTarget;
  transformFollow->SetEnabled(true);
}

void VPEnemyLight::PlayLight(Vec3 position, float intensity, float newStartRange, float newEndRange,
                             float duration) {
  Show(position, intensity, newStartRange, newEndRange, duration);
  transformFollow->SetEnabled(false);
}

void VPEnemyLight::PlayLight(Ref<Transform> followTarget, const VPEnemyLightSettings& settings) {
  PlayLight(followTarget, settings.intensity, settings.startRange, settings.endRange,
            settings.duration);
}

void VPEnemyLight::PlayLight(Vec3 position, const VPEnemyLightSettings& settings) {
  PlayLight(position, settings.intensity, settings.startRange, settings.endRange,
            settings.duration);
}

void VPEnemyLight::Show(Vec3 position, float intensity, float newStartRange, float newEndRange,
                        float duration) {
  GetSceneObject()->SetActive(true);
  GetTransform()->SetPosition(position);
  light->intensity = intensity;
  light->range = newStartRange;
  timeActivated = Time::Now();
  timeActive = duration;
  startRange = newStartRange;
  endRange = newEndRange;
}

bool VPEnemyLight::DoUpdate() {
  const float elapsed = Time::Now() - timeActivated;
  // A duration of zero goes straight to the end range instead of dividing by zero. From 8 to 2
  // over 0.5 seconds, an elapsed 0.25 gives t = 0.5 and a range of 5.
  const float t = timeActive > 0.0f ? std::clamp(elapsed / timeActive, 0.0f, 1.0f) : 1.0f;
  light->range = startRange + (endRange - startRange) * t;
  // Compares the unclamped time, so the call that gives false has already set the end range.
  return elapsed < timeActive;
}

void VPEnemyLight::ReturnToPool() {
  transformFollow->target = nullptr;
  transformFollow->SetEnabled(false);
  GetSceneObject()->SetActive(false);
}

}  // namespace vp
