#pragma once

#include "engine/physics/rigid_body.h"

namespace vp {

class Animator;

/// A weight that rolls under gravity on a disc around this object, without friction.
class ConstrainedCircleSimulation final : public Component {
 public:
  /// The nearest point of the disc at which the weight fits.
  Vec3 ConstrainPosition(Vec3 position) const;

 private:
  VP_DESCRIBED(ConstrainedCircleSimulation);
  void WhenWoken() override;
  void EveryFrame() override;

  Ref<Transform> _target;
  float _targetRadius = 0.1f;
  float _constraintRadius = 1.0f;
  float _gravityScale = 1.0f;
  Vec3 _prevPos;
  Vec3 _currPos;
};

/// Pushes a body along one of the body's own axes.
class ForceAdder final : public Component {
 public:
  enum class Direction { Forward = 0, Right = 1, Up = 2 };

  void AddForce();

 private:
  VP_DESCRIBED(ForceAdder);

  Direction direction = Direction::Forward;
  float forceAmount = 1.0f;
  ForceKind forceMode = ForceKind::Impulse;
  Ref<RigidBody> rb;
};
VP_ENUM(ForceAdder::Direction, Forward, Right, Up);

/// Moves the centre of mass of the body on its object.
class CenterOfMassGizmo final : public Component {
  VP_DESCRIBED(CenterOfMassGizmo);
  void WhenStarted() override;

  Vec3 centerOfMass;  // local
};

/// A volume that is only asked, and touches nothing. A plane's inside is ahead of it.
class CSGShape final : public Component {
 public:
  enum class Types { Sphere = 0, Box = 1, Plane = 2 };

  Types Shape = Types::Sphere;
  float SphereRadius = 0.0f;
  Vec3 BoxExtents;  ///< From the centre.

  bool IsPointInside(Vec3 worldPos) const;

 private:
  VP_DESCRIBED(CSGShape);
};
VP_ENUM(CSGShape::Types, Sphere, Box, Plane);

/// Flies to its two positions, once and in that order.
class HotAirBalloon final : public Component {
 public:
  enum class BalloonState { Idle = 0, FirstPosition = 1, SecondPosition = 2 };

  void FirstPosition() { Advance(BalloonState::Idle, BalloonState::FirstPosition); }
  void SecondPosition() { Advance(BalloonState::FirstPosition, BalloonState::SecondPosition); }

 private:
  VP_DESCRIBED(HotAirBalloon);
  void Advance(BalloonState from, BalloonState to);

  Ref<Animator> _anim;
  BalloonState currentState = BalloonState::Idle;
};
VP_ENUM(HotAirBalloon::BalloonState, Idle, FirstPosition, SecondPosition);

}  // namespace vp
