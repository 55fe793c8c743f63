/*
 * Derives world points for navigation from an agent's position and from the ends of a link, which
 * are stored in the link's local space.
 */
#pragma once

#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_link.h"
#include "engine/scene/transform.h"

namespace vp::ZoExtensions {

/// The point of the navigation mesh under the agent.
inline Vec3 GetRootPos(const NavAgent& agent) {
  // An offset of 0.5 on an agent with scale 2 lifts it by 1 world unit.
  const float lift = agent.baseOffset * agent.GetTransform()->GetLossyScale().x;
  return agent.GetNextPosition() - Vec3::Up() * lift;
}

inline Vec3 GetStartPointWorld(const NavLink& link) {
  return link.GetTransform()->TransformPoint(link.GetLocalStart());
}

inline Vec3 GetEndPointWorld(const NavLink& link) {
  return link.GetTransform()->TransformPoint(link.GetLocalEnd());
}

}  // namespace vp::ZoExtensions
