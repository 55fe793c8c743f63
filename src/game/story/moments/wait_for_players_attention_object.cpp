/*
 * Tests whether the player has looked at a collider for long enough, by casting a ray along the
 * camera's view and adding up the time that it hits. A caller can poll the object, which advances
 * its own timers, or start a routine, which works on a copy. Both ways share `Step`, and both also
 * end on a time-out.
 */
#include "game/story/moments/wait_for_players_attention_object.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/camera/vp_camera_access.h"

namespace vp {

VP_DESCRIBE(WaitForPlayersAttentionObject) {
  VP_FIELDS(_lookAtCollider, _attentionLength, _maxDistance, _goalTransform, _timeoutDuration);
}

WaitForPlayersAttentionObject::WaitForPlayersAttentionObject(Ref<Collider> lookAtCollider,
                                                             float attentionLength,
                                                             float maxDistance,
                                                             float timeoutDuration,
                                                             Ref<Transform> goalTransform)
    : _lookAtCollider(lookAtCollider),
      _attentionLength(attentionLength),
      _maxDistance(maxDistance),
      _goalTransform(goalTransform),
      _timeoutDuration(timeoutDuration) {}

// Polling does not reset the timers, so a second test with the same object needs this first.
void WaitForPlayersAttentionObject::ResetTimers() {
  _attentionTimer = 0.0f;
  _timeoutTimer = 0.0f;
}

// Meant for one call a frame, as each call adds a frame's time. True can also mean a time-out, and
// the length comes from the argument, not from the field.
bool WaitForPlayersAttentionObject::HasPlayerGivenAttention(float attentionLength) {
  ActivateCollider();
  Step();
  return _attentionTimer > attentionLength || HasTimedOut();
}

RoutineHandle WaitForPlayersAttentionObject::WaitForPlayersAttention(
    Ref<Component> routineOwner) const {
  return GlobalCoroutineContainer::AddThread(C_Wait(*this), routineOwner);
}

// Takes the test by value: the routine keeps its own copy, so the wait does not depend on the life
// of the object that started it.
Routine WaitForPlayersAttentionObject::C_Wait(WaitForPlayersAttentionObject test) {
  test.ActivateCollider();
  test.ResetTimers();
  while (true) {
    test.Step();
    if (test._attentionTimer >= test._attentionLength || test.HasTimedOut()) co_return;
    co_yield Wait::NextFrame();
  }
}

void WaitForPlayersAttentionObject::ActivateCollider() const {
  _lookAtCollider->GetSceneObject()->SetActive(true);
}

void WaitForPlayersAttentionObject::Step() {
  // The collider is moved before the ray is cast, so the gaze is tested against this frame's goal.
  if (_goalTransform) {
    _lookAtCollider->GetTransform()->SetPose(_goalTransform->GetPosition(),
                                             _goalTransform->GetRotation());
  }
  // The look must be unbroken. With a length of 0.3 and frames of 0.125 seconds, two hits reach
  // 0.25, a miss sets it back to 0, and three more hits are needed. The time-out runs on
  // regardless.
  _attentionTimer = IsLookedAt() ? _attentionTimer + Time::Delta() : 0.0f;
  _timeoutTimer += Time::Delta();
}

bool WaitForPlayersAttentionObject::IsLookedAt() const {
  const Ref<Transform> eye = VPCameraAccess::Get().GetMainCameraTransform();
  // No camera counts as looking away, so then only the time-out can end the wait.
  if (!eye) return false;
  // Things on other layers do not block the gaze, but another collider on this layer does if it is
  // hit first.
  const LayerMask ownLayer = LayerMask::Of(_lookAtCollider->GetSceneObject()->GetLayer());
  const Ray gaze{eye->GetPosition(), eye->GetForward()};
  return Physics::Raycast(gaze, _maxDistance, ownLayer).collider == _lookAtCollider;
}

}  // namespace vp
