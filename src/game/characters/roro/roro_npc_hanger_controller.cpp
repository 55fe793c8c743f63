/*
 * Slides the hatch between its closed and open positions with one routine at a time: SetOpenState
 * records the wanted state, and C_Move reads it afresh each frame until the hatch arrives. Waiting
 * callbacks are chained in the order of the requests and run once, on arrival. AddObjectToHanger
 * snaps an object onto the spawn parent.
 */
#include "game/characters/roro/roro_npc_hanger_controller.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

namespace {

constexpr float kArrivalDistance = 0.05f;  // metres

}  // namespace

VP_DESCRIBE(RoroNpcHangerController, Component) {
  VP_FIELDS(_hangerTransformRoot, _hangerSpawnParent, _hangerOpenLocalPos, _hangerMoveSpeed);
  // Changes as soon as a move is asked for, so during a move it shows the state wanted, not where
  // the hatch is.
  VP_READOUT("_isOpen", self._isOpen);
}

void RoroNpcHangerController::SetOpenState(bool isOpen, StateCallback onStateComplete) {
  _isOpen = isOpen;
  if (onStateComplete) {
    _onStateComplete = [earlier = std::move(_onStateComplete),
                        later = std::move(onStateComplete)](bool reached) {
      if (earlier) earlier(reached);
      later(reached);
    };
  }
  if (_moveRoutine.IsActive()) return;
  _moveRoutine = GlobalCoroutineContainer::AddThread(C_Move(), this);
}

Routine RoroNpcHangerController::C_Move() {
  while (true) {
    const Vec3 target = _isOpen ? _hangerOpenLocalPos : Vec3::Zero();
    const Vec3 at = _hangerTransformRoot->GetLocalPosition();
    const float distance = Distance(at, target);
    // Dividing by the distance left keeps the speed constant: 2 m away at 1 m/s, a 0.02 s frame
    // gives a step of 0.01, which is 0.02 m. At distance 0 the step is 1, which avoids the
    // division.
    const float step = distance > 0.0f ? Time::Delta() * _hangerMoveSpeed / distance : 1.0f;
    _hangerTransformRoot->SetLocalPosition(Lerp(at, target, step));
    if (distance <= kArrivalDistance) {
      _hangerTransformRoot->SetLocalPosition(target);
      // Callback and handle are both cleared before the call, so a callback can ask for another
      // move and have it start.
      const StateCallback done = std::exchange(_onStateComplete, nullptr);
      _moveRoutine = {};
      if (done) done(_isOpen);
      co_return;
    }
    co_yield Wait::NextFrame();
  }
}

void RoroNpcHangerController::AddObjectToHanger(Ref<Transform> objRoot) {
  objRoot->SetParent(_hangerSpawnParent);
  objRoot->SetLocalPosition(Vec3::Zero());
  objRoot->SetLocalRotation(Quat::Identity());
}

}  // namespace vp
