#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

/// The door of the merge hotel's lobby. It starts unlocked, and stands open while it is.
class LobbyDoorController final : public Component {
 public:
  /// The blocker changes at once, and the door follows.
  void SetDoorState(bool isLocked);

 private:
  VP_DESCRIBED(LobbyDoorController);

  void WhenWoken() override { SetDoorState(false); }
  Quat GetGoal() const;
  Routine C_Swing();

  Ref<Transform> _doorRoot;
  // The local rotations of these are the door's poses.
  Ref<Transform> _doorOpenGoal;
  Ref<Transform> _doorClosedGoal;
  float _doorSwingSpeed = 30.0f;
  Ref<SceneObject> _blockingCollider;
  Ref<SceneObject> _changeAreaRoot;  // what lies beyond

  bool _isLocked = false;
  RoutineHandle _doorSwingRoutine;
};

/// The hotel's entrance as the district sees it: one of two models, and the trigger that leads in.
class RLDMergeHotelDoor final : public Component {
 public:
  void SetState(bool isOpen);

 private:
  VP_DESCRIBED(RLDMergeHotelDoor);

  Ref<SceneObject> _loadMergeHotelTrigger;
  Ref<SceneObject> _hotelClosedDoorObj;
  Ref<SceneObject> _hotelOpenDoorObj;
};

}  // namespace vp
