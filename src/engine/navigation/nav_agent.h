#pragma once

#include <memory>

#include "engine/navigation/navigation.h"
#include "engine/scene/component.h"

namespace vp {

class NavLink;
namespace navigation {
class Walker;
}

/// The link that an agent stands on, with its ends in the order in which the agent takes them.
struct NavCrossing {
  Ref<NavLink> link;
  Vec3 from;
  Vec3 to;
};

/// Walks a simulated position over a navigation mesh, once a frame after `EveryFrame`. It moves its
/// transform only where told to. Paths are found within the call, so none is ever pending.
class NavAgent final : public Component {
 public:
  NavAgent();
  ~NavAgent() override;

  bool IsOnMesh() const;
  /// The simulated position, `baseOffset` (scaled) above the mesh.
  Vec3 GetNextPosition() const;
  /// Slides it there over the mesh, or puts it on the mesh anew if the point is far or on another
  /// floor. Keeps the destination. Ignored while it stands on a link.
  void SetNextPosition(Vec3 position);
  /// Puts it and its transform on the mesh near the point and drops its path. False if none is
  /// near.
  bool Warp(Vec3 position);
  Vec3 GetVelocity() const;
  void SetVelocity(Vec3 velocity);

  /// Cheap enough for every frame. A goal out of reach gives a partial path. False when the agent
  /// or the goal is nowhere near a mesh.
  bool SetDestination(Vec3 goal);
  /// Heads for the path's end.
  bool SetPath(const NavPath& path);
  void ResetPath();
  /// From a destination being set until the path is reset or the agent is disabled.
  bool HasPath() const;
  /// The next corner of its path.
  Vec3 GetSteeringTarget() const;
  NavFilter GetFilter() const { return {areaMask, agentType}; }

  bool IsOnLink() const;
  /// Empty unless it is on a link.
  NavCrossing GetCrossing() const;
  /// Puts it at the link's far end, from where it walks on.
  void CompleteLink();

  int agentType = 0;
  AreaMask areaMask = kAllAreas;
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0.0f;
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;  ///< Degrees per second.
  float stoppingDistance = 0.0f;
  bool movesTransform = true;
  bool turnsTransform = true;
  /// When off, it waits at the near end of a link for `CompleteLink`.
  bool crossesLinks = false;

 private:
  VP_DESCRIBED(NavAgent);
  friend class navigation::Walker;

  void WhenEnabled() override;
  void WhenDisabled() override;
  /// From the mesh up to the simulated position.
  Vec3 GetLift() const;

  std::unique_ptr<navigation::Walker> walker;
};

}  // namespace vp
