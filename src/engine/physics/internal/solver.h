#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include "engine/physics/internal/link.h"
#include "engine/physics/internal/pairs.h"

namespace vp::physics {

/// Bullet's impulse solver, fed with the contacts between shapes as if their bodies had made them.
class Solver final : private btSequentialImpulseConstraintSolver {
 public:
  Solver();

  /// Changes the velocities of the simulated bodies so that contacts and links hold.
  void Solve(std::span<Body* const> simulated, Pairs& pairs, std::span<Link* const> links,
             float step);

 private:
  void convertJoints(btTypedConstraint** constraints, int count,
                     const btContactSolverInfo& info) override;

  btRigidBody ground{0.0f, nullptr, nullptr};
  btContactSolverInfo settings;
  std::vector<btCollisionObject*> bodies;
  std::vector<Pair*> touching;
  std::vector<btPersistentManifold*> manifolds;
  std::vector<btTypedConstraint*> joints;
};

}  // namespace vp::physics
