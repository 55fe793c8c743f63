/*
 * Advances the simulation by one step. `Step` takes in outside writes, gives each body fresh
 * state, wakes and solves whole islands, moves the bodies, writes their poses to the transforms,
 * and last delivers the reports and breaks overloaded joints. Islands are a union-find over
 * `Body::island`, built anew each time from joints and touching solids. The lists `connected`,
 * `simulated` and `broken` carry results from one part to the next, so the order of the calls in
 * `Step` matters.
 */
#include <algorithm>

#include "engine/physics/internal/world.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace vp::physics {
namespace {

/// An island that has rested this long falls asleep.
constexpr float kSecondsToSleep = 0.5f;
/// A fast body is swept this much thinner. It then glides over the seams of what it slides on, and
/// ends just inside what it hits, where the next step finds the contact at full speed.
constexpr float kSweepInset = 0.005f;

const FrameTask kStep(FramePhase::Physics, [] { World::Get().Step(Time::GetPhysicsStep()); });

// Each body visited on the way is pointed at its grandparent, which keeps later walks short.
// Relies on `PrepareBodies` having made each body its own root, or ties from the last step would
// linger.
Body& FindIsland(Body& body) {
  Body* root = &body;
  while (root->island != root) root = root->island = root->island->island;
  return *root;
}

// Only dynamic bodies join. A kinematic floor would otherwise make one island of all that stands
// on it, and nothing there could sleep while one thing moved.
void Join(Body* a, Body* b) {
  if (a && b && a->IsDynamic() && b->IsDynamic()) FindIsland(*a).island = &FindIsland(*b);
}

float GetThinnestExtent(const Shape& shape) {
  const btVector3& extents = shape.form->GetExtents();
  return extents[extents.minAxis()];
}

Convex Inset(const Shape& shape) {
  Convex convex = shape.form->AsConvex(shape.GetPose());
  // Taking at most half the thinnest extent keeps a small shape from vanishing: an extent of 0.004
  // loses 0.002, one of 0.5 loses the full 0.005.
  const float inset = std::min(kSweepInset, GetThinnestExtent(shape) / 2);
  if (convex.radius > 0.0f) {
    convex.radius -= inset;
  } else {
    const btVector3& extents = shape.form->GetExtents();
    const btVector3 scale = (extents - btVector3(inset, inset, inset)) / extents;
    // Scales the columns of the basis, so the shape shrinks along its own axes however it is
    // turned.
    convex.pose.setBasis(convex.pose.getBasis().scaled(scale));
  }
  return convex;
}

}  // namespace

void World::Step(float step) {
  Sync();
  PrepareBodies(step);
  ConnectLinks();
  FindNewPairs();
  // The check gets the old count, and what moves afterwards is stamped with the new one. From a
  // clock of 1, solids are checked at 1, `WriteTransform` stamps 2, and triggers are checked at 2.
  pairs.UpdateSolids(clock++, reports);

  WakeIslands();
  for (Body* body : simulated) body->Accelerate(ToBullet(gravity), step);
  solver.Solve(simulated, pairs, connected, step);
  pairs.ReportSolids(reports);
  for (Link* link : connected) {
    // Only noted here. The joint goes in `BreakJoints`, once poses are written and reports
    // delivered.
    if (const auto force = link->FindBreakingForce()) broken.emplace_back(link->joint, *force);
  }
  SleepIslands(step);
  MoveBodies(step);

  Sync();  // for what hangs below the bodies that moved
  FindNewPairs();
  pairs.UpdateTriggers(clock++, reports);

  reports.Deliver();
  BreakJoints();
}

// Parents must come before children because writing a parent's transform carries its children
// along. The child's own pose, written later, then has the last word.
void World::PrepareBodies(float step) {
  if (!areBodiesSorted) {
    // By insertion, keeping the order among equals: bodies come a few at a time to a list that was
    // in order, and a merge sort would take a buffer from the heap at each.
    for (size_t i = 1; i < bodies.size(); ++i) {
      Body* const body = bodies[i];
      size_t place = i;
      for (; place > 0 && bodies[place - 1]->depth > body->depth; --place) {
        bodies[place] = bodies[place - 1];
      }
      bodies[place] = body;
    }
    areBodiesSorted = true;
  }
  int index = 0;
  for (Body* body : bodies) {
    body->rigid.setWorldArrayIndex(index++);
    body->jointed.clear();
    body->island = body;
    body->islandIsAwake = false;
    // The start value for the minimum that `SleepIslands` takes.
    body->islandRestTime = Math::kInfinity;
    body->RefreshMass();
    if (!body->IsDynamic()) body->PrepareMove(step);
  }
}

void World::ConnectLinks() {
  connected.clear();
  for (Link* link : links) {
    if (!link->Connect()) continue;
    connected.push_back(link);
    if (link->b && !link->joint.collideConnected) {
      link->a->jointed.push_back(link->b);
      link->b->jointed.push_back(link->a);
    }
  }
}

void World::WakeIslands() {
  simulated.clear();
  for (Link* link : connected) {
    // Looked at before the early return below, since a moved joint can wake a body while all else
    // sleeps.
    if (link->HasMoved()) {
      if (link->a->isAsleep) link->a->Wake();
      if (link->b && link->b->isAsleep) link->b->Wake();
    }
    Join(link->a, link->b);
  }
  if (std::ranges::none_of(bodies, &Body::IsSimulated)) return;

  for (const auto& pair : pairs.GetAll()) {
    if (pair->meeting == Meeting::Solid && pair->isTouching) Join(pair->a->body, pair->b->body);
  }
  // All roots are marked before any is read, as the awake body of an island may stand last in the
  // list.
  for (Body* body : bodies) {
    if (body->IsSimulated()) FindIsland(*body).islandIsAwake = true;
  }
  for (Body* body : bodies) {
    if (!body->IsDynamic() || !FindIsland(*body).islandIsAwake) continue;
    if (body->isAsleep) body->Wake();
    simulated.push_back(body);
  }
}

