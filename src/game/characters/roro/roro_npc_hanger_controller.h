#pragma once

#include <functional>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

/// The hangar hatch of the mech seen from outside, and what it takes in.
class RoroNpcHangerController final : public Component {
 public:
  using StateCallback = std::function<void(bool isOpen)>;

  Ref<Transform> _hangerTransformRoot;  ///< The moving hatch.
  Ref<Transform> _hangerSpawnParent;
  Vec3 _hangerOpenLocalPos;       ///< Closed is the local origin.
  float _hangerMoveSpeed = 1.0f;  ///< metres per second
  bool _isOpen = false;

  /// A request during a move only changes where it goes: every waiting callback hears the state
  /// finally reached.
  void SetOpenState(bool isOpen, StateCallback onStateComplete);
  void AddObjectToHanger(Ref<Transform> objRoot);

 private:
  VP_DESCRIBED(RoroNpcHangerController);

  Routine C_Move();

  RoutineHandle _moveRoutine;
  StateCallback _onStateComplete;
};

}  // namespace vp
