#pragma once

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <array>
#include <optional>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/physics/internal/body.h"
#include "engine/physics/joints.h"

namespace vp::physics {

/// One way in which a joint's body can move against the connected one.
struct Freedom {
  Vec3 linear;    ///< The body's; the connected one's is the opposite.
  Vec3 angularA;  ///< The body's.
  Vec3 angularB;  ///< The connected one's.
  float value;    ///< Metres or radians from rest.
};

/// A joint as the solver knows it: a few rows, which the joint lists anew in each step.
class Link {
 public:
  explicit Link(Joint& owner) : joint(owner) {}

  /// Finds the two bodies. False when the joint holds nothing in this step.
  bool Connect();
  /// Whether a kinematic end is moving, or has been moved since the last step.
  bool HasMoved();
  /// Lists the rows, for bodies that `Connect` has found.
  btTypedConstraint& Build(btRigidBody& ground, float stepLength);
  /// After the solve: the force that broke it, if one did.
  std::optional<float> FindBreakingForce() const;

  // For `Joint::Constrain`. `space` turns the joint's axes into those of its body.
  std::array<Freedom, 3> GetSlides(Quat space) const;
  /// The twist about x, and the swing about y and z.
  std::array<Freedom, 3> GetTurns(Quat space) const;
  /// Along the line between the anchors; none when they coincide.
  std::optional<Freedom> GetStretch() const;
  /// About the world's axes, from a turn of the body about its own.
  std::array<Freedom, 3> GetTurnsFrom(Quat turn) const;

  void Lock(const Freedom& freedom);
  void Limit(const Freedom& freedom, float min, float max);
  /// `error` is how far the value is past the spring's rest.
  void Spring(const Freedom& freedom, float error, float stiffness, float damping,
              float maxForce = Math::kInfinity);
  /// A free-spinning motor only pushes toward `speed`, never against it.
  void Motor(const Freedom& freedom, float speed, float maxForce, bool isFreeSpin = false);

  // From the block pool, as its joint is.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    BlockPool::Free(block, size);
  }

  Joint& joint;
  Quat worldRotationAtRest;
  /// Its object's world pose when the joint was last disabled.
  std::optional<std::pair<Vec3, Quat>> poseWhenDisabled;
  Body* a = nullptr;  // these two hold only within a step
  Body* b = nullptr;  // null for the world

 private:
  struct Row {
    Freedom freedom;
    float speed;
    float minImpulse;
    float maxImpulse;
    float softness = 0.0f;  // the speed that it gives up for each unit of impulse
  };

  class Constraint final : public btTypedConstraint {
   public:
    Constraint(btRigidBody& a, btRigidBody& b, const PooledVector<Row>& listed)
        : btTypedConstraint(D6_CONSTRAINT_TYPE, a, b), rows(listed) {}

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    // Bullet's tuning parameters do not apply.
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0.0f; }

   private:
    const PooledVector<Row>& rows;
  };

  void Add(const Row& row);
  Freedom Along(Vec3 direction) const;

  /// Joints come and go with what they hold, so their rows come from the block pool.
  PooledVector<Row> rows;
  std::optional<Constraint> constraint;
  btJointFeedback load;
  uint32_t kinematicVersions = 0;
  float step = 0.0f;
  Vec3 offset;  // from the connected anchor to the anchor
  Vec3 armA;    // from each centre of mass to the anchor
  Vec3 armB;
  Quat restPose;  // the world rotation that the body would have at rest
};

}  // namespace vp::physics
