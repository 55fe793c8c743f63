/*
 * Moves the foot IK targets of two walkers after every frame. The first gathers the body's
 * movement into a decaying offset that pushes a target root ahead; while that offset is large
 * enough, one foot swings and the other holds, and they trade roles on landing. The second keeps a
 * decaying estimate of movement and starts a step once a planted foot has strayed too far. Both
 * ease a foot over a share of its remaining way, and cast rays to find where it lands.
 */
#include "game/mech/body/mech_legs_ik_animators.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

// Easing covers a share of what is left, so a foot closes in ever more slowly. At speed 4 and a
// frame of 0.02 s, a gap of 1 shrinks to 0.92, then to about 0.85. Without this tolerance a step
// could go on without end.
constexpr float kArrivalDistance = 0.1f;
constexpr float kGroundRayLength = 5.0f;
// The first walker's ray starts this far above the foot target, so ground slightly higher than the
// foot is found too. Of the length of 5, 4 are left to search below the foot.
constexpr float kGroundRayLift = 1.0f;
/// The body counts as standing while its target root leads by less.
constexpr float kStandingOffset = 0.05f;
// The estimate is added to the goals of a stepping foot as an offset, so this also limits how far
// a goal can be shifted.
constexpr float kMaxVelocityEstimate = 2.0f;

Vec3 GroundBelow(Vec3 point, LayerMask layers, const Transform& root) {
  const RayHit ground =
      Physics::Raycast({point, Vec3::Down()}, kGroundRayLength, layers, Triggers::Ignore);
  // With no hit, the point keeps its place on the plane and takes the root's height, so a foot
  // over a gap still has somewhere to land.
  return ground ? ground.point : point.WithY(root.GetPosition().y);
}

bool HasArrived(Vec3 position, Vec3 goal) { return Distance(position, goal) < kArrivalDistance; }

}  // namespace

VP_DESCRIBE(MechLegsIKAnimator::Foot) { VP_FIELDS(_iKtarget, _goal, _root, _groundLayerMask); }

VP_DESCRIBE(MechLegsIKAnimator, Component) {
  VP_FIELDS(_leftFoot, _rightFoot, _liftSpeed, _groundSpeed, _maxOffsetDistance,
            _offsetAccumulationRate, _offsetDecayRate, _targetRoot, _leftFootGrounded);
}

void MechLegsIKAnimator::WhenStarted() {
  // Taken here so that the first frame measures movement from the starting place.
  _previousRootPos = GetTransform()->GetPosition();
  _leftFoot.Init();
  _rightFoot.Init();
}

void MechLegsIKAnimator::AfterFrame() {
  const Vec3 position = GetTransform()->GetPosition();
  const Vec3 moved = position - std::exchange(_previousRootPos, position);
  // The offset cannot grow past _maxOffsetDistance. If that is below kStandingOffset, as with the
  // default of 0, the body counts as standing however fast it moves.
  _targetOffset = ClampLength(_targetOffset + moved * Time::Delta() * _offsetAccumulationRate,
                              _maxOffsetDistance);
  _targetRoot->SetPosition(position + _targetOffset);
  // The decay comes after the target root is placed, so the root gets the full offset while the
  // standing test below sees the reduced one.
  _targetOffset = Lerp(_targetOffset, Vec3::Zero(), Time::Delta() * _offsetDecayRate);

  Foot& swinging = _leftFootGrounded ? _rightFoot : _leftFoot;
  if (_targetOffset.Length() < kStandingOffset) {
    swinging.Ground(_groundSpeed / 2.0f);
  } else if (swinging.UpdateSwinging(_liftSpeed)) {
    // The roles change before the planted update below, so a foot that has just landed is held,
    // and made ready for its next lift, in the same frame.
    _leftFootGrounded = !_leftFootGrounded;
  }
  (_leftFootGrounded ? _leftFoot : _rightFoot).UpdatePlanted(_groundSpeed);
}

void MechLegsIKAnimator::Foot::Init() {
  _currentPosition = _iKtarget->GetPosition();
  FindGround();
}

void MechLegsIKAnimator::Foot::UpdatePlanted(float speed) {
  MoveToward(_groundedPosition, speed);
  // Readies the next swing, which has to begin with the way up.
  _isGoingUp = true;
}

bool MechLegsIKAnimator::Foot::UpdateSwinging(float speed) {
  const Vec3 goal = _isGoingUp ? _goal->GetPosition() : _groundedPosition;
  MoveToward(goal, speed);
  if (!HasArrived(_currentPosition, goal)) return false;
  // Arriving on the way down ends the swing. Arriving at the top only clears the flag, and the
  // landing place is then sought below the spot the foot has reached.
  if (!std::exchange(_isGoingUp, false)) return true;
  FindGround();
  return false;
}

void MechLegsIKAnimator::Foot::Ground(float speed) {
  if (HasArrived(_currentPosition, _groundedPosition)) {
    // Written even though the foot is at rest: this holds it in the world if the target's parent
    // moves.
    _iKtarget->SetPosition(_currentPosition);
    return;
  }
  FindGround();
  MoveToward(_groundedPosition, speed);
}

