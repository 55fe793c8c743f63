/*
 * Turns sculpture parts in three ways: motors on arm hinges, an endless run of random tweens, and
 * a steady turn each frame. HingeSpinAttack drives at most two arms and leaves out those marked as
 * dropped. RandomRotation keeps its current routine in safeRotation, and each phase starts the
 * next: a random turn or a fast spin, then a slow-down, then StartRotation again, until
 * StopRotation breaks the chain. RotateSculptureAttack uses neither joints nor routines.
 */
#include "game/enemies/sculptures/parts/spinning_parts.h"

#include "engine/content/describe.h"
#include "engine/math/random.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"

namespace vp {

VP_DESCRIBE(HingeSpinAttack, Component) {
  VP_FIELDS(hingeJointsAttack, trailSpeed, spinAudio, useSpin);
  VP_OPERATIONS(SleepingIdle, StartRotation, StopRotation, StopRotationIndex);
}

VP_DESCRIBE(RandomRotation, Component) {
  VP_FIELDS(directionRange, rotation, timeToRotateRange, spinFast, speedSpin);
  VP_OPERATIONS(StartRotation, StopRotation, SpinFastNow);
}

VP_DESCRIBE(RotateSculptureAttack, Component) { VP_FIELDS(_isRotate, speed); }

// ----------------------------------------------------------------------------------------------
// Arm hinges

template <class F>
void HingeSpinAttack::ForEachArm(F&& visit) {
  const int count = std::min(static_cast<int>(hingeJointsAttack.size()), 2);
  for (int i = 0; i < count; ++i) {
    if (!armWasDropped[i] && hingeJointsAttack[i]) visit(*hingeJointsAttack[i], i);
  }
}

void HingeSpinAttack::SetMotor(HingeJoint& joint, float speed, float force) {
  HingeJoint::Motor motor = joint.GetMotor();
  motor.targetSpeed = speed;
  motor.force = force;
  joint.SetMotor(motor);
  joint.SetUseMotor(true);
}

void HingeSpinAttack::SleepingIdle() {
  ForEachArm([this](HingeJoint& joint, int) { SetMotor(joint, kIdleSpeed, kIdleForce); });
}

void HingeSpinAttack::StartRotation() {
  ForEachArm([this](HingeJoint& joint, int i) {
    SetMotor(joint, kAttackSpeed, kAttackForce);
    // spinAudio may be shorter than the hinge list; an arm without an entry spins silently. The
    // IsPlaying test keeps a repeated call from starting the sound again.
    const Ref<VPAudioEvent> sound = i < static_cast<int>(spinAudio.size()) ? spinAudio[i] : nullptr;
    if (sound && !sound->IsPlaying()) sound->PlayEvent(sound->GetTransform());
  });
  for (Ref<TrailRenderer> trail : trailSpeed) {
    if (trail) trail->SetEnabled(true);
  }
}

void HingeSpinAttack::StopRotation() {
  ForEachArm([this](HingeJoint& joint, int i) {
    joint.SetUseMotor(false);
    const Ref<VPAudioEvent> sound = i < static_cast<int>(spinAudio.size()) ? spinAudio[i] : nullptr;
    if (sound && sound->IsPlaying()) sound->Stop();
  });
  for (Ref<TrailRenderer> trail : trailSpeed) {
    if (trail) trail->SetEnabled(false);
  }
}

void HingeSpinAttack::StopRotationIndex(int index) {
  if (index < 0 || index >= 2) return;
  if (index < static_cast<int>(hingeJointsAttack.size()) && hingeJointsAttack[index]) {
    hingeJointsAttack[index]->SetUseMotor(false);
  }
  // From here on ForEachArm passes this arm over, so StopRotation would no longer silence it; that
  // is why its sound is stopped below. The mark is set even if the hinge is already gone.
  armWasDropped[index] = true;
  const Ref<VPAudioEvent> sound =
      index < static_cast<int>(spinAudio.size()) ? spinAudio[index] : nullptr;
  if (sound && sound->IsPlaying()) sound->Stop();
}

// ----------------------------------------------------------------------------------------------
// Random turning

void RandomRotation::WhenStarted() {
  if (spinFast) {
    SpinFastNow(kFirstSpinTime);
  } else {
    StartRotation();
  }
}

void RandomRotation::WhenDisabled() { StopRotation(); }

// Stops the current routine before starting the next, so that two do not turn the part at once. A
// phase that calls this to start its successor must do so as its last statement, because the
// routine being stopped is its own.
void RandomRotation::Run(Routine next) {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(safeRotation)) safeRotation.Stop();
  safeRotation = GlobalCoroutineContainer::AddThread(std::move(next), this);
}

