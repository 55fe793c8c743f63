#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/routine.h"

namespace vp {

namespace Curvanta {
class BezierSpline;
}

/// A staged shot of the eye's beam: a spark runs along a path through the interior, and then the
/// eye fires.
class LazerCharge final : public Component {
 public:
  Event<> StartCharge;
  Event<> EndCharge;
  Event<> EndOfLaser;  ///< As the beam reaches its target.

  void StartLaserCharge();
  /// The charge over `duration` seconds, its spark running `speed` metres ahead; for a caller to
  /// run and await.
  Routine LazerChargeMovement(float duration, float speed);
  void LaserCompleted() { EndOfLaser.Raise(); }

 private:
  VP_DESCRIBED(LazerCharge);

  void WhenStarted() override;
  void EveryFrame() override;

  /// Answers how far along the path that is.
  float PlaceSpark(float progress, float lead);
  void ReturnSpark();

  float movementChageSpeed = 2.0f;  // metres by which the spark runs ahead of the charge
  float chargeTime = 1.0f;
  Ref<Transform> objectToMove;  // its own by default
  Ref<Curvanta::BezierSpline> path;
  Ref<Transform> insideCenterEye;
  bool includeLaser = false;
  Ref<Transform> laserTarget;
  float laserSeconds = 0.75f;
};

}  // namespace vp
