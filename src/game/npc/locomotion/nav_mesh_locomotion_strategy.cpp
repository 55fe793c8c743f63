/*
 * Steers a character along the navigation mesh while moving its root itself. IsValid searches a
 * path and caches it, StartLocomotion hands that path to the agent, and UpdateLocomotion then
 * turns the agent's velocity into steps of the root and tells the agent where the root ended up.
 * When the agent comes to a link, a routine takes over the root until the far end is reached, with
 * or without an elevator. CleanUp can break off that routine at any point, so a later start has to
 * check whether the root still hangs on a moving cab.
 */
#include "game/npc/locomotion/nav_mesh_locomotion_strategy.h"

#include <ranges>
#include <utility>

#include "engine/navigation/nav_link.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/rooms/elevators/interior_elevator.h"

namespace vp {
namespace {

constexpr int kMaxCorners = 64;
constexpr float kFarGoalRadius = 100.0f;
constexpr float kGroundProbe = 6.0f;
constexpr float kHeightTolerance = 0.01f;
constexpr float kLeanShare = 0.5f;       // of the slope
constexpr float kPauseAfterRide = 0.1f;  // seconds

bool IsMoving(const InteriorElevator& elevator) {
  return elevator.status == InteriorElevator::Status::ApproachingBottom ||
         elevator.status == InteriorElevator::Status::ApproachingTop;
}

// Answers null for a link that is not registered to an elevator, which the ride takes as a plain
// link.
Ref<InteriorElevator> FindElevator(Ref<NavLink> link) {
  const auto found = InteriorElevator::navLinksToElevators.find(link);
  return found == InteriorElevator::navLinksToElevators.end() ? nullptr : found->second;
}

}  // namespace

bool NavMeshLocomotionStrategy::OnInitialized() {
  // A locomotion of another type keeps the agent given through SetAgent, which must therefore be
  // called before this.
  if (const Ref<NpcLocomotion> walker = Locomotion.As<NpcLocomotion>()) agent = walker->GetAgent();
  if (!agent) return false;
  // The paths tried as the character is sent keep their room, taken here for the longest at once.
  pathCache.corners.reserve(Navigation::kMostPathCorners);
  // The root is moved by this strategy alone. An agent that also wrote its transform would move
  // the character a second time.
  agent->movesTransform = false;
  agent->turnsTransform = false;
  Locomotion->NpcAngularSpeed = agent->angularSpeed;
  Locomotion->StoppingDistance = agent->stoppingDistance;
  Locomotion->NpcHeight = agent->height;
  return true;
}

void NavMeshLocomotionStrategy::OnBaseSpeedChange(float newBaseSpeed) {
  if (!UseAgentSpeed) agent->speed = newBaseSpeed;
}

// Looks for the goal on the mesh close by first and widens to kFarGoalRadius only if that gives no
// usable path. With an agent 2 high, the first search reaches 4. A character that is itself off
// the mesh gets a point on the mesh below it as intermediate goal, and this goal is then not
// marked as failed.
bool NavMeshLocomotionStrategy::IsValid(Vec3 goal, Vec3& intermediateGoal) {
  intermediateGoal = goal;
  if (!agent) return false;
  const float reach = 2.0f * agent->height;
  const Vec3 position = Locomotion->GetRoot()->GetPosition();
  if (const auto start = Navigation::FindNearest(position, reach, agent->GetFilter())) {
    if (TryCachePath(start->position, goal, reach)) return true;
    if (TryCachePath(start->position, goal, kFarGoalRadius)) return true;
  } else if (const auto below = FindMeshBelow(reach)) {
    intermediateGoal = below->position;
    Log::Info("Returning Intermediate goal");
    return false;
  }
  HasFailedThisGoal = true;
  return false;
}

bool NavMeshLocomotionStrategy::TryCachePath(Vec3 start, Vec3 goal, float searchRadius) {
  const std::optional<NavHit> end = Navigation::FindNearest(goal, searchRadius, agent->GetFilter());
  if (!end) return false;
  // The cache is overwritten even if the path is then rejected, so its content counts only after a
  // true answer.
  CalculatePathWithAgent(start, end->position, pathCache);
  // Measured from the root and not from the start on the mesh, which may lie up to twice the
  // agent's height away.
  return IsPathValid(pathCache, Locomotion->GetRoot()->GetPosition());
}

std::optional<NavHit> NavMeshLocomotionStrategy::FindMeshBelow(float searchRadius) const {
  const Transform& root = *Locomotion->GetRoot();
  const Ray down(root.GetPosition(), -root.GetUp());
  // Probes along the root's own down axis. If nothing is hit, the end of the probe serves as the
  // ground point.
  const RayHit ground =
      Physics::Raycast(down, kGroundProbe, Locomotion->GetCollissionLayerMask(), Triggers::Ignore);
  return Navigation::FindNearest(ground ? ground.point : down.GetPoint(kGroundProbe), searchRadius,
                                 agent->GetFilter());
}

void NavMeshLocomotionStrategy::CalculatePathWithAgent(Vec3 startPos, Vec3 targetPos,
                                                       NavPath& path) const {
  Navigation::FindPath(startPos, targetPos, path, agent->GetFilter());
}

// With a stopping distance of 0.5, corners at 0.2 and 0.4 from the character fail, while one more
// at 0.6 passes. A path without corners fails too.
bool NavMeshLocomotionStrategy::IsPathValid(const NavPath& path, Vec3 queryStartPosition) const {
  if (path.status == NavPathStatus::Invalid) return false;
  return std::ranges::any_of(path.corners | std::views::take(kMaxCorners), [&](Vec3 corner) {
    return Distance(corner, queryStartPosition) > agent->stoppingDistance;
  });
}

void NavMeshLocomotionStrategy::StartLocomotion(const VPSpatialTarget& goal, bool follow) {
  lastGoal = goal;
  followIndefinitely = follow;
  // Setting off between two floors would walk the character out into the shaft.
  isWaitingToLand = IsInMovingCab();
  if (isWaitingToLand) {
    agent->SetEnabled(false);
    pathCache.status = NavPathStatus::Invalid;
    // The cached path began at a place the cab is leaving. Emptied, it makes StartAgent search
    // anew from where the character lands.
    pathCache.corners.clear();
  } else {
    StartAgent();
  }
}

void NavMeshLocomotionStrategy::StartAgent() {
  agent->SetEnabled(true);
  agent->SetNextPosition(Locomotion->GetRoot()->GetPosition());
  // A character that is sent anew in every frame would otherwise never gather speed.
  if (frameOfStop == Time::FrameCount()) agent->SetVelocity(velocityAtStop);
  OnBaseSpeedChange(Locomotion->GetBaseSpeed());
  // The cached path saves a second search, but it ends where the goal was when tested, so a goal
  // to be followed is set as a destination instead.
  if (followIndefinitely || pathCache.corners.empty()) {
    agent->SetDestination(lastGoal.GetPosition());
  } else {
    agent->SetPath(pathCache);
  }
}

// The cab stays remembered after a trip, so only the root's present parent tells whether the trip
// is still on.
bool NavMeshLocomotionStrategy::IsInMovingCab() const {
  return cab && Locomotion->GetRoot()->GetParent() == cab;
}

void NavMeshLocomotionStrategy::LeaveCab() {
  if (IsInMovingCab()) Locomotion->GetRoot()->SetParent(parentBeforeTrip);
}

void NavMeshLocomotionStrategy::UpdateLocomotion(Quat& meshVerticalLocalRot) {
  if (isWaitingToLand) {
    if (IsInMovingCab()) return;
    isWaitingToLand = false;
    StartAgent();
  }
  if (followIndefinitely) agent->SetDestination(lastGoal.GetPosition());
  // During a ride the routine moves the root, and a step by the agent's velocity would compete
  // with it.
  if (!rideElevatorRoutine.IsActive()) {
    ExecuteAgentMotion(meshVerticalLocalRot);
    if (agent->IsOnLink()) {
      rideElevatorRoutine = GlobalCoroutineContainer::AddThread(
          RideElevatorSequence(agent->GetCrossing()), Locomotion);
    }
  }
  // On a link the agent waits at the near end, which must not pull the character out of the cab.
  if (!agent->IsOnLink()) {
    agent->SetNextPosition(Locomotion->GetRoot()->GetPosition());
    FollowAgentHeight();
  }
  agent->SetDestination(lastGoal.GetPosition());
}

void NavMeshLocomotionStrategy::ExecuteAgentMotion(Quat& meshVerticalLocalRot) {
  Locomotion->TickWalkWithVel(agent->GetVelocity() * Locomotion->GetSpeedMultiplier(), true);
  meshVerticalLocalRot =
      LeanToward(agent->GetSteeringTarget() - Locomotion->GetRoot()->GetPosition(), kLeanShare);
}

void NavMeshLocomotionStrategy::FollowAgentHeight() {
  Transform& root = *Locomotion->GetRoot();
  const Vec3 position = root.GetPosition();
  const float height = agent->GetNextPosition().y;
  if (Math::Abs(height - position.y) <= kHeightTolerance) return;
  // The height changes by at most one frame's travel: at speed 3 and 60 frames a second, 0.05 a
  // frame.
  root.SetPosition(
      position.WithY(Math::MoveTowards(position.y, height, agent->speed * Time::Delta())));
}

void NavMeshLocomotionStrategy::GetStatus(bool& isStrategyFinished, bool& didReachTarget) {
  // The agent is switched off while waiting, so its path must not be taken as a sign that the walk
  // is over.
  if (isWaitingToLand) {
    isStrategyFinished = false;
    didReachTarget = false;
    return;
  }
  const float distance = Distance(agent->GetTransform()->GetPosition(), lastGoal.GetPosition());
  didReachTarget = distance <= Locomotion->ReachAcceptInflation * agent->stoppingDistance;
  // GiveUpIfStuck stands first so that it runs on every query, even when the goal is reached. A
  // walk that ends stuck or without a path finishes with didReachTarget false.
  isStrategyFinished = GiveUpIfStuck() || didReachTarget || !agent->HasPath();
}

void NavMeshLocomotionStrategy::CleanUp() {
  // Read before the agent is switched off, for a restart within the same frame to pick up.
  velocityAtStop = agent->GetVelocity();
  frameOfStop = Time::FrameCount();
  agent->SetEnabled(false);
  if (rideElevatorRoutine.IsActive()) {
    rideElevatorRoutine.Stop();
    // A stopped routine does not get to its own last lines, so control and reservation are given
    // back here.
    Locomotion->IsUnderExternalControl = false;
  }
  ReleaseElevator();
}

Routine NavMeshLocomotionStrategy::RideElevatorSequence(NavCrossing link) {
  Locomotion->IsUnderExternalControl = true;
  activeElevator = FindElevator(link.link);
  // An elevator's link runs from the top to the bottom.
  const Vec3 top = link.link->GetStart();
  const Vec3 bottom = link.link->GetEnd();
  const Vec3 position = Locomotion->GetRoot()->GetPosition();
  // The nearer end of the link tells the floor on which the character stands, and so the direction
  // of the ride.
  const bool isAtTop = DistanceSquared(position, top) < DistanceSquared(position, bottom);

  // A link without an elevator is crossed in a straight line.
  if (activeElevator) {
    co_yield BoardElevator(isAtTop);
    cab = activeElevator->motionRoot;
    parentBeforeTrip = Locomotion->GetRoot()->GetParent();
    // The cab is sent to the opposite floor: from the top, isAtTop is true and false is passed.
    // The earlier parent is noted before this call, since LeaveCab needs it to take the root out
    // of the cab.
    activeElevator->SendElevatorToPosition(!isAtTop, Locomotion->GetRoot());
    while (IsMoving(*activeElevator)) {
      Locomotion->TickRotateInDirection(activeElevator->aiPassengerStandPoint->GetForward());
      co_yield Wait::NextFrame();
    }
  }
  // Walks out of the cab, or over the whole link if there is no elevator.
  co_yield WalkTo(isAtTop ? bottom : top);

  agent->CompleteLink();
  // Hands the agent the velocity of the walk just made, so that it goes on from there at that
  // pace.
  agent->SetVelocity(_velocity);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPauseAfterRide, Locomotion);
  ReleaseElevator();
  Locomotion->IsUnderExternalControl = false;
}

