/*
 * Moves one agent over the baked meshes, with a Detour corridor that holds the polygons from its
 * position towards its goal. Advance takes in outside moves of the transform, finds footing, walks
 * or crosses a link, and writes the transform back. The corridor's references hold for one mesh
 * version only, so FindFooting comes before any use of the mesh; it stands the agent anew and
 * plans again after a change. While `crossing` is set the agent is on a link, and its corridor
 * already waits at the far end.
 */
#include "engine/navigation/internal/walker.h"

#include <utility>

#include "engine/navigation/internal/avoidance.h"
#include "engine/scene/transform.h"

namespace vp::navigation {
namespace {

/// A goal that moves less keeps its path.
constexpr float kSameGoal = 0.01f;
/// A slide that ends this near to its aim, seen from above, has arrived.
constexpr float kSlideTolerance = 0.05f;
/// It brakes for this share of the stopping distance, and so is sure to get within it.
constexpr float kBrakingShare = 0.9f;

float LevelDistance(Vec3 a, Vec3 b) { return Distance(a.XZ(), b.XZ()); }

}  // namespace

BakedMesh* Walker::FindFooting() {
  if (!agent.IsActiveAndEnabled()) return nullptr;
  if (surface && surface->IsActiveAndEnabled()) {
    BakedMesh& mesh = BakedMesh::Of(*surface);
    // Of may have just rebuilt the mesh, so the versions are compared after it. An agent on a link
    // stands on no polygon, and a new mesh can wait until it lands.
    if (crossing || (mesh.GetVersion() == meshVersion && plannedAreas == agent.areaMask))
      return &mesh;
  }
  surface = nullptr;
  const Place place = BakedMesh::FindOnAny(position, 2.0f * agent.height, agent.GetFilter());
  if (!place) return nullptr;
  StandAt(place);
  return &BakedMesh::Of(*surface);
}

void Walker::StandAt(const Place& place) {
  if (!corridor) {
    corridor = std::make_unique<dtPathCorridor>();
    corridor->init(BakedMesh::kLongestRoute);
  }
  BakedMesh& mesh = BakedMesh::Of(*place.surface);
  surface = place.surface;
  meshVersion = mesh.GetVersion();
  plannedAreas = agent.areaMask;
  position = place.position;
  crossing.reset();
  corridor->reset(place.polygon, &position.x);
  // The reset leaves a corridor of a single polygon, so the way to the goal must be found again.
  if (goal) Plan(mesh);
}

// Without a surface, the next FindFooting searches around the new point and plans again; the goal
// is kept.
void Walker::JumpTo(Vec3 point) {
  position = point;
  surface = nullptr;
  crossing.reset();
}

void Walker::MoveOverMesh(BakedMesh& mesh, Vec3 point) {
  const dtQueryFilter filter = mesh.MakeFilter(agent.areaMask);
  // The corridor slides along the mesh's edges, so the agent may end up short of the point.
  corridor->movePosition(&point.x, &mesh.GetQuery(), &filter);
  // The corridor keeps a stale height on a polygon's very edge.
  mesh.GetQuery().closestPointOnPoly(corridor->getFirstPoly(), corridor->getPos(), &position.x,
                                     nullptr);
}

void Walker::SlideTo(Vec3 point) {
  if (crossing) return;
  BakedMesh* mesh = FindFooting();
  if (!mesh) return JumpTo(point);
  MoveOverMesh(*mesh, point);
  // Moving along the mesh disregards height: an agent under a bridge could arrive right below a
  // point on top of it.
  const bool isSameFloor = Math::Abs(position.y - point.y) < agent.height / 2;
  if (isSameFloor && LevelDistance(position, point) < kSlideTolerance) return;

  const Place place = BakedMesh::FindOnAny(point, 2.0f * agent.height, agent.GetFilter());
  if (!place) return JumpTo(point);
  // Another place is taken only if it is clearly nearer. Otherwise the point is off the mesh, and
  // the agent stays at the edge that it slid to.
  if (place.distance < Distance(position, point) - kSlideTolerance) StandAt(place);
}

bool Walker::SetGoal(Vec3 point) {
  BakedMesh* mesh = FindFooting();
  if (!mesh) return false;
  if (goal && Distance(*goal, point) < kSameGoal) return true;
  goal = point;
  if (!crossing) Plan(*mesh);  // the way on from a link is planned at its far end
  // Plan drops a goal to which there is no route, so this tells whether one was found.
  return goal.has_value();
}

void Walker::Plan(BakedMesh& mesh) {
  const dtPolyRef here = corridor->getFirstPoly();
  const Route route = mesh.FindRoute({surface, here, position}, *goal, agent.areaMask);
  if (route.status == NavPathStatus::Invalid) return ClearGoal();
  status = route.status;
  pathEnd = route.end;
  // The corridor copies the polygons, which it must, since the next route found overwrites their
  // list.
  corridor->setCorridor(&pathEnd.x, route.polygons.data(), int(route.polygons.size()));
}

void Walker::ClearGoal() {
  goal.reset();
  status = NavPathStatus::Invalid;
  // A surface implies a corridor, because StandAt provides both.
  if (surface) corridor->reset(corridor->getFirstPoly(), &position.x);
}

float Walker::MeasureRemaining() {
  BakedMesh* mesh = FindFooting();
  if (!mesh || !goal) return 0.0f;
  // The way on from the link is not planned yet, so a straight line stands in for it.
  if (crossing) return Distance(position, crossing->to) + Distance(crossing->to, pathEnd);
  return mesh->MeasureStraightPath(position, pathEnd,
                                   std::span(corridor->getPath(), corridor->getPathCount()));
}

Walker::Corner Walker::FindNextCorner(BakedMesh& mesh) {
  constexpr int kLookAhead = 4;
  Vec3 corners[kLookAhead];
  unsigned char flags[kLookAhead];
  dtPolyRef polygons[kLookAhead];
  const dtQueryFilter filter = mesh.MakeFilter(agent.areaMask);
  // Detour leaves out corners that the agent has all but reached, so none at all means that only
  // the end remains.
  if (corridor->findCorners(&corners[0].x, flags, polygons, kLookAhead, &mesh.GetQuery(),
                            &filter) == 0) {
    return {pathEnd};
  }
  return {corners[0], flags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION ? polygons[0] : 0};
}

Vec3 Walker::FindSteeringTarget() {
  BakedMesh* mesh = FindFooting();
  if (crossing) return crossing->to;
  return mesh && goal ? FindNextCorner(*mesh).position : position;
}

bool Walker::TryStartCrossing(BakedMesh& mesh, const Corner& corner, float seconds) {
  // At least the length of one step, so that a fast agent does not run past the link: at 10 m/s
  // and 0.1 s that is 1 m.
  const float reach = Math::Max(agent.radius, velocity.Length() * seconds, kSlideTolerance);
  if (!corner.link || LevelDistance(position, corner.position) > reach) return false;
  dtPolyRef passed[2];
  NavCrossing next{mesh.GetLink(corner.link)};
  // On success this also moves the corridor to the far side of the link.
  if (!corridor->moveOverOffmeshConnection(corner.link, passed, &next.from.x, &next.to.x,
                                           &mesh.GetQuery())) {
    return false;
  }
  crossing = next;
  velocity = {};
  return true;
}

void Walker::CompleteCrossing() {
  if (!crossing) return;
  JumpTo(crossing->to);
  // Stands the agent at the far end, which plans the rest of the way if there is a goal.
  FindFooting();
}

void Walker::Cross(float seconds) {
  position = MoveTowards(position, crossing->to, agent.speed * seconds);
  // The exact comparison needs MoveTowards to land precisely on its target.
  if (position == crossing->to) CompleteCrossing();
}

void Walker::Walk(BakedMesh& mesh, float seconds) {
  Vec3 wanted;
  float fastest = Math::kInfinity;
  if (goal) {
    const Corner corner = FindNextCorner(mesh);
    if (TryStartCrossing(mesh, corner, seconds)) return;
    const float remaining = MeasureRemaining();
    const float brakingRoom = Math::Max(remaining - kBrakingShare * agent.stoppingDistance, 0.0f);
    // The highest speed from which it can still stop in the room left: with an acceleration of 8
    // and 1 m of room, the root of 16, so 4 m/s. The second limit keeps one step from overshooting
    // the end.
    fastest = Math::Min(Math::Sqrt(2.0f * agent.acceleration * brakingRoom), remaining / seconds);
    if (remaining > agent.stoppingDistance) {
      wanted = (corner.position - position).WithY(0.0f).Normalized() * agent.speed;
      wanted = SteerRoundObstacles(agent, position, corner.position, wanted, [&](Vec3 point) {
        // There is room at a point if the nearest place on the mesh lies almost straight above or
        // below it.
        const Place place = mesh.Find(point, agent.height / 2, agent.areaMask);
        return place && LevelDistance(place.position, point) < kSlideTolerance;
      });
    }
  }
  velocity = MoveTowards(velocity.WithY(0.0f), wanted, agent.acceleration * seconds);
  // Clamped after the acceleration, so that braking for the end is not held back by it.
  velocity = ClampLength(velocity, fastest);
  if (!velocity.IsFinite()) {
    // Cleared before the failure, so that a bad number does not live on into the next step.
    velocity = {};
    Fail("its speed or acceleration is not a usable number");
  }
  if (velocity == Vec3::Zero()) return;

  const Vec3 start = position;
  const Vec3 move = StopAtObstacles(agent, position, velocity * seconds);
  MoveOverMesh(mesh, start + move);
  const Vec3 made = (position - start).WithY(0.0f);
  // Speed lost at an edge of the mesh is lost here too. If the whole move was made, it is used as
  // it is, free of the rounding in the difference of two positions.
  velocity = (Distance(made, move) < 1e-4f ? move : made) / seconds;
}

void Walker::CarryTransform(float seconds) {
  Transform& transform = *agent.GetTransform();
  if (agent.movesTransform) transform.SetPosition(position + agent.GetLift());
  // The velocity is zero on a link, so the agent keeps its heading across it.
  if (agent.turnsTransform && velocity != Vec3::Zero()) {
    transform.SetRotation(RotateTowards(transform.GetRotation(), Quat::LookRotation(velocity),
                                        agent.angularSpeed * seconds));
  }
}

void Walker::Advance(float seconds) {
  if (agent.movesTransform) {
    const Vec3 feet = agent.GetTransform()->GetPosition() - agent.GetLift();
    if (Distance(feet, position) > kSlideTolerance) SlideTo(feet);  // something else has moved it
  }
  BakedMesh* mesh = FindFooting();
  // Without footing the agent stands still, and its transform is left alone.
  if (!mesh) {
    velocity = {};
    return;
  }
  if (!crossing) {
    Walk(*mesh, seconds);
  } else if (agent.crossesLinks) {
    Cross(seconds);
  } else {
    return;  // whoever takes it across has the transform meanwhile
  }
  CarryTransform(seconds);
}

}  // namespace vp::navigation
