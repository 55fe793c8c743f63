/*
 * Moves the object in a routine that raises one event before the first step and the other a frame
 * after the last.
 */
#include "game/render/staging/simple_moving_object.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(SimpleMovingObject, Component) {
  VP_FIELDS(target, travelTime, OnStartMove, OnFinishMove);
  VP_OPERATIONS(MoveToTargetOvelEvent);
}

void SimpleMovingObject::WhenWoken() { startPos = GetTransform()->GetPosition(); }

RoutineHandle SimpleMovingObject::MoveToTarget() {
  return GlobalCoroutineContainer::AddThread(C_MoveToTarget(), this);
}

Routine SimpleMovingObject::C_MoveToTarget() {
  OnStartMove.Raise();
  for (float progress = 0.0f; progress <= 1.0f;) {
    // A `travelTime` of zero or less ends the move in one step.
    progress += travelTime > 0.0f ? Time::Delta() / travelTime : Math::kInfinity;
    // The target is read anew in each frame, while the start stays fixed.
    GetTransform()->SetPosition(Lerp(startPos, target->GetPosition(), progress));
    co_yield Wait::NextFrame();
  }
  OnFinishMove.Raise();
}

}  // namespace vp
