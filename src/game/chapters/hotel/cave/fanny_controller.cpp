/*
 * Flies an object to a spot near the mech's eye and fades it out, each as a routine on the global
 * container so that callers return at once. MoveFanny fixes its goal at the start, glides there
 * and reports through its callback, from which a caller can begin FadeOutNow. The material group
 * taken on waking carries the fade and returns to its pool on destruction.
 */
#include "game/chapters/hotel/cave/fanny_controller.h"

#include "engine/animation/animator.h"
#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(FannyController, Component) {
  VP_FIELDS(animator, startPoint, timeMove, renderersToChange);
  VP_OPERATIONS(SetAnimation, FadeOutNow);
  // The scene cannot supply a completion callback, so this wrapper calls the method with its
  // default empty one.
  VP_OPERATION_AS("MoveFannyNow", [](FannyController& fanny) { fanny.MoveFannyNow(); });
}

namespace {

const NameHash kWalk("Walk");
const NameHash kReclasp("Reclasp");
const NameHash kUnclasp("Unclasp");
const PropertyId kAlphaMod("_AlphaMod");

// Where the pack stops, from the mech's eye.
constexpr float kAheadOfEye = 0.5f;
constexpr float kBelowEye = 1.0f;

}  // namespace

void FannyController::WhenWoken() {
  materialGroup = VPMaterialManager::GetNewMaterialGroup(*this, true);
}

void FannyController::WhenDestroyed() {
  // The field is emptied before the group goes back, so a later null check here finds no group.
  if (materialGroup) std::exchange(materialGroup, nullptr)->ReturnToPool();
}

void FannyController::SetAnimation(FannyState state) {
  switch (state) {
    case FannyState::Walking:
      if (animator) animator->SetTrigger(kWalk);
      break;
    case FannyState::Reclasp:
      if (animator) animator->SetTrigger(kReclasp);
      break;
    case FannyState::Unclasp:
      if (animator) animator->SetTrigger(kUnclasp);
      break;
    case FannyState::None:
      break;
    default:
      // An unknown value leaves currState as it was, whereas None is recorded without firing a
      // trigger.
      return;
  }
  currState = state;
}

void FannyController::MoveFannyNow(std::function<void(bool)> TaskFinished) {
  GlobalCoroutineContainer::AddThread(MoveFanny(std::move(TaskFinished)), this);
}

void FannyController::FadeOutNow(float seconds) {
  GlobalCoroutineContainer::AddThread(ColorLerp(seconds), this);
}

Routine FannyController::MoveFanny(std::function<void(bool)> TaskFinished) {
  const Ref<Transform> self = GetTransform();
  Vec3 end = self->GetPosition();
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech; mech && mech->eyeHitDetector) {
    const Ref<Transform> eye = mech->eyeHitDetector->GetTransform();
    // For an eye 2 m up with a level gaze, the goal is 0.5 m ahead at a height of 1 m. It is read
    // once, so the flight does not follow a moving mech.
    end = eye->GetPosition() + eye->GetForward() * kAheadOfEye - eye->GetUp() * kBelowEye;
  }
  const Vec3 start = startPoint ? startPoint->GetPosition() : self->GetPosition();
  const Vec3 toEnd = end - self->GetPosition();
  const Quat endRotation =
      toEnd.LengthSquared() > 0.0f ? Quat::LookRotation(toEnd) : self->GetRotation();
  for (float elapsed = 0.0f; elapsed < timeMove; elapsed += Time::Delta()) {
    const float t = elapsed / timeMove;
    self->SetPosition(Lerp(start, end, t));
    // The turn starts from the current rotation each frame while t grows, so it closes in faster
    // than the linear glide.
    self->SetRotation(Slerp(self->GetRotation(), endRotation, t));
    co_yield Wait::NextFrame();
  }
  // The loop stops before t reaches 1, so the exact pose is set here. A timeMove of 0 skips the
  // loop, and with it the division, and arrives at once.
  self->SetPosition(end);
  self->SetRotation(endRotation);
  if (TaskFinished) TaskFinished(true);
}

Routine FannyController::ColorLerp(float seconds) {
  if (materialGroup) {
    for (const Ref<Renderer>& renderer : renderersToChange) {
      if (renderer) materialGroup->AddRenderer(renderer);
    }
    materialGroup->SetBlendMode(BlendModes::AlphaBlend);
  }
  for (float elapsed = 0.0f; elapsed < seconds; elapsed += Time::Delta()) {
    if (materialGroup)
      materialGroup->SetFloat(kAlphaMod, Math::Lerp(1.0f, 0.0f, elapsed / seconds));
    co_yield Wait::NextFrame();
  }
  if (materialGroup) materialGroup->SetFloat(kAlphaMod, 0.0f);
  GetSceneObject()->SetActive(false);
}

}  // namespace vp
