/*
 * Decides what the worm does while the DataEater body does the moving. The grazing and gym brains
 * work as a loop: ChooseTarget assigns a move to something edible or to a random wander point, the
 * move's onFinish leads to OnMoveEnd, and that eats the target if there is one and chooses again.
 * EveryFrame breaks into the loop when the query timer runs out or a wander point is reached. The
 * background brain and the puppeteer just pass on tasks and calls.
 */
#include "game/enemies/bosses/dataeater/brains/data_eater_small_brains.h"

#include <algorithm>
#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/enemies/bosses/dataeater/body/data_eater_perception.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {
namespace {

constexpr float kEatSpeedModifier = 1.5f;                // while swimming to something to eat
constexpr MinMaxRange kFlatWanderFactor{0.3f, 1.0f};     // of the wander radius, grazing
constexpr MinMaxRange kSphereWanderFactor{0.75f, 1.0f};  // of the wander radius, in the gym

bool IsPartOf(const VPObject& object, const DataEater& body) {
  return object.GetTransform()->IsChildOf(body.GetTransform());
}

}  // namespace

VP_DESCRIBE(DataEaterBackgroundBrain, Component) { VP_FIELDS(body, spline, moveSpeedModifier); }

void DataEaterBackgroundBrain::WhenStarted() {
  auto task = std::make_shared<DataEater::SplineTask>();
  task->spline = spline;
  // A single endless task, so this brain needs no finish handler and no work per frame.
  task->followIndefinitely = true;
  task->speedModifier = moveSpeedModifier;
  body->FollowSpline(task);
}

// Grazing

VP_DESCRIBE(DataEaterEatingBrain, Component) {
  VP_FIELDS(body, perception, _wanderRadius, _reachRadius, _findObjectsRadius, _eatQueryFrequency,
            _eatVacuumForce);
}

void DataEaterEatingBrain::WhenWoken() {
  lastEatQueryTimestamp = Random::Range(0.0f, _eatQueryFrequency);
  // Wander points are measured from this fixed place, so the worm does not drift away from where
  // it woke.
  homePoint = body->GetHead()->GetPosition();
}

void DataEaterEatingBrain::WhenEnabled() {
  perception->onMouthHitVpObject.Add(*this, &DataEaterEatingBrain::OnMouthHit);
  ChooseTarget();
}

void DataEaterEatingBrain::WhenDisabled() { perception->onMouthHitVpObject.RemoveAll(*this); }

void DataEaterEatingBrain::ChooseTarget() {
  lastEatQueryTimestamp = Time::Now();
  eatMoveTarget = QueryEatTarget();
  std::shared_ptr<DataEater::MoveTask> task;
  if (eatMoveTarget) {
    task = std::make_shared<DataEater::MoveTask>();
    task->goal = VPSpatialTarget(eatMoveTarget);
    task->speedModifier = kEatSpeedModifier;
    task->reachRadius = _reachRadius;
    body->AssignMoveTask(task);
    wanderTarget = VPSpatialTarget();
  } else {
    // A wander move under way is kept when a query finds nothing. The return also keeps the unset
    // task from reaching the onFinish line below. Callers that want a new point clear wanderTarget
    // first.
    if (wanderTarget.IsSetAndValid()) return;
    const float angle = Random::Range(0.0f, 2.0f * Math::kPi);
    const Vec3 flat(std::cos(angle), 0.0f, std::sin(angle));
    // The offset has no height, so the point lies level with homePoint; with a wander radius of 20
    // it is 6 to 20 units away.
    wanderTarget = VPSpatialTarget(
        homePoint +
        flat * Random::Range(kFlatWanderFactor.min, kFlatWanderFactor.max) * _wanderRadius);
    task = std::make_shared<DataEater::MoveTask>();
    task->goal = wanderTarget;
    task->reachRadius = _reachRadius;
    body->AssignMoveTask(task);
  }
  task->onFinish.Add(*this, &DataEaterEatingBrain::OnMoveEnd);
}

