#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class DeprecatedAudioEvent;
class ObjectLaunchButton;
class RigidBody;

/// A hatch that opens, fires a ball straight up, and swallows its button's balls while it is open.
class BallLaunch final : public Component {
 public:
  bool IsOpen() const { return open; }
  void SetOpen(bool isOpen);
  /// Abandons a launch that is under way.
  void Launch(Ref<RigidBody> projectile);

 private:
  VP_DESCRIBED(BallLaunch);

  void WhenStarted() override { SetOpen(false); }
  void EveryFrame() override;
  void WhenTriggerEntered(Collider& other) override;
  void MoveHatch(bool toOpen);
  Routine C_Launch(Ref<RigidBody> projectile);

  Ref<Transform> launchTransform;
  float launchPower = 0.0f;  // metres a second
  Ref<SceneObject> hatch;
  Ref<DeprecatedAudioEvent> openSound;
  Ref<DeprecatedAudioEvent> closeSound;
  Ref<DeprecatedAudioEvent> fireSound;
  Ref<ObjectLaunchButton> button;

  RoutineHandle launchThread;
  Quat targetRotation;
  bool open = false;
  Ref<RigidBody> currProjectile;
};

}  // namespace vp
