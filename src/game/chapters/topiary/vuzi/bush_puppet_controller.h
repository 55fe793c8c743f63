#pragma once

#include "engine/math/curve.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class BushPuppetController;
class PuppetTool;
class TransformChildingEmulator;

/// The big blob that Vuzi shoots at the mech's face: it flies to the windshield, grows to its full
/// size and sticks there, following the mech's eye until the scene removes it.
class ViewBlockingBushProjectile final : public Component {
 public:
  Ref<TransformChildingEmulator> childingEmulator;
  float projectileSpeed = 10.0f;
  float startScaleProportion = 0.15f;
  Curve scaleInTweenCurve = Curve::EaseInOut(0.0f, 0.0f, 0.3f, 1.0f);
  /// Where it settles, in the eye's frame.
  Vec3 eyeLocalTransformOffset{0.0f, 0.15f, 0.5f};
  bool isDebugMode = false;
  float debugTargetScale = 1.2f;

  /// The blob's present size counts as its full size.
  void Initialize(Ref<BushPuppetController> owningPuppetController);
  RoutineHandle FlyToMechFace();
  void CleanUp();

  bool IsStuck() const { return stuck; }

 private:
  VP_DESCRIBED(ViewBlockingBushProjectile);

  Routine C_FlyToMechFace();

  Vec3 fullScale = Vec3::One();
  Ref<BushPuppetController> puppetController;
  bool stuck = false;
};

/// Turns Vuzi's puppet into an aimed weapon: it turns the puppet along a ballistic arc toward a
/// target while the mouth charges, fires, and strings such shots into barrages in which every shot
/// but the last misses. It also fires the one view-blocking blob.
class BushPuppetController final : public Component {
 public:
  static constexpr float kGravity = 9.8f;

  Ref<PuppetTool> puppet;
  Ref<SceneObject> viewBlockerTemplate;
  float minAimSpeedDegrees = 120.0f;
  Ref<Transform> debugTarget;
  float debugChargeDuration = 0.3f;
  float debugAimDuration = 1.0f;

  /// Stops a running barrage and starts this one.
  RoutineHandle FireBarrage(VPSpatialTarget target, int numShots, float shotAimTime,
                            float shotIntervalDuration, bool allMustMiss, float targetOffsetRadius);
  /// One aimed shot; it cancels the aim that runs.
  RoutineHandle AimAndShoot(VPSpatialTarget target, float chargeDuration, float aimDuration);
  void CancelAim();
  RoutineHandle AimAndShootViewBlocker(float chargeDuration, float aimDuration);

  void DebugFireAtTarget();
  void DebugFireAtMech();
  void DebugFireViewBlocker();

  Ref<ViewBlockingBushProjectile> GetViewBlocker() const { return viewBlockerProjectile; }
  bool IsAiming() const { return activeAimRoutine.IsActive(); }
  /// The shots fired since the controller woke.
  int GetShotsFired() const { return shotsFired; }
  /// Where the last shot of a barrage was aimed.
  Vec3 GetLastShotTarget() const { return lastShotTarget; }

 private:
  VP_DESCRIBED(BushPuppetController);

  void WhenWoken() override;
  void EveryFrame() override;

  Routine C_Aim(VPSpatialTarget target, float chargeDuration, float aimDuration);
  Routine C_AimAndShoot(VPSpatialTarget target, float chargeDuration, float aimDuration);
  Routine C_Barrage(VPSpatialTarget target, int numShots, float shotAimTime,
                    float shotIntervalDuration, bool allMustMiss, float targetOffsetRadius);
  Routine C_AimAndShootViewBlocker(float chargeDuration, float aimDuration);

  RoutineHandle fireBarrageRoutine;
  RoutineHandle activeAimRoutine;
  Ref<ViewBlockingBushProjectile> viewBlockerProjectile;
  int shotsFired = 0;
  Vec3 lastShotTarget;
};

}  // namespace vp