// An island rests only as long as its most restless body: with rest times of 3 s and 0.1 s the
// minimum is 0.1 s, and neither sleeps. So the minimum has to be complete before the second loop.
void World::SleepIslands(float step) {
  for (Body* body : simulated) {
    body->Settle(step);
    Body& island = FindIsland(*body);
    island.islandRestTime = std::min(island.islandRestTime, body->restTime);
  }
  for (Body* body : simulated) {
    if (FindIsland(*body).islandRestTime < kSecondsToSleep) continue;
    body->Sleep();
    body->SetPose(body->position, body->rotation);
  }
}

void World::MoveBodies(float step) {
  for (Body* body : bodies) {
    if (body->IsSimulated()) body->Advance(step, SweepFastBody(*body, step));
  }
  for (Body* body : bodies) {
    if (body->IsDriven()) {
      SweepDrivenBody(*body, step);
      body->Advance(step, 1.0f);
    } else if (!body->IsSimulated()) {
      continue;
    }
    WriteTransform(*body);
  }
}

std::optional<Sweep> World::MakeFastSweep(const Body& body, float step) const {
  if (body.owner.GetDetection() != CollisionDetection::Continuous) return {};
  const btVector3 travel = body.rigid.getLinearVelocity() * step;
  const float length = travel.length();
  // At 100 m/s and a step of 0.02 s the travel is 2 m, so a convex shape with a thinnest extent of
  // 0.5 m is fast; at 10 m/s it is not. A body at rest returns below, before the division by its
  // length.
  const auto isFast = [&](const Shape* shape) {
    return shape->form->IsConvex() && length > GetThinnestExtent(*shape);
  };
  if (std::ranges::none_of(body.shapes, isFast)) return {};
  return Sweep{travel / length, length, StartInside::Skip};
}

std::optional<World::SweptSolid> World::FindFirstSolid(Body& body, Sweep& sweep, float step) {
  std::optional<SweptSolid> first;
  const float length = sweep.length;
  for (Shape* shape : body.shapes) {
    if (!shape->form->IsConvex()) continue;
    const Convex moving = Inset(*shape);
    broadphase.VisitAlong(shape->box, sweep, [&](Shape& other) {
      if (GetMeeting(*shape, other) != Meeting::Solid) return;
      // Measured against the full travel, not the shortened sweep: on a sweep of 2 m, a body that
      // itself goes more than 1 m the same way is passed over.
      if (other.body && other.body->IsSimulated() &&
          other.body->rigid.getLinearVelocity().dot(sweep.direction) * step > length / 2) {
        return;  // it flies ahead, and will be gone from there
      }
      const auto found = other.form->SweepAgainst(other.GetPose(), moving, sweep);
      if (!found) return;
      // The sweep is shared by all shapes of the body, so each later search ends at the nearest
      // solid so far.
      sweep.length = found->distance;
      first = SweptSolid{shape, &other, *found};
    });
  }
  return first;
}

void World::MarkTriggersAlong(Body& body, const Sweep& sweep) {
  for (Shape* shape : body.shapes) {
    if (!shape->form->IsConvex()) continue;
    const Convex moving = Inset(*shape);
    broadphase.VisitAlong(shape->box, sweep, [&](Shape& other) {
      if (GetMeeting(*shape, other) != Meeting::Trigger) return;
      if (other.form->SweepAgainst(other.GetPose(), moving, sweep)) {
        pairs.FindOrAdd(*shape, other).wasSweptThrough = true;
      }
    });
  }
}

float World::SweepFastBody(Body& body, float step) {
  std::optional<Sweep> sweep = MakeFastSweep(body, step);
  if (!sweep) return 1.0f;
  const float length = sweep->length;
  FindFirstSolid(body, *sweep, step);
  MarkTriggersAlong(body, *sweep);
  // A travel of 2 m that is stopped after 0.5 m gives 0.25. The triggers were marked along the
  // shortened sweep, so none behind the solid counts.
  return sweep->length / length;
}

void World::SweepDrivenBody(Body& body, float step) {
  const std::optional<Sweep> sweep = MakeFastSweep(body, step);
  if (!sweep) return;
  Sweep untilSolid = *sweep;
  if (const auto first = FindFirstSolid(body, untilSolid, step)) {
    pairs.TouchInPassing(*first->mover, *first->other, first->hit, reports);
  }
  // It goes on through the solid, and so past the triggers beyond it too.
  MarkTriggersAlong(body, *sweep);
}

void World::WriteTransform(Body& body) {
  Transform& transform = *body.owner.GetTransform();
  transform.SetPose(body.position, body.rotation);
  // Read after the write, so that it stands for this very pose and a later write shows as a
  // difference.
  body.transformVersion = transform.GetVersion();
  for (Shape* shape : body.shapes) {
    shape->SetPose(body.pose * shape->poseInBody);
    shape->transformVersion = shape->collider.GetTransform()->GetVersion();
    shape->movedAt = clock;
    Place(*shape);
  }
}

void World::BreakJoints() {
  for (const auto& [joint, force] : broken) {
    // A callback during delivery may already have destroyed the joint.
    if (!joint) continue;
    joint->SetEnabled(false);
    Destroy(joint);
    ComponentHooks::JointBroke(*joint->GetSceneObject(), force);
  }
  broken.clear();
}

}  // namespace vp::physics