void RandomRotation::StartRotation() {
  // The casts drop fractions, so a bound of 1.9 becomes 1. A direction of 0 does not mean standing
  // still: the turn is then zero and the goal is the unrotated pose.
  const int direction =
      Random::Range(static_cast<int>(directionRange.x), static_cast<int>(directionRange.y));
  const float time = Random::Range(timeToRotateRange.x, timeToRotateRange.y);
  Run(RotateRandomNow(rotation * static_cast<float>(direction), time));
}

void RandomRotation::StopRotation() {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(safeRotation)) safeRotation.Stop();
}

void RandomRotation::SpinFastNow(float time) { Run(SpinFast(rotation * speedSpin, time)); }

Routine RandomRotation::RotateRandomNow(Vec3 turn, float time) {
  const Quat from = GetTransform()->GetRotation();
  // An absolute rotation, not one added to `from`: a turn of (0, 2, 0) and a draw of 90 give a yaw
  // of 180.
  const Quat goal = Quat::Euler(turn * Random::Range(1.0f, 360.0f));
  co_yield ZoExtensions::zoTween(
      this,
      [self = Ref<RandomRotation>(this), from, goal](float p) {
        if (self) self->GetTransform()->SetRotation(Slerp(from, goal, p));
      },
      time);
  Run(SlowDownNow(goal, 2.0f * time));
}

Routine RandomRotation::SlowDownNow(Quat rotationGoal, float time) {
  const Quat from = GetTransform()->GetRotation();
  // Doubling the angles carries the turn on: after a goal with a yaw of 40 the part moves on to
  // 80, over twice the time that RotateRandomNow took.
  const Quat goal = Quat::Euler(rotationGoal.ToEuler() * 2.0f);
  co_yield ZoExtensions::zoTween(
      this,
      [self = Ref<RandomRotation>(this), from, goal](float p) {
        if (self) self->GetTransform()->SetRotation(Slerp(from, goal, p));
      },
      time);
  StartRotation();
}

Routine RandomRotation::SpinFast(Vec3 spin, float time) {
  co_yield ZoExtensions::zoTween(
      this,
      [self = Ref<RandomRotation>(this), spin](float p) {
        // The turn of each frame grows with the progress, so the spin speeds up to its end.
        if (self) self->GetTransform()->RotateLocal(Quat::Euler(spin * p / kSpinStep));
      },
      time);
  // The fast spin has no goal of its own, so the rotation it ended at is passed on for SlowDownNow
  // to double.
  Run(SlowDownNow(GetTransform()->GetRotation(), time));
}

// ----------------------------------------------------------------------------------------------
// Steady turning

void RotateSculptureAttack::WhenStarted() { rb = GetSceneObject()->FindComponent<RigidBody>(); }

void RotateSculptureAttack::EveryFrame() {
  if (!_isRotate) return;
  // Checked each frame, so a body made dynamic elsewhere is taken back while the part turns;
  // switching _isRotate off does not undo it.
  if (rb && !rb->IsKinematic()) rb->SetKinematic(true);
  GetTransform()->RotateLocal(Quat::Euler({0.0f, speed * Time::Delta(), 0.0f}));
}

}  // namespace vp
