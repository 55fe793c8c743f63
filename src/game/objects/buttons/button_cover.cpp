/*
 * Sets the cover's local angles, either at once and silently or through a swing of one second that
 * replaces any swing still under way.
 */
#include "game/objects/buttons/button_cover.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/routines/tweens.h"

namespace vp {
namespace {

constexpr float kSwingSeconds = 1.0f;

}  // namespace

VP_DESCRIBE(ButtonCover, Component) {
  VP_FIELDS(openLocalEuler, closedLocalEuler, closeSFX, openSFX, startOpen);
  VP_OPERATIONS(Open, Close);
}

void ButtonCover::OpenCloseInternal(bool open, bool animated, float delay) {
  const Vec3 target = open ? openLocalEuler : closedLocalEuler;
  if (!animated) {
    GetTransform()->SetLocalEuler(target);
    return;
  }
  // Two swings at once would both write the angles, so the old one stops first and the new one
  // starts from wherever that left the cover.
  OpenCloseRoutine.StopIfActive();
  OpenCloseRoutine = GlobalCoroutineContainer::AddThread(C_Swing(target, delay), this);
  if (const auto sound = open ? openSFX : closeSFX) sound->PlayOnSelf();
}

Routine ButtonCover::C_Swing(Vec3 target, float delay) {
  // Read before the wait, so the swing blends from the angles held before the delay.
  const Vec3 from = GetTransform()->GetLocalEuler();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  const auto step = [this, from, target](float t) {
    GetTransform()->SetLocalEuler(Lerp(from, target, Easing::easeOutElastic(0.0f, 1.0f, t)));
  };
  co_yield ZoExtensions::zoTween(this, step, kSwingSeconds);
}

}  // namespace vp
