/*
 * Moves transforms after the camera, the player or a referenced target. Some copy the pose
 * outright, some cover a share of the gap that grows with the frame time, and others take a step
 * of limited length. Most act by themselves every frame, but the character controller moves only
 * when `MoveTowardTarget` is called.
 */
#include "game/core/components/motion/followers.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(HeadFollower, Component) {}

void HeadFollower::AfterFrame() {
  VPCameraAccess& camera = VPGlobals::GetCameraAccess();
  GetTransform()->SetPose(camera.GetPosition(), camera.GetRotation());
}

VP_DESCRIBE(TrackPlayerPos, Component) {}

void TrackPlayerPos::EveryFrame() {
  const float playerX = VPGlobals::GetPlayerRoot()->GetPosition().x;
  GetTransform()->SetPosition(GetTransform()->GetPosition().WithX(playerX));
}

VP_DESCRIBE(RotationFollower, Component) { VP_FIELDS(_toFollow, _followSpeed); }

void RotationFollower::AfterFrame() {
  // At speed 10 and a frame of 0.02 seconds the share is 0.2, a fifth of the turn still left.
  GetTransform()->SetRotation(
      Lerp(GetTransform()->GetRotation(), _toFollow->GetRotation(), _followSpeed * Time::Delta()));
}

VP_DESCRIBE(TargetFollow, Component) { VP_FIELDS(speed, target, x, y, z); }

void TargetFollow::EveryFrame() {
  const Vec3 from = GetTransform()->GetPosition();
  const Vec3 goal = target->GetTransform()->GetPosition();
  const Vec3 to = MoveTowards(from, goal, speed * Time::Delta());
  // The step is measured in space and only then cut down to the chosen axes. With a step of 0.1
  // and a goal 3 along x and 4 along y, x advances by 0.06 even when y is switched off.
  GetTransform()->SetPosition({x ? to.x : from.x, y ? to.y : from.y, z ? to.z : from.z});
  GetTransform()->LookAt(goal);
}

VP_DESCRIBE(LerpHover, Component) {
  VP_FIELDS(HoverObject, HoverLocation, lerpSpeed, lookAtPlayer);
}

void LerpHover::WhenStarted() { HoverObject->rb->SetUseGravity(false); }

void LerpHover::EveryFrame() {
  if (HoverObject->isGrabbed) return;
  const Vec3 goal = HoverLocation->GetPosition();
  // The camera's point is brought to the goal's own height, so the look direction stays level and
  // the object does not tilt.
  if (lookAtPlayer) HoverLocation->LookAt(VPGlobals::GetCameraAccess().GetPosition().WithY(goal.y));
  const float share = Time::Delta() * lerpSpeed;
  // Position and rotation start from this component's transform but are written to the hovering
  // object, so the gap closes step by step only if both are the same object.
  HoverObject->GetTransform()->SetPose(
      Lerp(GetTransform()->GetPosition(), goal, share),
      Slerp(GetTransform()->GetRotation(), HoverLocation->GetRotation(), share));
}

VP_DESCRIBE(OpeningEyeHelper, Component) { VP_FIELDS(eyeParent, lerpSpeed); }

void OpeningEyeHelper::AfterFrame() { MoveEyes(lerpSpeed * Time::Delta()); }

// A share of 1, as passed on enabling, puts the lids in place at once; the smaller shares of later
// frames trail the head.
void OpeningEyeHelper::MoveEyes(float share) {
  constexpr float kAheadOfHead = 0.07f;  // metres
  const Transform& head = *VPGlobals::GetCameraAccess().GetDataBodyHeadTransform();
  const Vec3 camPos = head.GetPosition() + head.GetForward() * kAheadOfHead;
  eyeParent->SetPose(Lerp(eyeParent->GetPosition(), camPos, share),
                     Lerp(eyeParent->GetRotation(), head.GetRotation(), share));
}

VP_DESCRIBE(TransformFollowerController, Component) {
  VP_FIELDS(_target, _controller, _maxMovementSpeed, _maxDistance);
  VP_OPERATIONS(MoveTowardTarget);
}

void TransformFollowerController::MoveTowardTarget() {
  const Vec3 toTarget = _target->GetPosition() - _controller->GetTransform()->GetPosition();
  // The flag is only ever set here, and it does not change the speed.
  if (toTarget.Length() > _maxDistance) _isInCatchUp = true;
  // At 5 m/s and 0.02 seconds the step is at most 0.1 metres. A shorter gap is passed whole, so
  // the move asked for never overshoots.
  _controller->Move(ClampLength(toTarget, _maxMovementSpeed * Time::Delta()));
}

}  // namespace vp
