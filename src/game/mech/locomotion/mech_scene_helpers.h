#pragma once

#include "engine/scene/transform.h"

namespace vp {

/// Lets a wired event put the mech's throttle to neutral.
class MechStopper final : public Component {
 public:
  void StopMech();

 private:
  VP_DESCRIBED(MechStopper);
};

/// Carries the mech along with its own transform. Put the mech under exterior control first.
class MechTransformFollower final : public Component {
 public:
  /// Switching on answers the blend to the follower's present pose, and switching off nothing.
  RoutineHandle SetMechFollow(bool isActive, float lerpDuration = 1.0f);

 private:
  VP_DESCRIBED(MechTransformFollower);

  void WhenEnabled() override;
  void EveryPhysicsStep() override;
  Routine C_BlendIn(float lerpDuration);

  bool _lockPosition = true;
  bool _lockRotation = true;
  bool _isActive = false;
  Ref<Transform> _followRoot;
  Ref<Transform> _mechRoot;
  RoutineHandle blend;
};

}  // namespace vp
