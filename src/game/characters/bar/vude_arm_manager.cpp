/*
 * Moves a ceiling-hung arm by turning its base and second pivot while sliding `ikTarget`, the
 * point that the IK chain reaches for. The routines blend from the pose found at their start to a
 * goal pose, with a progress value that runs from 0 to 1. Most of them first clear `lookingAt`,
 * because the per-frame follow code writes the same transforms. The look-at routine sets it again
 * at its end and so hands the arm over to that follow code.
 */
#include "game/characters/bar/vude_arm_manager.h"

#include "engine/animation/ik/ik_solver.h"
#include "engine/scene/prelude.h"

namespace vp {

namespace {

constexpr float kHeadOffset = 1.65f;  // metres in front of a head that the claw keeps
constexpr float kOutsideViewDegrees =
    40.0f;  // head turned this far away: the claw follows its gaze
constexpr float kStillOutsideViewDegrees = 30.0f;
constexpr float kBaseFollowRate = 3.0f;  // 1/s of the base turning after the claw
constexpr float kGrabArc = 0.5f;         // metres of the hump while the claw carries an item
constexpr float kReachDuration = 1.0f;   // seconds of each routine's last reach

// Drops the height, so that directions built from it turn the arm about the vertical without
// tilting it.
Vec3 Flat(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }

/// Vude hangs upside down, so her rotations keep world down as up.
Quat Look(Vec3 direction) { return Quat::LookRotation(direction, Vec3::Down()); }

// Advances a progress value by this frame's share of the duration: 0.02 s of a 2 s move adds 0.01.
// A duration of zero or less jumps straight to 1, which avoids the division and ends the move on
// its next pass.
float Step(float t, float duration) {
  return duration > 0.0f ? std::min(t + Time::Delta() / duration, 1.0f) : 1.0f;
}

}  // namespace

VP_DESCRIBE(VudeArmManager, Component) {
  VP_FIELDS(FabrikIK, ikTarget, grabArcHeight, rotationBaseRoot, secondaryRotationPivot,
            clawTransform, neutralIKPos, tuckedAwayIKTrans);
  VP_OPERATIONS(StopLookAt);
  VP_READOUT("lookingAt", self.lookingAt);
  VP_READOUT("adjustingOutsideFOV", self.adjustingOutsideFOV);
}

void VudeArmManager::WhenStarted() {
  // The chain reads the goal itself when it solves after the frame, so it never lags a frame.
  if (FabrikIK) FabrikIK->target = ikTarget;
}

void VudeArmManager::EveryFrame() {
  if (!lookingAt || !lookAtTransform.IsSetAndValid()) return;
  // A target that is not backed by a transform is not followed; the goal stays where the routine
  // left it.
  if (lookAtTransform.GetSource() != VPSpatialTarget::Source::TransformObject) return;
  const VPTransform target = lookAtTransform.GetTransform();
  const Vec3 basePosition = rotationBaseRoot->GetPosition();
  Vec3 goal = target.position;
  if (lookingAtTargetHead) {
    const Vec3 toBase = Flat(basePosition - target.position).Normalized();
    const Vec3 facing = Flat(target.rotation * Vec3::Forward()).Normalized();
    // The flag lowers the limit. A head turned 35 degrees from the base is within 40, so the claw
    // stays on the base's side of it; once the flag is set, 35 exceeds 30 and the claw goes where
    // the head faces.
    const float limit = adjustingOutsideFOV ? kStillOutsideViewDegrees : kOutsideViewDegrees;
    if (Angle(toBase, facing) > limit) {
      goal = target.position + facing * kHeadOffset;
      adjustingOutsideFOV = true;
    } else {
      goal = target.position + toBase * kHeadOffset;
    }
  }
  const float dt = Time::Delta();
  // Covers a fraction of the remaining gap per frame, about 2% at 0.02 s, so the goal eases in and
  // trails a moving target.
  ikTarget->SetPosition(Lerp(ikTarget->GetPosition(), goal, dt));
  // Turns after the eased goal rather than the target itself, so the base and the chain head the
  // same way.
  rotationBaseRoot->SetRotation(Slerp(rotationBaseRoot->GetRotation(),
                                      Look(Flat(ikTarget->GetPosition() - basePosition)),
                                      dt * kBaseFollowRate));
}

void VudeArmManager::AfterFrame() {
  if (FabrikIK) FabrikIK->goalPosition = ikTarget->GetPosition();
}

Vec3 VudeArmManager::NeutralGoalAtHeight(float y0, float t) const {
  const Vec3 neutral = neutralIKPos->GetPosition();
  // Sideways the goal is at the neutral spot at once; just the height blends. From 1 m to a
  // neutral 3 m, t = 0.5 gives 2 m.
  return Vec3(neutral.x, Math::Lerp(y0, neutral.y, t), neutral.z);
}

Routine VudeArmManager::RotateTowardsLookAt(VPSpatialTarget destinationTarget, float speed,
                                            bool pLookingAtTargetHead) {
  // Stops `EveryFrame` from pulling the goal and the base while this routine blends them.
  lookingAt = false;
  const Vec3 basePosition = rotationBaseRoot->GetPosition();
  // Sampled once: a target that moves during the turn is caught up with when the following starts.
  const Vec3 target = destinationTarget.GetPosition();
  const Quat baseGoal = Look(Flat(target - basePosition));
  const Quat pivotGoal = Look(Flat(basePosition - target));
  const Quat baseStart = rotationBaseRoot->GetRotation();
  const Quat pivotStart = secondaryRotationPivot->GetRotation();
  const Vec3 solverGoal = FabrikIK->GetGoal();
  // Four metres at 2 m/s take 2 s. The speed must be above zero, since an infinite duration would
  // add no progress and the loop would not end.
  const float duration = Distance(solverGoal, target) / speed;
  for (float t = 0.0f;; t = Step(t, duration)) {
    rotationBaseRoot->SetRotation(Slerp(baseStart, baseGoal, t));
    secondaryRotationPivot->SetRotation(Slerp(pivotStart, pivotGoal, t));
    ikTarget->SetPosition(NeutralGoalAtHeight(solverGoal.y, t));
    // Tested after the pose is applied, so the final pose at t = 1 is set exactly.
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  lookAtTransform = destinationTarget;
  // From the next `EveryFrame` on the claw follows the target. There is no wait between these
  // three assignments, so that method does not see them half done.
  lookingAt = true;
  lookingAtTargetHead = pLookingAtTargetHead;
}

Routine VudeArmManager::RotateOppositeOf(VPSpatialTarget destinationTarget, float speed,
                                         bool /*followAfter*/) {
  lookingAt = false;
  const Vec3 target = destinationTarget.GetPosition();
  const float duration = Distance(clawTransform->GetPosition(), target) / speed;
  // Points away from the target, the reverse of the look-at routine. The arm swings round to this
  // first and reaches for the target afterwards.
  const Quat baseGoal = Look(Flat(rotationBaseRoot->GetPosition() - target));
  const Quat baseStart = rotationBaseRoot->GetRotation();
  const Quat pivotStart = secondaryRotationPivot->GetLocalRotation();
  const float y0 = FabrikIK->GetGoal().y;
  for (float t = 0.0f;; t = Step(t, duration)) {
    rotationBaseRoot->SetRotation(Slerp(baseStart, baseGoal, t));
    secondaryRotationPivot->SetLocalRotation(Slerp(pivotStart, Quat::Identity(), t));
    ikTarget->SetPosition(NeutralGoalAtHeight(y0, t));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  // Lets a frame pass at the neutral pose before the reach begins from it.
  co_yield Wait::NextFrame();
  const Vec3 from = ikTarget->GetPosition();
  for (float t = 0.0f;; t = Step(t, kReachDuration)) {
    ikTarget->SetPosition(Lerp(from, target, t));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  // One more frame at the final goal before the caller goes on, for instance to grab what the claw
  // has reached.
  co_yield Wait::NextFrame();
}

Routine VudeArmManager::RotateTowardsMove(Vec3 destinationTarget, float speed, bool useGrabArc) {
  lookingAt = false;
  const Quat baseGoal = Look(Flat(destinationTarget - rotationBaseRoot->GetPosition()));
  const Quat pivotGoal = Look(Flat(secondaryRotationPivot->GetPosition() - destinationTarget));
  const Quat baseStart = rotationBaseRoot->GetRotation();
  const Quat pivotStart = secondaryRotationPivot->GetRotation();
  Vec3 start = FabrikIK->GetGoal();
  const float duration = Distance(start, destinationTarget) / speed;
  for (float t = 0.0f;; t = Step(t, duration)) {
    rotationBaseRoot->SetRotation(Slerp(baseStart, baseGoal, t));
    secondaryRotationPivot->SetRotation(Slerp(pivotStart, pivotGoal, t));
    Vec3 goal = Lerp(start, neutralIKPos->GetPosition(), t);
    // The sine is zero at both ends and 1 halfway, so the goal rises 0.5 m at t = 0.5 and still
    // meets the neutral point. The last reach has no arc.
    if (useGrabArc) goal += Vec3::Up() * (kGrabArc * std::sin(Math::kPi * t));
    ikTarget->SetPosition(goal);
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  co_yield Wait::NextFrame();
  start = FabrikIK->GetGoal();
  for (float t = 0.0f;; t = Step(t, kReachDuration)) {
    ikTarget->SetPosition(Lerp(start, destinationTarget, t));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  co_yield Wait::NextFrame();
}

Routine VudeArmManager::RotateToIdle(float speed) {
  lookingAt = false;
  const Quat start = secondaryRotationPivot->GetLocalRotation();
  float yaw = std::fmod(start.ToEuler().y, 360.0f);
  // `std::fmod` keeps the sign, so -90 becomes 270 here. That gives a sign of -1, and at 90
  // degrees per second a duration of 3 s.
  if (yaw < 0.0f) yaw += 360.0f;
  const float sign = yaw > 180.0f && yaw < 360.0f ? -1.0f : 1.0f;
  const float duration = yaw / speed;
  for (float t = 0.0f;; t = Step(t, duration)) {
    secondaryRotationPivot->SetLocalRotation(
        Slerp(start, Quat::Identity(), std::sin(t * Math::kPi / 2.0f)));
    const Vec3 pivot = rotationBaseRoot->GetPosition();
    const Quat turn = Quat::AngleAxis(speed * Time::Delta(), Vec3::Up() * sign);
    // Carries the goal around the base on a circle, while the next line draws it towards neutral
    // more strongly as t grows. At t = 1 the goal is exactly neutral.
    ikTarget->SetPosition(pivot + turn * (ikTarget->GetPosition() - pivot));
    ikTarget->SetPosition(Lerp(ikTarget->GetPosition(), neutralIKPos->GetPosition(), t));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  co_yield Wait::NextFrame();
}

Routine VudeArmManager::DoHypeRoutine(float duration, float speed) {
  co_yield RotateToIdle(90.0f);
  for (float h = 0.0f; h < duration;) {
    float s = speed;
    // Speeds up over the first second and slows down over the last. Half a second in, the factor
    // is 0.25; a quarter of a second before the end it is also 0.25, as that ramp is linear.
    if (h <= 1.0f) s = Math::Lerp(0.0f, speed, h * h);
    if (h >= duration - 1.0f) s = Math::Lerp(s, 0.0f, h - duration + 1.0f);
    h = std::min(h + Time::Delta(), duration);
    rotationBaseRoot->RotateLocal(Quat::AngleAxis(s * Time::Delta(), Vec3::Up()));
    // Puts the goal where the claw already is, so the chain rides along with the spin instead of
    // pulling back to a fixed point.
    ikTarget->SetPosition(clawTransform->GetPosition());
    co_yield Wait::NextFrame();
  }
  co_yield RotateToIdle(90.0f);
}

Routine VudeArmManager::TuckAwayRoutine(float duration) {
  const Vec3 start = ikTarget->GetPosition();
  for (float t = 0.0f;; t = Step(t, duration)) {
    ikTarget->SetPosition(Lerp(start, tuckedAwayIKTrans->GetPosition(), t));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
  // Tucked: from now on only a running look-at moves the goal.
  while (true) co_yield Wait::NextFrame();
}

}  // namespace vp