Ref<VPObject> DataEaterEatingBrain::QueryEatTarget() {
  const int count =
      Physics::OverlapSphere(body->GetHead()->GetPosition(), _findObjectsRadius, _colliderHitAlloc,
                             LayerMask(kEdibleLayerMask), Triggers::Ignore);
  // The search is centred on the head, but nearness is measured from the mouth. Squared distances
  // are enough for that: 2 and 3 units compare as 4 and 9.
  const Vec3 mouth = body->GetCenterMouthLocator()->GetPosition();
  Ref<VPObject> nearest;
  float nearestSqr = Math::kInfinity;
  for (int i = 0; i < count; ++i) {
    const Ref<RigidBody> rb = _colliderHitAlloc[i]->GetBody();
    if (!rb) continue;
    const Ref<VPObject> object = rb->GetSceneObject()->FindComponent<VPObject>();
    if (!object || !object->IsInfestable() || IsPartOf(*object, *body)) continue;
    if (std::ranges::find(eatInProgressObjects, object) != eatInProgressObjects.end()) continue;
    const float sqr = DistanceSquared(object->GetTransform()->GetPosition(), mouth);
    if (sqr < nearestSqr) {
      nearestSqr = sqr;
      nearest = object;
    }
  }
  // Clears the used slots so the reused buffer doesn't hold on to colliders between queries.
  std::fill_n(_colliderHitAlloc.begin(), count, nullptr);
  return nearest;
}

void DataEaterEatingBrain::StartEating(Ref<VPObject> object) {
  const RoutineHandle eat = body->EatVpObject(object, false);
  // For an object already listed, the routine just returned is dropped and the first one keeps its
  // entry. The two lists are matched by index and have to grow and shrink together.
  if (std::ranges::find(eatInProgressObjects, object) != eatInProgressObjects.end()) return;
  eatInProgressObjects.push_back(object);
  eatInProgressRoutines.push_back(eat);
  object->onDie.Add(*this, &DataEaterEatingBrain::DropEatInProgress);
}

void DataEaterEatingBrain::DropEatInProgress(VPObject& object) {
  const auto found = std::ranges::find(eatInProgressObjects, Ref<VPObject>(&object));
  if (found == eatInProgressObjects.end()) return;
  // The index is taken before the erase, which invalidates found, and then removes the matching
  // routine.
  const auto index = found - eatInProgressObjects.begin();
  eatInProgressObjects.erase(found);
  eatInProgressRoutines.erase(eatInProgressRoutines.begin() + index);
  object.onDie.RemoveAll(*this);
}

void DataEaterEatingBrain::OnMouthHit(VPObject& object) {
  if (!isEatingEnabled || !object.IsInfestable()) return;
  const Ref<VPObject> eaten(&object);
  // StartEating comes first because it lists the object as in progress, and QueryEatTarget skips
  // listed ones; otherwise ChooseTarget could pick the same object again.
  StartEating(eaten);
  if (eaten == eatMoveTarget) ChooseTarget();
}

void DataEaterEatingBrain::OnMoveEnd(DataEater::BodyTask& /*task*/, DataEater::TaskState state) {
  // An aborted move neither eats nor chooses again here.
  if (state == DataEater::TaskState::Running || state == DataEater::TaskState::Aborted) return;
  if (eatMoveTarget) body->EatVpObject(eatMoveTarget, false);
  wanderTarget = VPSpatialTarget();
  ChooseTarget();
}

void DataEaterEatingBrain::EveryFrame() {
  const Vec3 head = body->GetHead()->GetPosition();
  // _eatQueryFrequency is a wait in seconds, not a rate: with 2, a wandering worm looks for food
  // again once more than 2 seconds have passed. ChooseTarget restarts the wait.
  if (!eatMoveTarget && Time::Now() - lastEatQueryTimestamp > _eatQueryFrequency) {
    ChooseTarget();
  } else if (DistanceSquared(head, wanderTarget.GetPosition()) < _reachRadius * _reachRadius) {
    wanderTarget = VPSpatialTarget();
    ChooseTarget();
  }

  // Objects leave the pull once their eat has ended; those that die leave through `onDie`.
  for (size_t i = eatInProgressObjects.size(); i-- > 0;) {
    if (!eatInProgressRoutines[i].HasEnded() && eatInProgressObjects[i]) continue;
    if (eatInProgressObjects[i]) eatInProgressObjects[i]->onDie.RemoveAll(*this);
    eatInProgressObjects.erase(eatInProgressObjects.begin() + static_cast<std::ptrdiff_t>(i));
    eatInProgressRoutines.erase(eatInProgressRoutines.begin() + static_cast<std::ptrdiff_t>(i));
  }
  const Vec3 mouth = body->GetCenterMouthLocator()->GetPosition();
  for (const Ref<VPObject>& object : eatInProgressObjects) {
    // Objects with no life left are not pulled; for the others this force adds to the one
    // DataEater::C_EatVpObject applies.
    if (object->GetCurrentLife() <= 0) continue;
    object->rb->AddForce((mouth - object->GetTransform()->GetPosition()).Normalized() *
                         _eatVacuumForce);
  }
}

