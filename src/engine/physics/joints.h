#pragma once

#include <memory>

#include "engine/base/block_pool.h"
#include "engine/physics/rigid_body.h"

namespace vp {

namespace physics {
class Link;
}

/// Ties the body on its own object, which it adds if there is none, to another body or to the
/// world. The poses that the two have when it is first enabled or is connected are its rest, which
/// it also takes anew if its object was moved while it was disabled.
class Joint : public Component {
 public:
  ~Joint() override;

  /// Empty for the world. A joint whose body was destroyed or is inactive holds nothing.
  Ref<RigidBody> GetConnectedBody() const { return connectedBody; }
  void SetConnectedBody(Ref<RigidBody> body);
  /// In its own object's local space.
  void SetAnchor(Vec3 point);
  /// In the connected body's local space, or in the world's.
  Vec3 GetConnectedAnchor() const { return connectedAnchor; }
  /// Also turns `autoConnectedAnchor` off.
  void SetConnectedAnchor(Vec3 point);
  /// While on, the connected anchor is wherever the anchor is at rest.
  void SetAutoConnectedAnchor(bool automatic);
  /// In its own object's local space.
  Vec3 GetAxis() const { return axis; }
  void SetAxis(Vec3 direction);

  /// A greater load breaks it: its object gets `WhenJointBroke` and the joint is destroyed.
  void SetBreakForce(float newtons);

  /// Whether the two bodies still collide with each other.
  bool collideConnected = false;

  // Joints come and go with what they hold, a latch or a grip, so they come from the block pool.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    BlockPool::Free(block, size);
  }

 protected:
  Joint();

  /// Says what it holds in this step.
  virtual void Constrain(physics::Link& link) const = 0;
  /// How far its body has turned from rest against the connected one, about its own axes.
  Quat GetTurn() const;
  void WakeBodies();

 private:
  VP_DESCRIBED(Joint);
  friend class physics::Link;

  void WhenEnabled() final;
  void WhenDisabled() final;
  void TakeRestPose();
  Quat GetConnectedRotation() const;

  Ref<RigidBody> connectedBody;
  Vec3 anchor;
  Vec3 connectedAnchor;
  bool autoConnectedAnchor = true;
  Vec3 axis = Vec3::Right();
  float breakForce = Math::kInfinity;
  float breakTorque = Math::kInfinity;

  Quat restRotation;  // of its body, in the connected one's space
  std::unique_ptr<physics::Link> link;
};

/// Allows no motion at all.
class FixedJoint final : public Joint {
 private:
  VP_DESCRIBED(FixedJoint);
  void Constrain(physics::Link& link) const override;
};

/// Pulls or pushes the two anchors to within a range of distances.
class SpringJoint final : public Joint {
 public:
  float spring = 10.0f;  ///< N/m
  float damper = 0.2f;   ///< N s/m
  float minDistance = 0.0f;
  float maxDistance = 0.0f;

 private:
  VP_DESCRIBED(SpringJoint);
  void Constrain(physics::Link& link) const override;
};

/// Allows turning about the axis only. Angles are degrees from rest.
class HingeJoint final : public Joint {
 public:
  struct Spring {
    float spring = 0.0f;  ///< N m per radian
    float damper = 0.0f;
    float targetAngle = 0.0f;
    VP_DESCRIBED(Spring);
  };
  struct Limits {
    float min = 0.0f;
    float max = 0.0f;
    VP_DESCRIBED(Limits);
  };
  struct Motor {
    float targetSpeed = 0.0f;  ///< Degrees per second.
    float force = 0.0f;        ///< The most torque that it uses.
    /// Only drives toward the target speed, and never brakes a joint that turns faster that way.
    bool freeSpin = false;
    VP_DESCRIBED(Motor);
  };

  /// -180..180
  float GetAngle() const;

  Spring GetSpring() const { return spring; }
  void SetSpring(Spring value) { Change(spring, value); }
  void SetUseSpring(bool use) { Change(useSpring, use); }
  void SetLimits(Limits value) { Change(limits, value); }
  void SetUseLimits(bool use) { Change(useLimits, use); }
  Motor GetMotor() const { return motor; }
  void SetMotor(Motor value) { Change(motor, value); }
  void SetUseMotor(bool use) { Change(useMotor, use); }

 private:
  VP_DESCRIBED(HingeJoint);
  void Constrain(physics::Link& link) const override;

  template <class T>
  void Change(T& field, T value) {
    field = value;
    WakeBodies();
  }

  bool useSpring = false;
  Spring spring;
  bool useLimits = false;
  Limits limits;
  bool useMotor = false;
  Motor motor;
};

enum class JointMotion { Locked, Limited, Free };
VP_ENUM(JointMotion, Locked, Limited, Free);

/// Locks, limits or frees each motion along and about the axes of its joint space, whose x is the
/// axis and whose y is the secondary axis, and drives the rotation towards a target.
class ConfigurableJoint final : public Joint {
 public:
  /// In joint space, and of the connected side against its own: its body is driven to the inverse.
  Quat GetTargetRotation() const { return targetRotation; }
  void SetTargetRotation(Quat rotation);
  /// In joint space, metres from rest: the body is pulled there along each axis that is not locked,
  /// within the limit.
  Vec3 GetTargetPosition() const { return targetPosition; }
  void SetTargetPosition(Vec3 position);

  Vec3 secondaryAxis = Vec3::Up();
  /// Whether the two axes were given in world space, as the body stood at rest.
  bool configuredInWorldSpace = false;
  JointMotion xMotion = JointMotion::Locked;
  JointMotion yMotion = JointMotion::Locked;
  JointMotion zMotion = JointMotion::Locked;
  JointMotion angularXMotion = JointMotion::Free;
  JointMotion angularYMotion = JointMotion::Free;
  JointMotion angularZMotion = JointMotion::Free;
  float linearLimit = 0.0f;  ///< Metres either way.
  Vec3 angularLimits;        ///< Degrees either way, about each axis.
  float driveSpring = 0.0f;  ///< N m per radian
  float driveDamper = 0.0f;
  float driveMaxTorque = Math::kInfinity;
  float linearDriveSpring = 0.0f;  ///< N/m
  float linearDriveDamper = 0.0f;  ///< N s/m
  float linearDriveMaxForce = Math::kInfinity;

 private:
  VP_DESCRIBED(ConfigurableJoint);
  void Constrain(physics::Link& link) const override;

  Quat targetRotation;
  Vec3 targetPosition;
};

}  // namespace vp
