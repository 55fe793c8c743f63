#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/core/math/relative_to.h"

// Small components that move or turn an object by a fixed rule. Speeds are in metres or degrees per
// second.

namespace vp {

class RigidBody;

/// Drifts along its own axes.
class Translate final : public Component {
  VP_DESCRIBED(Translate);
  void EveryFrame() override;

  Vec3 move;
};

/// Drifts along its parent's axes.
class LocalMover final : public Component {
  VP_DESCRIBED(LocalMover);
  void WhenWoken() override;
  void WhenEnabled() override;
  void AfterFrame() override;

  Vec3 moveVector;
  Ref<Transform> tToMove;  // its own when empty
  bool resetOnEnable = false;
  Vec3 startPos;
};

/// Shuttles between where it started and its target.
class MovingPlatformConstant final : public Component {
 public:
  bool _shouldMove = true;

  /// One frame's travel. It turns round in the frame after it arrives.
  void MoveTowardPosition(Vec3 position);

 private:
  VP_DESCRIBED(MovingPlatformConstant);
  void WhenStarted() override;
  void EveryFrame() override;

  Ref<Transform> _targetTransform;
  float _speed = 0.0f;
  bool _movingTowardTarget = false;
  Vec3 _originalPosition;
};

/// Spins about its parent's up axis.
class SimpleRotation final : public Component {
  VP_DESCRIBED(SimpleRotation);
  void EveryFrame() override;

  float angularVelocity = 10.0f;
};

/// Spins a body about an axis of the world.
class PhysicsRotate final : public Component {
  VP_DESCRIBED(PhysicsRotate);
  void WhenStarted() override;
  void EveryPhysicsStep() override;

  RelativeTo relativeTo = RelativeTo::World;  // kept for content; nothing reads it
  Vec3 axis;
  float angle = 0.0f;  // the speed
  Ref<RigidBody> myRB;
  /// Sets the body's rotation outright, starting from none. Otherwise it applies a torque.
  bool useVelocity = true;
  float rotationForceStrength = 30.0f;
  float rotatingangle = 0.0f;
};

/// Hops or floats a toy on the spot, or round a circle, unless it is held.
class BaseBounceMovement final : public Component {
 public:
  void WasGrabbed(bool grabbed) { isGrabbed = grabbed; }
  /// Both write local coordinates. Frequencies are in radians per second.
  void BounceLoop(Transform& trans, float amplitude, float frequency, bool isHeld,
                  bool isSine) const;
  static void MoveFloor(Transform& trans, float radius, float frequency, bool isHeld);

 private:
  VP_DESCRIBED(BaseBounceMovement);
  void AfterFrame() override;

  Ref<Transform> bounceObject;
  float frequencyBounce = 1.0f;
  float amp = 1.0f;
  bool floatyMovement = false;
  bool canMoveFloor = false;
  float frequencyFloor = 1.0f;
  float ampFloor = 1.0f;
  bool isGrabbed = false;
};

/// Stands between two local positions, where it is told to.
class ConstrainedObjectSlider final : public Component {
 public:
  void SetSliderPosition(float t);

 private:
  VP_DESCRIBED(ConstrainedObjectSlider);

  Vec3 _end0;
  Vec3 _end1;
  float _startingValue = 0.0f;  // kept for content; nothing reads it
};

}  // namespace vp
