/*
 * Hands out inactive lights from its list and, each frame, advances the active ones and takes back
 * those whose time is up. Whether a light's scene object is active is the only record of its being
 * in use, so playing a light claims it and `ReturnToPool` frees it.
 */
#include "game/enemies/effects/vp_enemy_light_pool.h"

#include "engine/scene/prelude.h"
#include "game/enemies/effects/vp_enemy_light.h"

namespace vp {

VP_DESCRIBE(VPEnemyLightPool, Component) { VP_FIELDS(lightPool); }

Ref<VPEnemyLight> VPEnemyLightPool::GetNextAvailableLight() const {
  for (const Ref<VPEnemyLight>& light : lightPool) {
    if (light && !light->GetSceneObject()->IsActiveSelf()) return light;
  }
  return nullptr;
}

// Taking a light does not reserve it: until `PlayLight` activates it, the next call finds the same
// one.
Ref<VPEnemyLight> VPEnemyLightPool::TakeLight() const {
  const Ref<VPEnemyLight> light = GetNextAvailableLight();
  if (!light) {
    Log::Info(
        "<color=#F26D21>Warning: you tried to play a light when the enemy light pool was full");
  }
  return light;
}

// The returned light goes back to the pool when its duration ends, and may later be playing for
// another caller.
Ref<VPEnemyLight> VPEnemyLightPool::PlayLight(Ref<Transform> followTarget, float intensity,
                                              float startRange, float endRange, float duration) {
  const Ref<VPEnemyLight> light = TakeLight();
  if (light) light->PlayLight(followTarget, intensity, startRange, endRange, duration);
  return light;
}

Ref<VPEnemyLight> VPEnemyLightPool::PlayLight(Vec3 position, float intensity, float startRange,
                                              float endRange, float duration) {
  const Ref<VPEnemyLight> light = TakeLight();
  if (light) light->PlayLight(position, intensity, startRange, endRange, duration);
  return light;
}

void VPEnemyLightPool::EveryFrame() {
  for (const Ref<VPEnemyLight>& light : lightPool) {
    if (!light || !light->GetSceneObject()->IsActiveSelf()) continue;
    if (!light->DoUpdate()) light->ReturnToPool();
  }
}

}  // namespace vp
