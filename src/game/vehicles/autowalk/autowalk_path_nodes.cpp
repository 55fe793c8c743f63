/*
 * Gives each kind of path node the pose at which the mech begins it: a waypoint its own, a jump
 * that of its start point, a spline one worked out from the curve. `BaseAutowalkPath` takes the
 * first node's pose as the start of the whole path.
 */
#include "game/vehicles/autowalk/autowalk_path_nodes.h"

#include "engine/scene/prelude.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {
namespace {

// How far along the spline its starting heading is taken, as a share of it.
constexpr float kSplineHeadingT = 0.1f;

}  // namespace

VP_DESCRIBE(BaseAutowalkPathNode, Component) {}

VP_DESCRIBE(WaypointAutowalkPathNode, BaseAutowalkPathNode) {}

VPTransform WaypointAutowalkPathNode::GetNodeOrigin() const {
  return {GetTransform()->GetPosition(), GetTransform()->GetRotation()};
}

VP_DESCRIBE(SplineAutowalkPathNode, BaseAutowalkPathNode) { VP_FIELDS(_spline); }

// Position and heading come from different places on the curve: the point at 0, the tangent at
// 0.1.
VPTransform SplineAutowalkPathNode::GetNodeOrigin() const {
  return {_spline->GetPoint(0.0f),
          Quat::LookRotation(_spline->GetTangent(kSplineHeadingT), Vec3::Up())};
}

VP_DESCRIBE(JumpAutowalkPathNode, BaseAutowalkPathNode) { VP_FIELDS(_jumpStart, _jumpGoal); }

VPTransform JumpAutowalkPathNode::GetNodeOrigin() const {
  return {_jumpStart->GetPosition(), _jumpStart->GetRotation()};
}

}  // namespace vp