// Waits until the elevator is unreserved and at rest, reserves it, calls it to the character's
// floor if it stands at the other, and only then walks in.
Routine NavMeshLocomotionStrategy::BoardElevator(bool isAtTop) {
  while (activeElevator->reservationHolder || IsMoving(*activeElevator)) co_yield Wait::NextFrame();
  activeElevator->TryReserve(Locomotion->GetSceneObject());

  using Status = InteriorElevator::Status;
  const Status boarding = isAtTop ? Status::WaitingAtTop : Status::WaitingAtBottom;
  if (activeElevator->status != boarding) activeElevator->SendElevatorToPosition(isAtTop);
  while (activeElevator->status != boarding) co_yield Wait::NextFrame();
  co_yield WalkTo(activeElevator->aiPassengerStandPoint);
}

Routine NavMeshLocomotionStrategy::WalkTo(VPSpatialTarget point) {
  while (true) {
    const Vec3 offset = point.GetPosition() - Locomotion->GetRoot()->GetPosition();
    // Half the stopping distance brings the character closer than an ordinary walk requires. The
    // point is read anew each frame.
    if (offset.Length() < 0.5f * agent->stoppingDistance) co_return;
    _velocity = offset.Normalized() * (agent->speed * Locomotion->GetSpeedMultiplier());
    Locomotion->TickWalkWithVel(_velocity, true);
    co_yield Wait::NextFrame();
  }
}

void NavMeshLocomotionStrategy::ReleaseElevator() {
  // The member is emptied before the reservation is cleared, so a second call, or one without an
  // elevator, does nothing.
  if (const Ref<InteriorElevator> elevator = std::exchange(activeElevator, nullptr)) {
    elevator->TryClearReservation(Locomotion->GetSceneObject());
  }
}

}  // namespace vp
