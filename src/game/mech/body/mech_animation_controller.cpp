/*
 * Moves the mech's body with its controller, feeds the animator, and sets a goal for each foot on
 * the ground. UpdateAnimation places and turns the body first, then passes the velocity, in the
 * body's space, to both foot trackers. Each tracker holds a planted foot at its remembered place,
 * lets a lifted one follow the animation, and casts a ray to find the ground. The ground heights
 * found that way lower the body on the next call.
 */
#include "game/mech/body/mech_animation_controller.h"

#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr NameHash ANI_PROP_MOVEMENT_SPEED = "movementSpeed";
constexpr NameHash ANI_PROP_HORIZONTAL_MOTION = "horizontalMotion";
constexpr NameHash ANI_PROP_LATERAL_MOTION = "lateralMotion";
constexpr NameHash ANI_PROP_DO_JUMP = "doJump";
constexpr NameHash ANI_PROP_IS_JUMPING = "isJumping";

/// How far below its goal a foot looks for ground, and sinks without any.
constexpr float kGroundReach = 0.5f;
constexpr float kMaxBodyDrop = 1.0f;

}  // namespace

VP_DESCRIBE(FootIKHeightTracker, Component) {
  VP_FIELDS(_partnerFoot, _foot, _animationRoot, _controllerRoot, _smoothingSpeed, _useAnticipation,
            _anticipationAmount, _aniticipationMax, _minimumGroundedDistance, _anticipationSpeed,
            _anticipationWeight, _anticipationCutoff, _walkableLayerNames, _castDistance);
  VP_OPERATIONS(ResetFoot);
}

void FootIKHeightTracker::WhenStarted() {
  for (const std::string& name : _walkableLayerNames) {
    _layerMask = _layerMask | LayerMask::Named({name});
  }
  _lastGroundedPosition = _foot->GetPosition();
}

void FootIKHeightTracker::ResetFoot() {
  // Only the remembered points jump; the goal's transform eases over in later calls of UpdateFoot.
  _lastGroundedPosition = _goalPoint = _controllerRoot->GetPosition();
}

void FootIKHeightTracker::UpdateFoot(Vec3 velocity, bool clearFoot) {
  const Vec3 foot = _foot->GetPosition();
  const float height = Math::Abs(foot.y - _animationRoot->GetPosition().y);
  const bool isLifted = height > _minimumGroundedDistance;
  // The frame is noted when the foot rises past the threshold, not while it stands. The flag holds
  // whether the foot was lifted on the previous call.
  if (isLifted && !_firstGroundedFlag) _lastGroundedFrame = Time::FrameCount();
  _firstGroundedFlag = isLifted;

  // A planted foot keeps its old position, so it does not slide along with the animation. With
  // clearFoot, the foot that lifted later than its partner is released as well.
  if (isLifted || (clearFoot && _lastGroundedFrame > _partnerFoot->GetLastGroundedFrame())) {
    _lastGroundedPosition = foot;
  }
  _goalPoint = _lastGroundedPosition;
  if (!isLifted && _useAnticipation) _goalPoint += Anticipate(velocity);
  PutGoalOnGround(height);

  Transform& goal = *GetTransform();
  // The position is smoothed, but the rotation follows the animation root at once.
  goal.SetPose(Lerp(goal.GetPosition(), _goalPoint, _smoothingSpeed * Time::Delta()),
               _animationRoot->GetRotation());
}

Vec3 FootIKHeightTracker::Anticipate(Vec3 velocity) {
  if (velocity.Length() > _anticipationCutoff) {
    const Vec3 ahead =
        ClampLength(velocity.WithY(0.0f).Normalized() * _anticipationAmount, _aniticipationMax);
    // The velocity comes in local space, while the goal point is in world space.
    _goalAnticipation = _animationRoot->TransformDirection(Scale(_anticipationWeight, ahead));
  }
  return _currentAnticipation = MoveTowards(_currentAnticipation, _goalAnticipation,
                                            _anticipationSpeed * Time::Delta());
}

void FootIKHeightTracker::PutGoalOnGround(float footHeight) {
  // The ray starts above the goal, so that ground higher than the foot is found too. With a
  // _castDistance of 1 it is 1.5 long and ends 0.5 below the goal.
  const RayHit ground =
      Physics::Raycast({_goalPoint + Vec3::Up() * _castDistance, Vec3::Down()},
                       _castDistance + kGroundReach, _layerMask, Triggers::Ignore);
  if (!ground) {
    // The height for the body keeps its last value when there is no ground.
    _goalPoint.y -= kGroundReach;
    return;
  }
  // Ground 0.3 below the root gives -0.3, and higher ground gives 0, so a foot can lower the body
  // but not raise it.
  _goalHeightFromRoot =
      Math::Clamp(ground.point.y - _controllerRoot->GetPosition().y, -kMaxBodyDrop, 0.0f);
  // Adding the animated height keeps the lift of a step on uneven ground.
  _goalPoint = ground.point + Vec3::Up() * footHeight;
}

VP_DESCRIBE(MechAnimationController, Component) {
  VP_FIELDS(_controllerRoot, _animator, _leftFoot, _rightFoot, _lookSpeed, _heightOffsetSpeed);
  VP_OPERATIONS(OnReset);
}

void MechAnimationController::OnReset() {
  _leftFoot->ResetFoot();
  _rightFoot->ResetFoot();
}

void MechAnimationController::UpdateAnimation(const MechAnimationArgs& args) {
  Transform& body = *GetTransform();
  // The lower foot decides, since the other can bend: -0.1 and -0.3 give -0.3. The heights date
  // from the previous call, as the feet are updated last. In a jump the offset returns to 0.
  _goalHeightOffset = args.IsJumping ? 0.0f
                                     : Math::Min(_leftFoot->GetGoalHeightFromRoot(),
                                                 _rightFoot->GetGoalHeightFromRoot());
  _currentHeightOffset = Math::MoveTowards(_currentHeightOffset, _goalHeightOffset,
                                           _heightOffsetSpeed * Time::Delta());
  body.SetPosition(_controllerRoot->GetPosition() + Vec3::Up() * _currentHeightOffset);
  if (!args.LookDirection.ExactlyEquals(Vec3::Forward())) {
    // The shortest turn to straight behind could be a somersault.
    const Quat look = args.LookDirection.Normalized() == Vec3::Back()
                          ? Quat::LookRotation(args.LookDirection)
                          : Quat::FromTo(Vec3::Forward(), args.LookDirection);
    body.SetRotation(Lerp(body.GetRotation(), look, _lookSpeed * Time::Delta()));
  }

  const Vec3 flatVelocity = args.Velocity.WithY(0.0f);
  // Taken after the body has turned, so the motion is relative to its new facing.
  const Vec3 local = body.InverseTransformDirection(flatVelocity);
  // The trigger fires only on the first call of a jump, while the bool below holds throughout.
  if (args.IsJumping && !_hasStartedJump) _animator->SetTrigger(ANI_PROP_DO_JUMP);
  _hasStartedJump = args.IsJumping;
  _animator->SetFloat(ANI_PROP_MOVEMENT_SPEED, flatVelocity.Length());
  _animator->SetFloat(ANI_PROP_HORIZONTAL_MOTION, local.x);
  _animator->SetFloat(ANI_PROP_LATERAL_MOTION, local.z);
  _animator->SetBool(ANI_PROP_IS_JUMPING, args.IsJumping);
  _leftFoot->UpdateFoot(local, false);
  _rightFoot->UpdateFoot(local, false);
}

}  // namespace vp
