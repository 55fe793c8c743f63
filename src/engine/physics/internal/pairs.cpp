/*
 * Keeps the shape pairs that are near each other and works out, step by step, which of them touch.
 * Pairs come in through FindOrAdd, and GetMeeting decides whether one is solid, a trigger or
 * nothing. UpdateSolids finds Bullet's contacts before the solve, ReportSolids tells of them once
 * the impulses are known, and UpdateTriggers tests triggers after the bodies have moved and sweeps
 * out parted pairs. The clock values movedAt and checkedAt let a pair whose shapes kept still skip
 * its test.
 */
#include "engine/physics/internal/pairs.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <utility>

#include "engine/physics/internal/body.h"
#include "engine/physics/physics_material.h"
#include "engine/scene/layers.h"

namespace vp::physics {
namespace {

/// Bullet keeps contacts up to this gap.
constexpr float kContactGap = 0.02f;

// A pair that asks for a check holds -1 and movedAt starts at 0, so it counts as changed even if
// neither shape has ever moved. The comparison is strict: a shape moved at 7 does not stir a pair
// checked at 7.
bool HasChanged(const Pair& pair) {
  return pair.a->movedAt > pair.checkedAt || pair.b->movedAt > pair.checkedAt;
}

void WakeBodyOf(const Shape& shape) {
  if (shape.body && shape.body->isAsleep) shape.body->Wake();
}

bool IsSimulated(const Shape& shape) { return shape.body && shape.body->IsSimulated(); }

btVector3 GetVelocity(const Shape& shape) {
  return shape.body ? shape.body->rigid.getLinearVelocity() : btVector3(0, 0, 0);
}

bool Overlap(const Shape& a, const Shape& b) {
  if (!a.box.Overlaps(b.box)) return false;
  // The probe has to be convex, so a concave form is taken as the volume. Between two convex forms
  // the volume is a if a is a trigger, else b. Two concave forms never overlap, since the probe
  // then fails the test below.
  const bool isAVolume = !a.form->IsConvex() || (b.form->IsConvex() && a.IsTrigger());
  const Shape& volume = isAVolume ? a : b;
  const Shape& probe = isAVolume ? b : a;
  return probe.form->IsConvex() &&
         volume.form->Overlaps(volume.GetPose(), probe.form->AsConvex(probe.GetPose()));
}

struct SurfaceValue {
  float value;
  SurfaceMix mix = SurfaceMix::Average;
};

// The mode with the higher enum value wins, so the order of the shapes makes no difference. Two
// averaged values of 0.4 and 0.8 give 0.6.
float Mix(SurfaceValue a, SurfaceValue b) {
  switch (std::max(a.mix, b.mix)) {
    case SurfaceMix::Minimum:
      return std::min(a.value, b.value);
    case SurfaceMix::Multiply:
      return a.value * b.value;
    case SurfaceMix::Maximum:
      return std::max(a.value, b.value);
    default:
      return (a.value + b.value) / 2;
  }
}

struct Surface {
  explicit Surface(const Shape& shape) {
    if (const PhysicsMaterial* material = shape.collider.GetMaterial().Get()) {
      friction = {material->friction, material->frictionMix};
      bounce = {material->bounce, material->bounceMix};
    }
  }