// The gym's set menu

VP_DESCRIBE(DataEaterDestroyedGymBrain, Component) {
  VP_FIELDS(body, perception, _wanderRadius, _reachRadius, _eatQueryFrequency, _eatVacuumForce,
            objectsToEat);
}

void DataEaterDestroyedGymBrain::WhenWoken() {
  instance = this;
  lastEatQueryTimestamp = Random::Range(0.0f, _eatQueryFrequency);
  homePoint = body->GetHead()->GetPosition();
}

void DataEaterDestroyedGymBrain::WhenEnabled() { ChooseTarget(); }

void DataEaterDestroyedGymBrain::ChooseTarget() {
  lastEatQueryTimestamp = Time::Now();
  eatMoveTarget = nullptr;
  if (!objectsToEat.empty()) {
    // Objects are taken in list order and each entry is used once. An empty entry counts as
    // nothing to eat, so that turn goes to wandering.
    eatMoveTarget = objectsToEat.front();
    objectsToEat.erase(objectsToEat.begin());
  }
  auto task = std::make_shared<DataEater::MoveTask>();
  task->reachRadius = _reachRadius;
  if (eatMoveTarget) {
    task->goal = VPSpatialTarget(eatMoveTarget);
    task->speedModifier = kEatSpeedModifier;
    wanderTarget = VPSpatialTarget();
  } else {
    // Unlike grazing, a new point is chosen even if the old one is still valid, and the direction
    // may go up or down: a radius of 20 gives points 15 to 20 units from homePoint.
    wanderTarget = VPSpatialTarget(
        homePoint + Random::UnitVector() *
                        Random::Range(kSphereWanderFactor.min, kSphereWanderFactor.max) *
                        _wanderRadius);
    task->goal = wanderTarget;
  }
  body->AssignMoveTask(task);
  task->onFinish.Add(*this, &DataEaterDestroyedGymBrain::OnMoveEnd);
}

void DataEaterDestroyedGymBrain::OnMoveEnd(DataEater::BodyTask& /*task*/,
                                           DataEater::TaskState state) {
  if (state == DataEater::TaskState::Running || state == DataEater::TaskState::Aborted) return;
  // With visualsOnly set, the eat does not drain the object's life and deactivates it at the end
  // instead of raising the swallow event.
  if (eatMoveTarget) body->EatVpObject(eatMoveTarget, true);
  wanderTarget = VPSpatialTarget();
  ChooseTarget();
}

void DataEaterDestroyedGymBrain::EveryFrame() {
  if (!eatMoveTarget && Time::Now() - lastEatQueryTimestamp > _eatQueryFrequency) {
    ChooseTarget();
  } else if (DistanceSquared(body->GetHead()->GetPosition(), wanderTarget.GetPosition()) <
             _reachRadius * _reachRadius) {
    wanderTarget = VPSpatialTarget();
    ChooseTarget();
  }
}

// Driven by hand

VP_DESCRIBE(DataEaterPuppeteer, Component) {
  VP_FIELDS(dataEater, followSpline, moveTarget, eatObject);
  VP_OPERATIONS(Burrow, Unburrow, FollowSpline, MoveToTarget, EatVpObject);
}

void DataEaterPuppeteer::Burrow() { dataEater->Burrow(); }

void DataEaterPuppeteer::Unburrow() { dataEater->UnBurrow(); }

void DataEaterPuppeteer::FollowSpline() {
  auto task = std::make_shared<DataEater::SplineTask>();
  task->spline = followSpline;
  task->followIndefinitely = true;
  dataEater->FollowSpline(task);
}

void DataEaterPuppeteer::MoveToTarget() { dataEater->AssignMoveTask(VPSpatialTarget(moveTarget)); }

// A full eat, which drains the object's life and is refused while the same object is still in the
// gullet.
void DataEaterPuppeteer::EatVpObject() { dataEater->EatVpObject(eatObject, false); }

VP_DESCRIBE(DataEaterPlayerEncounterSpline, Component) {
  VP_FIELDS(spline, approachSpeedModifier, speedModifier);
}

}  // namespace vp
