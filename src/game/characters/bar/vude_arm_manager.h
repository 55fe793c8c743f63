#pragma once

#include "engine/scene/component.h"
#include "game/npc/vp_spatial_target.h"

namespace vp {

class IkSolver;

/// Vude's arm, hanging upside down from the bar's ceiling: a turning base, a second pivot down the
/// arm, and the goal that the arm's chain reaches for with the claw. Each movement is a routine for
/// Vude to wait on; after a look-at routine the claw keeps following its target every frame.
/// Speeds of the moves are in metres per second.
class VudeArmManager final : public Component {
 public:
  Ref<IkSolver> FabrikIK;
  Ref<Transform> ikTarget;     ///< What the routines move; the chain reaches for it.
  float grabArcHeight = 2.0f;  ///< Not read: the grab arc is 0.5 m.
  Ref<Transform> rotationBaseRoot;
  Ref<Transform> secondaryRotationPivot;
  Ref<Transform> clawTransform;
  Ref<Transform> neutralIKPos;
  Ref<Transform> tuckedAwayIKTrans;
  VPSpatialTarget lookAtTransform;
  bool lookingAt = false;
  /// Once set, the head offset follows the head's forward from 30 degrees off instead of 40.
  bool adjustingOutsideFOV = false;
  /// The target is a head: the claw keeps in front of it.
  bool lookingAtTargetHead = false;

  const VPSpatialTarget& GetLookAtTransform() const { return lookAtTransform; }
  void SetLookAtTransform(VPSpatialTarget target) { lookAtTransform = std::move(target); }
  void StopLookAt() { lookingAt = false; }

  Routine RotateTowardsMove(Vec3 destinationTarget, float speed, bool useGrabArc);
  Routine RotateTowardsLookAt(VPSpatialTarget destinationTarget, float speed,
                              bool pLookingAtTargetHead);
  Routine RotateOppositeOf(VPSpatialTarget destinationTarget, float speed, bool followAfter);
  /// Degrees per second.
  Routine RotateToIdle(float speed);
  Routine DoHypeRoutine(float duration, float speed);
  /// Runs on at the tucked goal until it is stopped.
  Routine TuckAwayRoutine(float duration);

 private:
  VP_DESCRIBED(VudeArmManager);

  void WhenStarted() override;
  void EveryFrame() override;
  void AfterFrame() override;
  Vec3 NeutralGoalAtHeight(float y0, float t) const;
};

}  // namespace vp
