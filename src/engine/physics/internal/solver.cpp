/*
 * Gathers the simulated bodies, the touching solid pairs and the links of a step and runs Bullet's
 * impulse solver on them in one group. The lists are members that are cleared and filled again, so
 * they keep their room between steps.
 */
#include "engine/physics/internal/solver.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace vp::physics {
namespace {

/// Slower impacts do not bounce, in m/s.
constexpr float kLeastBounceSpeed = 1.0f;

bool IsSimulated(const Body* body) { return body && body->IsSimulated(); }

}  // namespace

Solver::Solver() { settings.m_restitutionVelocityThreshold = kLeastBounceSpeed; }

void Solver::Solve(std::span<Body* const> simulated, Pairs& pairs, std::span<Link* const> links,
                   float step) {
  bodies.clear();
  touching.clear();
  manifolds.clear();
  joints.clear();
  for (Body* body : simulated) bodies.push_back(&body->rigid);
  for (Link* link : links) {
    if (IsSimulated(link->a) || IsSimulated(link->b)) joints.push_back(&link->Build(ground, step));
  }
  for (const auto& pair : pairs.GetAll()) {
    if (pair->meeting != Meeting::Solid || !pair->isTouching) continue;
    Body* a = pair->a->body;
    Body* b = pair->b->body;
    if (!IsSimulated(a) && !IsSimulated(b)) continue;
    // The contacts were found between the shapes' own collision objects, but the solver has to
    // push rigid bodies, with ground for a shape that has none. The shapes' objects are put back
    // after the solve, because Bullet compares them with the manifold's first body to tell the
    // order at the next contact search.
    pair->manifold->setBodies(a ? &a->rigid : &ground, b ? &b->rigid : &ground);
    touching.push_back(pair.get());
    manifolds.push_back(pair->manifold);
  }
  if (manifolds.empty() && joints.empty()) return;

  settings.m_timeStep = step;
  solveGroup(bodies.data(), int(bodies.size()), manifolds.data(), int(manifolds.size()),
             joints.data(), int(joints.size()), settings, nullptr, &pairs.GetDispatcher());
  for (Pair* pair : touching) pair->manifold->setBodies(&pair->a->object, &pair->b->object);
}

void Solver::convertJoints(btTypedConstraint** constraints, int count,
                           const btContactSolverInfo& info) {
  btSequentialImpulseConstraintSolver::convertJoints(constraints, count, info);
  // Bullet leaves a row's softness out of its effective mass, and so diverges on soft springs.
  for (int i = 0; i < m_tmpSolverNonContactConstraintPool.size(); ++i) {
    btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[i];
    // With an inverse mass term of 1 and a softness of 1 the share is 0.5, so both the term and
    // the right side are halved. The softness is scaled last, by the term already reduced, and
    // becomes 0.5. A row without softness stays as it is.
    const float share = 1.0f / (1.0f + row.m_cfm * row.m_jacDiagABInv);
    row.m_rhs *= share;
    row.m_jacDiagABInv *= share;
    row.m_cfm *= row.m_jacDiagABInv;
  }
}

}  // namespace vp::physics
