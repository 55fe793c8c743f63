#pragma once

#include "engine/scene/component.h"
#include "game/core/math/vp_transform.h"

namespace vp {

namespace Curvanta {
class BezierSpline;
}

/// One stretch of an autowalk path, walked by `AutoMechMovementController::SetPathNode`.
class BaseAutowalkPathNode : public Component {
 public:
  /// Where the mech stands as the node begins.
  virtual VPTransform GetNodeOrigin() const = 0;

 private:
  VP_DESCRIBED(BaseAutowalkPathNode);
};

/// Walk to this object's position.
class WaypointAutowalkPathNode final : public BaseAutowalkPathNode {
 public:
  VPTransform GetNodeOrigin() const override;
  Ref<Transform> GetWaypoint() const { return GetTransform(); }

 private:
  VP_DESCRIBED(WaypointAutowalkPathNode);
};

/// Walk along a spline, from the point nearest the mech to its end.
class SplineAutowalkPathNode final : public BaseAutowalkPathNode {
 public:
  /// At the spline's start, looking along it a little way in.
  VPTransform GetNodeOrigin() const override;
  Ref<Curvanta::BezierSpline> GetSpline() const { return _spline; }

 private:
  VP_DESCRIBED(SplineAutowalkPathNode);

  Ref<Curvanta::BezierSpline> _spline;
};

/// Walk to the jump's start, then leap to its goal.
class JumpAutowalkPathNode final : public BaseAutowalkPathNode {
 public:
  VPTransform GetNodeOrigin() const override;
  Ref<Transform> GetJumpStart() const { return _jumpStart; }
  Ref<Transform> GetJumpGoal() const { return _jumpGoal; }

 private:
  VP_DESCRIBED(JumpAutowalkPathNode);

  Ref<Transform> _jumpStart;
  Ref<Transform> _jumpGoal;
};

}  // namespace vp
