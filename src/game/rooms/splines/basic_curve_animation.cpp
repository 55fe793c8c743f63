/*
 * Moves the object by a tween whose callback places it anew from t, so no position is carried from
 * one call to the next.
 */
#include "game/rooms/splines/basic_curve_animation.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/tweens.h"

namespace vp {

VP_DESCRIBE(BasicCurveAnimation, Component) { VP_FIELDS(lerpCurve, elapsedTime, _offSetMovement); }

void BasicCurveAnimation::StartCurveAnimation(Ref<Transform> target, Vec3 from,
                                              TaskFinished taskFinished, float lerpTime) {
  // Resolved before the routine starts, so the flight keeps one fixed start while the object
  // moves.
  if (from == Vec3::Zero()) from = GetTransform()->GetPosition();
  GlobalCoroutineContainer::AddThread(C_Fly(target, from, std::move(taskFinished), lerpTime),
                                      *this);
}

Routine BasicCurveAnimation::C_Fly(Ref<Transform> target, Vec3 from, TaskFinished taskFinished,
                                   float lerpTime) {
  const auto place = [this, target, from](float t) {
    // The target's position is read on each call, which is how a moving target is followed.
    const Vec3 onLine = Lerp(from, target->GetPosition(), t);
    GetTransform()->SetPosition(onLine + lerpCurve.Evaluate(t) * _offSetMovement);
  };
  co_yield ZoExtensions::zoTween(*this, place, lerpTime);
  // Reached only once the tween has ended.
  if (taskFinished) taskFinished(true);
}

}  // namespace vp
