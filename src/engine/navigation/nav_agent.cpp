/*
 * Hands an agent's calls to its `Walker` and steps the walkers of the registered agents each
 * frame. The walker keeps its position on the mesh itself, while callers see it raised by
 * `GetLift`, so a position read from the walker gets the lift added before it reaches a caller or
 * the transform. Enabling registers the agent and queues a search for a mesh; disabling takes it
 * out and drops its goal and speed.
 */
#include "engine/navigation/nav_agent.h"

#include "engine/navigation/internal/registry.h"
#include "engine/navigation/internal/walker.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

using navigation::Registry;
using navigation::Walker;

void AdvanceAgents() {
  const float seconds = Time::Delta();
  if (seconds <= 0.0f) return;
  for (Ref<NavAgent> agent : Registry::Get().agents) {
    Guarded(agent.Get(), "walking", [&] { Walker::Of(*agent).Advance(seconds); });
  }
}

/// Before the animators, which may read where the agents went.
const FrameTask kAdvance(FramePhase::Animation, &AdvanceAgents, -100);

// A refused value is logged, and the callers then leave the agent as it was.
bool Accepts(const NavAgent& agent, std::string_view what, Vec3 value) {
  if (!value.IsFinite()) Log::Error("{}: refused {} that is not finite", agent.GetLabel(), what);
  return value.IsFinite();
}

}  // namespace

VP_DESCRIBE(NavAgent, Component) {
  VP_FIELDS(agentType, areaMask, radius, height, baseOffset, speed, acceleration, angularSpeed,
            stoppingDistance, movesTransform, turnsTransform, crossesLinks);
  VP_OPERATIONS(SetDestination, ResetPath, CompleteLink);
  VP_READOUT("hasPath", self.HasPath());
  VP_READOUT("isOnLink", self.IsOnLink());
  VP_ORDER(navigation::kNavigationOrder + 1);
}

// Defined here, as is the destructor, because `unique_ptr` needs the complete `Walker`, which the
// header merely declares.
NavAgent::NavAgent() : walker(std::make_unique<Walker>(*this)) {}
NavAgent::~NavAgent() = default;

void NavAgent::WhenEnabled() {
  Registry::Get().agents.push_back(this);
  walker->JumpTo(GetTransform()->GetPosition() - GetLift());
}

void NavAgent::WhenDisabled() {
  std::erase(Registry::Get().agents, Ref<NavAgent>(this));
  walker->JumpTo(walker->position);
  walker->ClearGoal();
  walker->velocity = {};
}

// Along the world's up, however the object is tilted: a `baseOffset` of 0.5 under a vertical scale
// of 2 lifts by 1.
Vec3 NavAgent::GetLift() const {
  return Vec3::Up() * (baseOffset * GetTransform()->GetLossyScale().y);
}

bool NavAgent::IsOnMesh() const { return walker->FindFooting(); }

Vec3 NavAgent::GetNextPosition() const {
  if (!IsActiveAndEnabled()) return GetTransform()->GetPosition();
  // Called for its effect: a pending jump is settled before the position is read.
  walker->FindFooting();
  return walker->position + GetLift();
}

void NavAgent::SetNextPosition(Vec3 position) {
  if (!Accepts(*this, "a position", position) || IsOnLink()) return;
  walker->SlideTo(position - GetLift());
  // Reads the position back, since the slide may end short of the point asked for.
  if (movesTransform) GetTransform()->SetPosition(walker->position + GetLift());
}

bool NavAgent::Warp(Vec3 position) {
  if (!Accepts(*this, "a position", position)) return false;
  // Reaches two heights far, 4 for a height of 2. A miss returns before anything has changed.
  const std::optional<NavHit> hit = Navigation::FindNearest(position, 2.0f * height, GetFilter());
  if (!hit) return false;
  walker->JumpTo(hit->position);
  walker->ClearGoal();
  walker->velocity = {};
  GetTransform()->SetPosition(hit->position + GetLift());
  return true;
}

Vec3 NavAgent::GetVelocity() const { return walker->velocity; }

void NavAgent::SetVelocity(Vec3 velocity) {
  if (Accepts(*this, "a velocity", velocity)) walker->velocity = velocity;
}

bool NavAgent::SetDestination(Vec3 goal) {
  return Accepts(*this, "a destination", goal) && walker->SetGoal(goal);
}

bool NavAgent::SetPath(const NavPath& path) {
  if (path.status == NavPathStatus::Invalid || path.corners.empty()) return false;
  // Just the end is kept; the way there is planned anew, so the corners between are not binding.
  return SetDestination(path.corners.back());
}

void NavAgent::ResetPath() { walker->ClearGoal(); }
// A goal counts only while there is a mesh to stand on.
bool NavAgent::HasPath() const { return walker->FindFooting() && walker->goal; }

Vec3 NavAgent::GetSteeringTarget() const { return walker->FindSteeringTarget(); }
bool NavAgent::IsOnLink() const { return walker->crossing.has_value(); }
NavCrossing NavAgent::GetCrossing() const { return walker->crossing.value_or(NavCrossing()); }

void NavAgent::CompleteLink() {
  if (!IsOnLink()) return;
  // Must come first, as `GetNextPosition` then reads the far end.
  walker->CompleteCrossing();
  if (movesTransform) GetTransform()->SetPosition(GetNextPosition());
}

}  // namespace vp
