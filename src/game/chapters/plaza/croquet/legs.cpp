/*
 * Walks a ball on legs by planting the feet in world space and stepping them after the ball.
 * LegController works out the frame's level motion, turns the ball and feet toward it and leaves
 * it in dir; a Leg reads dir to place its next foothold, and canWalk to choose between walking and
 * tucking in. Leg uses controller unchecked and LegController::WhenStarted fills it in, so a leg
 * must sit below a LegController.
 */
#include "game/chapters/plaza/croquet/legs.h"

#include <cmath>
#include <numbers>

#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {

namespace {

constexpr float kRayLift = 0.1f;         // metres above the point that the ground ray starts
constexpr float kTurnRate = 5.0f;        // share per second toward the walk
constexpr float kKickDegrees = 500.0f;   // per second at the peak of a kick
constexpr float kKickFrequency = 25.0f;  // radians per second
constexpr float kSettleRate = 3.0f;      // share per second back to rest

}  // namespace

// --- Leg ---

VP_DESCRIBE(Leg, Component) {
  VP_FIELDS(controller, partner, foot, footTarget, kneeTarget, l, mask, maxLength, minLength,
            stepHeight, moveSpeed, closeEnough, boneType, forearm, knee, curLength, kneeOffset);
  VP_READOUT("isGrounded", self.isGrounded);
  VP_READOUT("isMoving", self.isMoving);
}

void Leg::WhenStarted() {
  offset = footTarget->GetLocalPosition();
  desiredPosition = FindFoothold(GetTransform()->GetPosition());
  footTarget->SetPosition(desiredPosition);
  currentPosition = desiredPosition;
  l->SetPositionCount(3);
}

// The ray starts kRayLift up but is still maxLength long, so a maxLength of 0.5 reaches 0.4 m
// below from. On a miss the last foothold stands, unless the foot is more than maxLength away from
// it. isGrounded is refreshed on the way.
Vec3 Leg::FindFoothold(Vec3 from) {
  const RayHit hit = Physics::Raycast(Ray(from + Vec3::Up() * kRayLift, Vec3::Down()), maxLength,
                                      mask, Triggers::Ignore);
  isGrounded = static_cast<bool>(hit);
  if (isGrounded) return hit.point;
  if (Distance(foot->GetPosition(), desiredPosition) > maxLength) return foot->GetPosition();
  return desiredPosition;
}

void Leg::EveryFrame() {
  Draw();
  if (controller->walk()) {
    Walk();
    return;
  }
  // Tucked in under the ball.
  const Vec3 under = GetTransform()->GetParent()->GetPosition();
  currentPosition = under;
  footTarget->SetPosition(under);
  desiredPosition = under;
}

void Leg::Draw() {
  const Ref<Transform> hip = GetTransform();
  const Vec3 footLocal = footTarget->GetLocalPosition();
  // The knee sits at half the foot's local height: a foot at (0.1, -0.4, 0) gives a knee at (0.1,
  // -0.2, 0).
  kneeTarget->SetPosition(hip->TransformPoint(Vec3(footLocal.x, footLocal.y * 0.5f, footLocal.z)));
  l->SetPosition(0, hip->GetPosition());
  l->SetPosition(1, kneeTarget->GetPosition());
  l->SetPosition(2, footTarget->GetPosition());
}

void Leg::Walk() {
  if (isMoving) {
    ContinueStep();
    return;
  }
  // Pinned in world space again, so the foot stays planted while the ball moves on.
  footTarget->SetPosition(currentPosition);
  if (!isGrounded || controller->isGrabbed()) currentPosition = foot->GetPosition();
  const Vec3 hip = GetTransform()->GetPosition();
  desiredPosition = FindFoothold(hip);
  if (farEnough() && !(partner && partner->isMoving)) {
    // Raised as soon as the step is decided, so that a partner updated later in the frame keeps
    // its foot down.
    isMoving = true;
    desiredPosition = FindFoothold(hip + controller->dir.Normalized() * minLength);
    distanceToTravel = Distance(currentPosition, desiredPosition);
  }
}