void MechLegsIKAnimator::Foot::FindGround() {
  _groundedPosition =
      GroundBelow(_iKtarget->GetPosition() + Vec3::Up() * kGroundRayLift, _groundLayerMask, *_root);
}

void MechLegsIKAnimator::Foot::MoveToward(Vec3 point, float speed) {
  // Eases from the stored position and not from the target's own, so movement of the target's
  // parent does not leak into the foot's path.
  _currentPosition = Lerp(_currentPosition, point, Time::Delta() * speed);
  _iKtarget->SetPosition(_currentPosition);
}

VP_DESCRIBE(MechLegsIKAnimator2::Foot) {
  VP_FIELDS(_ikTarget, _maxStepGoal, _restingPosition, _distanceDecaySpeed, _minDistanceAllowance,
            _maxDistanceAllowance, _currentDistanceAllowance, _stepUpSpeed, _stepDownSpeed);
}

VP_DESCRIBE(MechLegsIKAnimator2, Component) { VP_FIELDS(_leftFoot, _rightFoot, _minStepPause); }

void MechLegsIKAnimator2::WhenEnabled() {
  const LayerMask ground = LayerMask::Named({"ExteriorFixed"});
  _leftFoot.Init(GetTransform(), ground);
  _rightFoot.Init(GetTransform(), ground);
  _previousRootPos = GetTransform()->GetPosition();
}

void MechLegsIKAnimator2::AfterFrame() {
  const Vec3 position = GetTransform()->GetPosition();
  const Vec3 moved = position - std::exchange(_previousRootPos, position);
  _velocity = ClampLength(_velocity + moved * Time::Delta(), kMaxVelocityEstimate);
  _velocity = Lerp(_velocity, Vec3::Zero(), Time::Delta());
  // Comes before the feet are updated, so a foot chosen now starts to move in this frame.
  TryStartStep();
  _leftFoot.Update(_velocity);
  _rightFoot.Update(_velocity);
}

void MechLegsIKAnimator2::TryStartStep() {
  if (!_leftFoot.CanStep() || !_rightFoot.CanStep()) return;
  // Asking has a side effect: it shrinks the foot's allowance. When the left foot wants to step,
  // the right one is not asked and keeps its allowance for this frame. The pause is tested
  // afterwards, so allowances shrink during it as well.
  if (!_leftFoot.WantsToStep() && !_rightFoot.WantsToStep()) return;
  if (Time::Now() - _lastStepTime <= _minStepPause) return;
  _lastStepTime = Time::Now();
  // On the ground plane: in any other, one foot would do all the walking along some heading.
  const Vec2 heading = (GetTransform()->GetPosition() + _velocity).XZ();
  // The foot farther from the heading steps, even if it was the other one that strayed. On a tie
  // it is the right.
  const bool leftLags = Distance(_leftFoot.GetCurrentPos().XZ(), heading) >
                        Distance(_rightFoot.GetCurrentPos().XZ(), heading);
  (leftLags ? _leftFoot : _rightFoot).TryStep(_velocity);
}

void MechLegsIKAnimator2::Foot::Init(Ref<Transform> root, LayerMask groundLayers) {
  _root = root;
  _groundLayerMask = groundLayers;
  FindGround();
}

bool MechLegsIKAnimator2::Foot::WantsToStep() {
  const bool hasStrayed = Distance(_restingPosition->GetPosition().XZ(), GetCurrentPos().XZ()) >
                          _currentDistanceAllowance;
  // Follows the comparison, so the new allowance counts from the next asking. With the defaults,
  // going from 1.0 to 0.2 at 0.5 a second takes 1.6 s of asking.
  _currentDistanceAllowance =
      Math::Clamp(_currentDistanceAllowance - _distanceDecaySpeed * Time::Delta(),
                  _minDistanceAllowance, _maxDistanceAllowance);
  return hasStrayed;
}

void MechLegsIKAnimator2::Foot::Update(Vec3 velocity) {
  if (_currentState == State::Grounded) {
    _ikTarget->SetPosition(_groundedPosition);
    return;
  }
  const bool isGoingUp = _currentState == State::GoingUp;
  const Vec3 goal = (isGoingUp ? _maxStepGoal->GetPosition() : _groundedPosition) + velocity;
  const float speed = isGoingUp ? _stepUpSpeed : _stepDownSpeed;
  _ikTarget->SetPosition(Lerp(GetCurrentPos(), goal, Time::Delta() * speed));
  if (!HasArrived(GetCurrentPos(), goal)) return;
  // Needed at both ends of a step: at the top it gives the landing place, and on landing it plants
  // the foot below where it really is, the velocity's shift included.
  FindGround();
  _currentState = isGoingUp ? State::GoingDown : State::Grounded;
}

void MechLegsIKAnimator2::Foot::FindGround() {
  _groundedPosition = GroundBelow(GetCurrentPos(), _groundLayerMask, *_root);
}

}  // namespace vp
