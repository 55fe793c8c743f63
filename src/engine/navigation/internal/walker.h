#pragma once

#include <DetourPathCorridor.h>

#include "engine/navigation/internal/baked_mesh.h"
#include "engine/navigation/nav_agent.h"

namespace vp::navigation {

/// The simulation behind a `NavAgent`. Its positions lie on the mesh, without the base offset.
class Walker {
 public:
  explicit Walker(NavAgent& owner) : agent(owner) {}
  static Walker& Of(const NavAgent& agent) { return *agent.walker; }

  /// The mesh that it stands on, found again if that has changed; null when there is none.
  BakedMesh* FindFooting();
  /// Leaves the mesh, to look for one near the point when next asked.
  void JumpTo(Vec3 point);
  void SlideTo(Vec3 point);

  bool SetGoal(Vec3 point);
  void ClearGoal();
  float MeasureRemaining();
  Vec3 FindSteeringTarget();
  void CompleteCrossing();

  /// One frame: steers, moves, and carries the transform along if the agent says so.
  void Advance(float seconds);

  Vec3 position;
  Vec3 velocity;
  std::optional<Vec3> goal;
  Vec3 pathEnd;
  NavPathStatus status = NavPathStatus::Invalid;
  std::optional<NavCrossing> crossing;

 private:
  struct Corner {
    Vec3 position;
    dtPolyRef link = 0;  // the one that starts there
  };

  void StandAt(const Place& place);
  void Plan(BakedMesh& mesh);
  void MoveOverMesh(BakedMesh& mesh, Vec3 point);
  Corner FindNextCorner(BakedMesh& mesh);
  void Walk(BakedMesh& mesh, float seconds);
  bool TryStartCrossing(BakedMesh& mesh, const Corner& corner, float seconds);
  void Cross(float seconds);
  void CarryTransform(float seconds);

  NavAgent& agent;
  Ref<NavSurface> surface;
  int meshVersion = 0;
  AreaMask plannedAreas = kAllAreas;
  std::unique_ptr<dtPathCorridor> corridor;  // made on first use: templates need none
};

}  // namespace vp::navigation
