/*
 * Counts how long an object has been left away from its start, then moves it back by setting its
 * pose frame by frame. Whether returnFrom is set decides between waiting and gliding, and a grab
 * cancels both.
 */
#include "game/objects/behaviors/return_object_to_position.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

/// Metres from its start within which it counts as at home.
constexpr float kHomeRadius = 0.5f;
// Summed float steps can end a hair short of 1.
constexpr float kArrived = 0.99999f;

}  // namespace

VP_DESCRIBE(ReturnObjectToPosition, Component) {
  VP_FIELDS(_VPObjectScript, timeBeforeReturningToPosition, timeToReturnToPosition, outsideOnly);
}

void ReturnObjectToPosition::WhenStarted() { startPose = *GetTransform(); }

void ReturnObjectToPosition::AfterFrame() {
  // Wait and glide are only paused in here, not reset.
  if (outsideOnly && _VPObjectScript->isInside) return;
  if (_VPObjectScript->isGrabbed) {
    notGrabbedTimer = 0.0f;
    returnFrom.reset();
    return;
  }
  // CountWait may set returnFrom, and the glide then takes its first step in the same frame.
  if (!returnFrom) CountWait();
  if (returnFrom) Glide();
}

void ReturnObjectToPosition::CountWait() {
  const bool isHome = Distance(GetTransform()->GetPosition(), startPose.position) <= kHomeRadius;
  // Being at home only keeps the clock from starting; once it runs, it runs on.
  if (notGrabbedTimer <= 0.0f && isHome) return;
  notGrabbedTimer += Time::Delta();
  if (notGrabbedTimer < timeBeforeReturningToPosition) return;
  returnFrom = *GetTransform();
  lerpTimer = 0.0f;
}

void ReturnObjectToPosition::Glide() {
  // Two seconds at 0.02 a frame give steps of 0.01, so 100 frames. A duration of zero arrives at
  // once.
  const float step = timeToReturnToPosition > 0.0f ? Time::Delta() / timeToReturnToPosition : 1.0f;
  lerpTimer = Math::Clamp01(lerpTimer + step);
  GetTransform()->SetPose(Lerp(returnFrom->position, startPose.position, lerpTimer),
                          Lerp(returnFrom->rotation, startPose.rotation, lerpTimer));
  if (lerpTimer <= kArrived) return;

  // All state is cleared and the body stilled before the event, so a listener finds the return
  // complete.
  notGrabbedTimer = 0.0f;
  returnFrom.reset();
  RigidBody& body = *_VPObjectScript->rb;
  body.SetVelocity({});
  body.SetAngularVelocity({});
  body.Sleep();
  HasReturned.Raise(true);
}

}  // namespace vp