  SurfaceValue friction{PhysicsMaterial::kDefaultFriction};
  SurfaceValue bounce{0.0f};
};

void ApplySurfaces(Pair& pair) {
  const Surface a(*pair.a);
  const Surface b(*pair.b);
  // Bullet fills in combined values of its own when it adds a point, so these replace them after
  // each contact search. Friction has only a lower bound, while bounce is held to 0..1: 1.5 stays
  // as friction but becomes 1 as bounce.
  const float friction = std::max(0.0f, Mix(a.friction, b.friction));
  const float bounce = std::min(std::max(0.0f, Mix(a.bounce, b.bounce)), 1.0f);
  for (int i = 0; i < pair.manifold->getNumContacts(); ++i) {
    btManifoldPoint& point = pair.manifold->getContactPoint(i);
    point.m_combinedFriction = friction;
    point.m_combinedRestitution = bounce;
  }
}

}  // namespace

// Triggers are settled before the joint test, so a trigger on one of two jointed bodies still
// notices the other, while their solid shapes pass through each other. A shape without a leaf is
// not in the broadphase and meets nothing.
Meeting GetMeeting(const Shape& a, const Shape& b) {
  if (a.IsStatic() && b.IsStatic()) return Meeting::Nothing;
  if (a.body && a.body == b.body) return Meeting::Nothing;
  if (!a.leaf || !b.leaf || !a.IsPresent() || !b.IsPresent()) return Meeting::Nothing;
  if (!Layers::Collide(a.layer, b.layer) || a.Ignores(b)) return Meeting::Nothing;
  if (a.IsTrigger() || b.IsTrigger()) return Meeting::Trigger;
  if (!a.body && !b.body) return Meeting::Nothing;  // a controller reports these by itself
  if (a.body && b.body && !a.body->jointed.empty() &&
      std::ranges::find(a.body->jointed, b.body) != a.body->jointed.end()) {
    return Meeting::Nothing;
  }
  return Meeting::Solid;
}

Pairs::Pairs()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())) {
  // Without the flag for a relative one, all shapes have the same contact gap.
  dispatcher->setDispatcherFlags(btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
}

Pairs::~Pairs() = default;

// Searches the shorter list, as a pair stands in the lists of both shapes. Either end may be the
// wanted one, because UpdateSolids can swap a and b. Each Pair is its own allocation, so the plain
// pointers in the lists survive growth of the vector.
Pair& Pairs::FindOrAdd(Shape& a, Shape& b) {
  const bool isAShorter = a.pairs.size() < b.pairs.size();
  const Shape* wanted = isAShorter ? &b : &a;
  for (Pair* pair : isAShorter ? a.pairs : b.pairs) {
    if (pair->a == wanted || pair->b == wanted) return *pair;
  }
  std::unique_ptr<Pair> made;
  if (spares.empty()) {
    made = std::make_unique<Pair>(&a, &b);
  } else {
    made = std::move(spares.back());
    spares.pop_back();
    *made = Pair{&a, &b};
  }
  Pair& pair = *pairs.emplace_back(std::move(made));
  a.pairs.push_back(&pair);
  b.pairs.push_back(&pair);
  return pair;
}

void Pairs::AddNear(Shape& shape, const Broadphase& broadphase) {
  broadphase.VisitNear(Broadphase::GetLooseBox(shape), [&](Shape& other) {
    if (&other == &shape || (shape.IsStatic() && other.IsStatic())) return;
    if (!shape.body || shape.body != other.body) FindOrAdd(shape, other);
  });
}

void Pairs::Reset(Pair& pair) {
  if (pair.algorithm) {
    // The algorithm lives in the dispatcher's memory, so it is destroyed by hand and then given
    // back, and its manifold goes with it. isTouching stays as it was: a shape with a new form
    // that still touches goes on as a stay instead of entering again.
    pair.algorithm->~btCollisionAlgorithm();
    dispatcher->freeCollisionAlgorithm(pair.algorithm);
  }
  pair.algorithm = nullptr;
  pair.manifold = nullptr;
  pair.checkedAt = -1;
}

void Pairs::Drop(Pair& pair) {
  Reset(pair);
  std::erase(pair.a->pairs, &pair);
  std::erase(pair.b->pairs, &pair);
  // The emptied entry stays in the vector until UpdateTriggers sweeps it out, so a pair can be
  // dropped while the vector is being walked. Loops have to test for the null a, or for the
  // meeting, which is Nothing again.
  pair = {};
}

void Pairs::DropAll(Shape& shape) {
  // Drop erases from the lists of both shapes, so the list is taken out first; erasing from the
  // one being walked would break the loop.
  PooledVector<Pair*> dropped = std::exchange(shape.pairs, {});
  for (Pair* pair : dropped) {
    if (pair->isTouching && pair->meeting == Meeting::Solid) {
      WakeBodyOf(*pair->a);
      WakeBodyOf(*pair->b);
    }
    Drop(*pair);
  }
  // The list keeps its room for when the shape comes back, as pooled ones do.
  dropped.clear();
  if (shape.pairs.empty()) shape.pairs.swap(dropped);
}

void Pairs::ResetAll(Shape& shape) {
  for (Pair* pair : shape.pairs) Reset(*pair);
}

void Pairs::ChangeMeeting(Pair& pair, Meeting meeting, Reports& reports) {
  // The exit goes out while the pair still has its old meeting, which Reports::Add reads to tell a
  // trigger from a collision. A touching trigger that turns solid therefore ends with a trigger
  // exit.
  if (pair.isTouching) reports.Add(Touch::Exited, pair);
  if (pair.meeting == Meeting::Solid && pair.isTouching) {
    WakeBodyOf(*pair.a);
    WakeBodyOf(*pair.b);
  }
  Reset(pair);
  pair.isTouching = false;
  pair.meeting = meeting;
}

bool Pairs::FindContacts(Pair& pair) {
  if (!pair.a->box.Grown(kContactGap).Overlaps(pair.b->box)) {
    if (pair.manifold) pair.manifold->clearManifold();
    return false;
  }
  const auto wrap = [](const Shape& shape) {
    return btCollisionObjectWrapper(nullptr, shape.form->GetBulletShape(), &shape.object,
                                    shape.GetPose(), -1, -1);
  };
  const btCollisionObjectWrapper a = wrap(*pair.a);
  const btCollisionObjectWrapper b = wrap(*pair.b);
  if (!pair.algorithm) {
    // Kept from step to step, so that the points in its manifold and their impulses carry over to
    // the next solve.
    pair.algorithm = dispatcher->findAlgorithm(&a, &b, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  }
  btManifoldResult result(&a, &b);
  pair.algorithm->processCollision(&a, &b, btDispatcherInfo(), &result);
  pair.manifold = result.getPersistentManifold();
  if (!pair.manifold || pair.manifold->getNumContacts() == 0) return false;
  ApplySurfaces(pair);
  return true;
}

bool Pairs::Disturbs(const Shape& shape) const {
  // An awake dynamic body disturbs what it touches and a sleeping one does not. Anything else does
  // so if it is driven or has moved since the last UpdateSolids, which sets solidsCheckedAt only
  // after its loop so that every pair is held against the previous step.
  if (shape.body && shape.body->IsDynamic()) return !shape.body->isAsleep;
  return shape.movedAt > solidsCheckedAt || (shape.body && shape.body->IsDriven());
}

void Pairs::UpdateSolids(int64_t now, Reports& reports) {
  for (const auto& entry : pairs) {
    Pair& pair = *entry;
    if (!pair.a) continue;
    const Meeting meeting = GetMeeting(*pair.a, *pair.b);
    if (meeting != pair.meeting) ChangeMeeting(pair, meeting, reports);
    if (meeting != Meeting::Solid) continue;

    const bool wasTouching = pair.isTouching;
    pair.isStirred = HasChanged(pair);
    if (pair.isStirred) {
      // Bullet puts a concave mesh second in a manifold.
      if (!pair.algorithm && !pair.a->form->IsConvex()) std::swap(pair.a, pair.b);
      pair.isTouching = FindContacts(pair);
      pair.checkedAt = now;
    }
    pair.isNewTouch = pair.isTouching && !wasTouching;
    // A pair that has just parted goes on as well, so that a sleeping body wakes when its support
    // moves away.
    if (!pair.isTouching && !wasTouching) continue;
    if (Disturbs(*pair.a)) WakeBodyOf(*pair.b);
    if (Disturbs(*pair.b)) WakeBodyOf(*pair.a);
    pair.approach = ToVec3(GetVelocity(*pair.b) - GetVelocity(*pair.a));
    if (!pair.isTouching) reports.Add(Touch::Exited, pair);
  }
  solidsCheckedAt = now;
}

void Pairs::ReportSolids(Reports& reports) {
  for (const auto& pair : pairs) {
    if (pair->meeting != Meeting::Solid || !pair->isTouching) continue;
    if (pair->isNewTouch) {
      reports.Add(Touch::Entered, *pair);
    } else if (pair->isStirred || IsSimulated(*pair->a) || IsSimulated(*pair->b)) {
      reports.Add(Touch::Stayed, *pair);
    }
  }
}

void Pairs::TouchInPassing(Shape& mover, Shape& other, const SweepHit& hit, Reports& reports) {
  Pair& pair = FindOrAdd(mover, other);
  if (pair.meeting == Meeting::Solid && pair.isTouching) return;  // reported as a contact
  if (pair.meeting != Meeting::Nothing && pair.meeting != Meeting::Solid) return;
  pair.meeting = Meeting::Solid;
  pair.isTouching = true;
  pair.isNewTouch = false;
  // With -1 the next UpdateSolids searches for contacts whatever the clock says. isNewTouch is off
  // because the entry is reported right here.
  pair.checkedAt = -1;
  pair.approach = ToVec3(GetVelocity(*pair.b) - GetVelocity(*pair.a));
  // The hit's normal leads from what was met towards the mover.
  const Vec3 normal = ToVec3(&mover == pair.a ? hit.normal : -hit.normal);
  reports.AddInPassing(pair, ToVec3(hit.point), normal);
}

void Pairs::UpdateTriggers(int64_t now, Reports& reports) {
  for (const auto& entry : pairs) {
    Pair& pair = *entry;
    if (!pair.a) continue;
    const bool hasChanged = HasChanged(pair);
    if (pair.checkedAt < 0 && pair.meeting == Meeting::Nothing) {
      pair.meeting = GetMeeting(*pair.a, *pair.b);  // it may be new since the solve
    }
    if (pair.meeting == Meeting::Trigger) {
      const bool wasTouching = pair.isTouching;
      if (hasChanged) {
        // A trigger that a sweep went through counts as touched for this one update. The -1 below
        // forces a real overlap test next time, so shapes that are apart by then give Entered now
        // and Exited in the next update.
        pair.isTouching = pair.wasSweptThrough || Overlap(*pair.a, *pair.b);
        pair.checkedAt = std::exchange(pair.wasSweptThrough, false) ? -1 : now;
      }
      if (pair.isTouching) reports.Add(wasTouching ? Touch::Stayed : Touch::Entered, pair);
      if (wasTouching && !pair.isTouching) reports.Add(Touch::Exited, pair);
    }
    if (pair.isTouching || !hasChanged) continue;
    if (!pair.a->leaf || !pair.b->leaf || !Intersect(pair.a->leaf->volume, pair.b->leaf->volume)) {
      Drop(pair);
    }
  }
  // Dropped pairs are kept for the next ones, so that shapes meeting and parting make no garbage.
  auto kept = pairs.begin();
  // Closes the gaps and keeps the order. With a live, a dropped and a live pair, the first stays,
  // the second goes to the spares, the third moves to index 1 and the tail is erased.
  for (std::unique_ptr<Pair>& pair : pairs) {
    if (!pair->a) {
      spares.push_back(std::move(pair));
    } else if (&*kept != &pair) {
      *kept++ = std::move(pair);
    } else {
      ++kept;
    }
  }
  pairs.erase(kept, pairs.end());
}

}  // namespace vp::physics
