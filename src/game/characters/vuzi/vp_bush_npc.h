#pragma once

#include "game/core/math/vp_transform.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class Animator;
class BushMergeSequence;
class BushPuppetController;
class HeadsetMergeTarget;
class NavAgent;
class ParticleSystem;
class VPAudioEvent;

/// Vuzi, whom the player follows through the labs: he walks his waypoints ahead of the headset at a
/// pace set by its distance, waits where a waypoint asks, fires his puppet's barrage, and turns to
/// face the headset that merges with him.
class VPBushNPC final : public VPNpc {
 public:
  void TakeOutPuppetAnimation();
  void StartJumpAnimationLoop();
  void StartThrowAnimation();
  void StartRemoteClickAnimation();
  void StartWalkAnimationLoop();
  void SetIdleAnimation();
  void EnableFire();
  void DisableFire();
  /// The argument is not used.
  void EnableRemote(bool enable);
  /// A quarter of the pace, for good; it compounds.
  void SlowDown();

  const VPSpatialTarget& GetLookTarget() const { return currentLookTarget; }
  void SetLookTarget(VPSpatialTarget target);
  void GoToLastLookTarget();
  /// The headset while the player sits in it, else the mech's eye.
  void LookAtPlayer();

  void SetLastWaypointPathIndex(int index) { lastHoldWaypointIndex = index; }
  void TeleportToTarget(Ref<Transform> target);
  void TeleportToLastWaypointTarget();
  RoutineHandle ResumeLastPath();
  RoutineHandle RunToTarget(VPSpatialTarget target);
  void DoReset(bool resetToWaypoint);
  void FireMechBarrage();
  void OnStartMerge() override { BushMerge(); }
  RoutineHandle BushMerge();

  bool IsMoving() const { return isOnWaypointPath; }
  bool IsMerging() const { return isMerging; }
  Ref<BushPuppetController> GetPuppetController() const { return puppetController; }
  Ref<NavAgent> GetMovementAgent() const { return movementAgent; }
  /// Keeps him at a waiting waypoint even with the player inside.
  bool holdOverride = false;
  float maxSpeed = 7.0f;  ///< metres a second with the headset near
  float minSpeed = 4.0f;  ///< and far

 protected:
  void WhenWoken() override;
  Routine MoveAlongWaypointPathCoroutine(Ref<NPCWaypointPath> path, int startIndex) override;

 private:
  VP_DESCRIBED(VPBushNPC);

  static constexpr float k_slowDown = 0.25f;
  static constexpr float k_mergeTurn = 0.75f;  // seconds
  static constexpr int k_barrageShots = 12;
  static constexpr float k_barrageAim = 0.35f;     // seconds a shot
  static constexpr float k_barrageSpread = 0.45f;  // metres

  void EveryFrame() override;
  Routine C_RunToTarget(VPSpatialTarget target);
  Routine C_TurnToHeadset();

  Ref<Animator> animator;
  Ref<ParticleSystem> firePFX;
  Ref<VPAudioEvent> fireSFX;
  Ref<HeadsetMergeTarget> mergeTarget;
  Ref<BushMergeSequence> bushMergeSequence;
  Ref<SceneObject> remote;
  Ref<BushPuppetController> puppetController;
  bool useAnimationBools = false;
  Ref<Transform> headTransform;
  Ref<NavAgent> movementAgent;
  float distanceToMaxSpeed = 5.0f;   // metres
  float distanceToMinSpeed = 25.0f;  // metres
  VPSpatialTarget lastLookTarget;
  VPSpatialTarget currentLookTarget;
  VPTransform startPos;
  bool didReset = false;
  bool isMerging = false;
  RoutineHandle runRoutine;
  RoutineHandle mergeRoutine;
};

/// Takes the animation events of Vuzi's body.
class VPBushAnimatorEventer final : public Component {
 public:
  void EnablePuppet();
  void ClickRemote();

 private:
  VP_DESCRIBED(VPBushAnimatorEventer);

  Ref<SceneObject> duplicatePuppet;
  Ref<SceneObject> originalHand;
  Ref<VPAudioEvent> remoteClickSound;
};

}  // namespace vp