void Leg::ContinueStep() {
  currentPosition = MoveTowards(currentPosition, desiredPosition, moveSpeed * Time::Delta());
  const float remaining = distanceToTarget();
  if (remaining != 0.0f && distanceToTravel > 0.0f) {
    // The share left runs from 1 to 0, so the sine lifts the foot and sets it down again: with 0.2
    // m to travel and a stepHeight of 0.05, the lift is 0.05 m at 0.1 m left and about 0.035 m at
    // 0.05 m left.
    const Vec3 lifted =
        currentPosition +
        Vec3::Up() *
            (std::sin(remaining / distanceToTravel * std::numbers::pi_v<float>) * stepHeight);
    if (std::isfinite(lifted.x) && std::isfinite(lifted.y) && std::isfinite(lifted.z)) {
      footTarget->SetPosition(lifted);
    }
    // Called for isGrounded alone; the foothold of the running step stays. If the ray misses, as
    // when the ball is lifted, the step ends below at once.
    FindFoothold(GetTransform()->GetPosition());
  }
  if (remaining < closeEnough || !isGrounded) {
    currentPosition = desiredPosition;
    footTarget->SetPosition(desiredPosition);
    isMoving = false;
  }
}

// --- LegController ---

VP_DESCRIBE(LegController, Component) {
  VP_FIELDS(col, baseObj, canWalk, kickLegs);
  VP_READOUT("dir", self.dir);
}

void LegController::WhenStarted() {
  legs = FindAllInChildren<Leg>();
  for (const Ref<Leg>& leg : legs) leg->controller = this;
  hasVPObject = static_cast<bool>(baseObj);
  lastPos = GetTransform()->GetPosition();
}

bool LegController::isGrabbed() const { return baseObj && baseObj->GetNumGrabbers() > 0; }

bool LegController::AllowMove(const Leg& leg) const {
  if (isGrabbed()) return true;
  for (const Ref<Leg>& other : legs) {
    if (other && other.Get() != &leg && other->isMoving) return false;
  }
  return true;
}

void LegController::EveryFrame() {
  const Ref<Transform> self = GetTransform();
  dir = self->GetPosition() - lastPos;
  dir.y = 0.0f;
  if (dir != Vec3::Zero() && canWalk && !isGrabbed()) {
    const Quat facing = Quat::LookRotation(dir);
    self->SetRotation(Slerp(self->GetRotation(), facing, kTurnRate * Time::Delta()));
    for (const Ref<Leg>& leg : legs) leg->footTarget->SetRotation(facing);
  } else {
    for (const Ref<Leg>& leg : legs) leg->footTarget->SetRotation(leg->foot->GetRotation());
  }
  lastPos = self->GetPosition();
  if (kickLegs) {
    // The angle added per frame follows a wave, which swings a leg 500 / 25 = 20 degrees to either
    // side of its middle, about four times a second. Odd legs run a quarter cycle off the even
    // ones.
    const float phase = kKickFrequency * Time::Now();
    for (size_t i = 0; i < legs.size(); ++i) {
      const float swing = i % 2 == 0 ? std::sin(phase) : std::cos(phase);
      const Ref<Transform> hip = legs[i]->GetTransform();
      hip->SetLocalRotation(hip->GetLocalRotation() *
                            Quat::AngleAxis(kKickDegrees * Time::Delta() * swing, Vec3::Right()));
    }
    return;
  }
  for (const Ref<Leg>& leg : legs) {
    const Ref<Transform> hip = leg->GetTransform();
    hip->SetLocalRotation(
        Slerp(hip->GetLocalRotation(), Quat::Identity(), kSettleRate * Time::Delta()));
  }
}

}  // namespace vp
