#pragma once

#include "engine/scene/component.h"

namespace vp {

class Animator;
class VPAudioEvent;

/// Fires test projectiles at a steady interval, and destroys them after a while unless they are
/// held.
class DebugProjectileCannon final : public Component {
 public:
  void Shoot();

 private:
  VP_DESCRIBED(DebugProjectileCannon);

  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_DestroyAfterTimer(Ref<SceneObject> projectile);

  Ref<SceneObject> projectileFab;
  Ref<Transform> shootOrigin;
  float shootVelMin = 40.0f;
  float shootVelMax = 50.0f;
  /// Seconds between shots.
  float shootInterval = 1.0f;
  /// The share of an interval by which the first shot comes later.
  float shootOffsetPercent = 0.0f;
  bool shouldDestroyProjectilesAfterTimer = true;
  float destroyAfterShootDuration = 4.0f;
  Ref<Animator> animator;
  Ref<VPAudioEvent> fireSound;
  float shootCountdown = 2.0f;
};

}  // namespace vp
