#pragma once

#include <vector>

#include "engine/math/gradient.h"
#include "engine/scene/component.h"

// The moving pieces of the sculpture garden: the rivet and the swinging test arm.

namespace vp {

class Collider;
class HingeJoint;
class LineRenderer;
class MoveWithPhysics;
class RigidBody;
class VPObject;
class YSculptureDropArm;

/// A piece that moves out to a place and back after a while; a rivet stays out, raised, until
/// it is told it has finished.
class MovingRivetSculpture final : public Component {
 public:
  Event<> reachedPlaceEventRivet;
  Event<> rivetIsBack;

  void MoveTheObject();
  void HasFinished();

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(MovingRivetSculpture);

  static constexpr float kReachedDistance = 0.1f;  // metres
  static constexpr float kRaise = 0.5f;            // metres a rivet rises at its goal

  void EveryFrame() override;
  Routine C_Move(Ref<Transform> goal, float time);
  Routine C_ReturnAfter(float seconds);

  Ref<Transform> startTransform;
  Ref<Transform> placeToMove;
  float secondsWaitToRetract = 5.0f;
  float movingTime = 2.0f;
  std::vector<Ref<Collider>> ignoreColls;
  bool _isRivet = false;
  RoutineHandle moveRoutine;
  Ref<VPObject> thisVPObject;
  bool reachedGoal = false;
};

/// A sculpture's swinging arm that grows redder with each throw request and is flung at the
/// mech at the last; the player may hold it, and it drops for good with its Y arm.
class TestingArmPhysics final : public Component {
 public:
  void Throw(float fireForce, Ref<Transform> punchTarget);
  void HeldByPlayer(bool isHeld);
  void DroppedArm(int index);

 protected:
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(TestingArmPhysics);

  static constexpr float kLetGoDelay = 0.3f;  // seconds

  Routine C_ResetArm(float seconds, bool drop);
  void ShowColor(int step);

  Ref<Transform> headEye;
  Ref<RigidBody> armPivotRB;
  Ref<Transform> ogPivotTransform;
  Ref<HingeJoint> rotationStopHindge;
  Ref<MoveWithPhysics> armMWP;
  Ref<YSculptureDropArm> dropArm;
  Ref<LineRenderer> armLine;
  std::vector<Gradient> lineColor;  // at rest, then one a warning step
  int readyToThrowCount = 3;
  bool wasDropped = false;
  float delaySec = 1.0f;
  float dropMeSecs = 5.0f;
  RoutineHandle armBack;
  bool _thrown = false;
  Ref<RigidBody> rb;
  bool isReset = false;
  Ref<VPObject> disVpObect;
  bool _isHeldByPlayer = false;
  int countThrowPlayer = 0;
};

/// Marks a lasso arm's effect for the scene; it does nothing itself.
class LasoEffectArms final : public Component {
 private:
  VP_DESCRIBED(LasoEffectArms);
};

}  // namespace vp
