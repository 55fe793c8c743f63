/*
 * Runs a grow or a shrink as a coroutine that tweens a uniform scale. One handle serves both
 * directions, so a change must finish before the next can start. The flag isUp turns at the start
 * of a change, not at its end.
 */
#include "game/npc/identity/scale_object.h"

#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"

namespace vp {

VP_DESCRIBE(ScaleObject, Component) {
  VP_FIELDS(easeIn, easeOut, scaleRoot, speed);
  VP_OPERATIONS(ScaleUp, ScaleDown);
}

float ScaleObject::GetEaseOut(EaseType ease, float t, float start, float end) {
  switch (ease) {
    case EaseType::Linear:
      return Easing::linear(start, end, t);
    case EaseType::Bounce:
      return Easing::easeOutBounce(start, end, t);
    case EaseType::Elastic:
      return Easing::easeOutElastic(start, end, t);
    case EaseType::Quad:
      return Easing::easeOutQuad(start, end, t);
  }
  // Reached only by a value outside the enum; it gives the plain progress and ignores start and
  // end.
  return t;
}

float ScaleObject::GetEaseIn(EaseType ease, float t, float start, float end) {
  switch (ease) {
    case EaseType::Linear:
      return Easing::linear(start, end, t);
    case EaseType::Bounce:
      return Easing::easeInBounce(start, end, t);
    case EaseType::Elastic:
      return Easing::easeInElastic(start, end, t);
    case EaseType::Quad:
      return Easing::easeInQuad(start, end, t);
  }
  return t;
}

void ScaleObject::ScaleUp() {
  // A request during a change is dropped, not queued, so the caller must ask again.
  if (!easeRoutine.IsActive()) easeRoutine = GlobalCoroutineContainer::AddThread(ScaleIn(), this);
}

void ScaleObject::ScaleDown() {
  if (!easeRoutine.IsActive()) easeRoutine = GlobalCoroutineContainer::AddThread(ScaleOut(), this);
}

Routine ScaleObject::ScaleIn() {
  isUp = true;
  const auto grow = [this](float t) {
    // Growing takes its type from easeIn but uses the ease-out curves; shrinking does the reverse.
    scaleRoot->SetLocalScale(Vec3::Splat(GetEaseOut(easeIn, t, 0.0f, 1.0f)));
  };
  co_yield ZoExtensions::zoTween(this, grow, speed);
  // Sets the exact final size, whatever the last step of the tween gave.
  scaleRoot->SetLocalScale(Vec3::One());
}

Routine ScaleObject::ScaleOut() {
  isUp = false;
  const auto shrink = [this](float t) {
    // Begins at full size whatever the current scale is, so shrinking a hidden object would first
    // make it jump to 1.
    scaleRoot->SetLocalScale(Vec3::Splat(GetEaseIn(easeOut, t, 1.0f, 0.0f)));
  };
  co_yield ZoExtensions::zoTween(this, shrink, speed);
  scaleRoot->SetLocalScale(Vec3::Zero());
}

}  // namespace vp
