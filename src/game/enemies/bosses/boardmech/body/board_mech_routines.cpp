// The upper-body tasks: laser sweep, mallet swing, failed swing, stun recovery, the defeated
// collapse, and the calming of the defeated body's motion.

#include <cmath>

#include "engine/animation/ik/look_at_solver.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/interpolation.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_laser.h"

namespace vp {

namespace {

using ZoUtil::EaseExp;
using Ease = ZoUtil::EasingFunctions;

/// The failed swing stops short once the swing curve reaches this.
constexpr float kFailedSwingStop = 0.45f;
// Compared with the raw SwingProgress, not with the swing curve.
constexpr float kWhooshProgress = 0.51f;
/// The failed swing's fall takes this much longer than taking the mallet apart.
constexpr float kFallDurationFactor = 1.5f;
/// Of the fall, the share in which the hands come apart.
constexpr float kFallSeparateShare = 0.75f;
/// The reduction of the defeated body's motion moves this much a second.
constexpr float kMotionReductionRate = 0.5f;

/// How far a phase has run. One of no length is over at once, rather than dividing by nothing.
float PhaseAmount(float timer, float duration) {
  return duration > 0.0f ? Math::Clamp01(timer / duration) : 1.0f;
}

}  // namespace

// Ties the task to its owner and coroutine before it goes into the upper-body slot, so whatever
// replaces or aborts it there finds both filled in. The routine is moved from and cannot be used
// again by the caller.
template <class T>
std::shared_ptr<T> BoardMechBody::StartUpperBodyTask(std::shared_ptr<T> task, Routine routine) {
  task->owner = this;
  task->coroutine = GlobalCoroutineContainer::AddThread(std::move(routine), this);
  ReplaceUpperBodyTask(task);
  return task;
}

std::shared_ptr<BoardMechBody::LaserSweepTask> BoardMechBody::LaserSweep(
    std::shared_ptr<LaserSweepTask> task) {
  // The callback holds its own reference, so an abort stops the laser that was swept even if the
  // field has changed since.
  const Ref<BoardMechLaser> sweptLaser = laser;
  task->onAbort.push_back([sweptLaser](BodyTask&) {
    if (sweptLaser) sweptLaser->StopLaser();
  });
  return StartUpperBodyTask(task, C_LaserSweep(task));
}

std::shared_ptr<BoardMechBody::SwingMalletTask> BoardMechBody::TriggerSwing(
    std::shared_ptr<SwingMalletTask> task) {
  return StartUpperBodyTask(task, SwingRoutine(task));
}

// Unlike TriggerSwing, which ends with the mallet apart and the arms released, this ends with the
// boss fully stunned and still posed. StunnedRecoverRoutine brings both amounts down.
std::shared_ptr<BoardMechBody::SwingMalletTask> BoardMechBody::TriggerFailedSwing(
    std::shared_ptr<SwingMalletTask> task) {
  return StartUpperBodyTask(task, FailedSwingRoutine(task));
}

void BoardMechBody::TriggerDebugSwing() {
  auto task = std::make_shared<SwingMalletTask>();
  task->target = VPSpatialTarget(DebugMalletSwingTarget);
  TriggerSwing(task);
}

void BoardMechBody::TriggerDebugFailedSwing() {
  auto task = std::make_shared<SwingMalletTask>();
  task->target = VPSpatialTarget(DebugMalletSwingTarget);
  TriggerFailedSwing(task);
}

std::shared_ptr<BoardMechBody::StunnedRecoverTask> BoardMechBody::TriggerStunnedRecover() {
  auto task = std::make_shared<StunnedRecoverTask>();
  return StartUpperBodyTask(task, StunnedRecoverRoutine(task));
}

// The routine is not handed the task, so it cannot mark it finished; do not wait on this task for
// Success.
std::shared_ptr<BoardMechBody::CoroutineTask> BoardMechBody::EnterTanksDestroyedState() {
  return StartUpperBodyTask(std::make_shared<CoroutineTask>(), TanksDestroyedStateRoutine());
}

// Runs beside the upper-body slot, with a coroutine handle of its own. The flag makes repeated
// calls harmless to a blend under way, and a call during the opposite blend stops that one and
// carries on from the amount it had reached.
void BoardMechBody::ReduceDestroyedMotion() {
  if (destroyedMotionReductionEnabled) return;
  destroyedMotionReductionEnabled = true;
  reduceDestroyedMotionCoroutine.StopIfActive();
  reduceDestroyedMotionCoroutine =
      GlobalCoroutineContainer::AddThread(ReduceDestroyedMotionRoutine(false), this);
}

void BoardMechBody::RestoreDestroyedMotion() {
  if (!destroyedMotionReductionEnabled) return;
  destroyedMotionReductionEnabled = false;
  reduceDestroyedMotionCoroutine.StopIfActive();
  reduceDestroyedMotionCoroutine =
      GlobalCoroutineContainer::AddThread(ReduceDestroyedMotionRoutine(true), this);
}

void BoardMechBody::PlayFromLeftWrist(const Ref<VPAudioEvent>& sound) {
  if (sound) sound->PlayEvent(leftArm.Wrist);
}

Routine BoardMechBody::C_BlendIn(float BoardMechBody::* amount, float duration) {
  float timer = -Time::Delta();
  while (timer < duration) {
    timer += Time::Delta();
    this->*amount = PhaseAmount(timer, duration);
    co_yield Wait::NextFrame();
  }
}

Routine BoardMechBody::C_LaserSweep(std::shared_ptr<LaserSweepTask> task) {
  // Waits for the laser's own routine to end before the task counts as done. The laser must be
  // set.
  co_yield laser->LaserSweep(task);
  MarkTaskFinished(*task, TaskState::Success);
}

// Takes aim once, before the arms rise, so this routine does not follow a target that moves later;
// without a valid target the previous aim stays. Posing comes before assembling, and the pose
// terms that multiply both amounts stay at zero until the second blend starts.
Routine BoardMechBody::C_RaiseMallet(std::shared_ptr<SwingMalletTask> task) {
  if (task->target.IsSetAndValid()) SetMalletAimForWSPos(task->target.GetPosition());
  co_yield C_BlendIn(&BoardMechBody::PosedAmount, SwingToPoseDur);
  PlayFromLeftWrist(sfx_MalletAssemble);
  co_yield C_BlendIn(&BoardMechBody::AssembledAmount, PoseAssembleDur);
  PlayFromLeftWrist(sfx_MalletPullback);
}

Routine BoardMechBody::SwingRoutine(std::shared_ptr<SwingMalletTask> task) {
  co_yield C_RaiseMallet(task);

  float timer = -Time::Delta();
  while (timer < SwingDur) {
    timer += Time::Delta();
    const float before = SwingProgress;
    SwingProgress = PhaseAmount(timer, SwingDur);
    // Tests for crossing the mark instead of meeting it, so the sound plays once even when a frame
    // goes from 0.48 to 0.55.
    if (before < kWhooshProgress && SwingProgress >= kWhooshProgress) {
      PlayFromLeftWrist(sfx_MalletSwing);
    }
    co_yield Wait::NextFrame();
  }
  PlayFromLeftWrist(sfx_MalletDisassemble);

  // The arms let go of the pose only in the last part of taking the mallet apart.
  timer = -Time::Delta();
  while (timer < PoseDisassembleDur) {
    timer += Time::Delta();
    AssembledAmount = 1.0f - PhaseAmount(timer, PoseDisassembleDur);
    // The timer is shifted, and the clamp holds the phase at 0 until the shift is used up. With 1
    // second for taking apart and 0.4 for letting go, PosedAmount stays 1 until 0.6 seconds and is
    // 0.5 at 0.8.
    PosedAmount =
        1.0f - PhaseAmount(timer - (PoseDisassembleDur - PoseToNormalDur), PoseToNormalDur);
    co_yield Wait::NextFrame();
  }
  MarkTaskFinished(*task, TaskState::Success);
}

Routine BoardMechBody::FailedSwingRoutine(std::shared_ptr<SwingMalletTask> task) {
  co_yield C_RaiseMallet(task);

  // Reset before the curve is read: progress left over from an earlier swing could already lie
  // past the stop, and the loop would not run.
  SwingProgress = 0.0f;
  float timer = -Time::Delta();
  float u = SwingCurveValue();
  // Ends on the curve's value or on time, whichever comes first, so a curve that stays below the
  // stop still lets the routine go on.
  while (timer < SwingDur && u < kFailedSwingStop) {
    timer += Time::Delta();
    SwingProgress = PhaseAmount(timer, SwingDur);
    u = SwingCurveValue();
    co_yield Wait::NextFrame();
  }

  if (sfx_MalletFail) sfx_MalletFail->PlayEvent(CharacterRoot);
  // The fall carries the swing on from where it stopped, so the pose does not jump.
  const float start = SwingProgress;
  const float fall = kFallDurationFactor * PoseDisassembleDur;
  timer = -Time::Delta();
  // Turns the broken-off swing into the stunned pose. With a PoseDisassembleDur of 0.8 the fall
  // lasts 1.2 seconds and the hands are apart after 0.9, while the stun keeps growing to the end.
  // PosedAmount is left as it is.
  while (timer < fall) {
    timer += Time::Delta();
    leftArm.SyncIKTarget();
    rightArm.SyncIKTarget();
    if (LookIK && LookIK->target && leftArm.Wrist && rightArm.Wrist) {
      LookIK->target->SetPosition((leftArm.Wrist->GetPosition() + rightArm.Wrist->GetPosition()) *
                                  0.5f);
    }
    const float c = PhaseAmount(timer, fall);
    AssembledAmount = 1.0f - EaseExp(Math::Clamp01(c / kFallSeparateShare), Ease::EaseOut, 2.0f);
    StunnedPoseProgress = EaseExp(c, Ease::EaseIn, 1.25f);
    StunnedAmount = EaseExp(c, Ease::EaseIn, 2.0f);
    SwingProgress = Math::Lerp(start, 1.0f, c);
    co_yield Wait::NextFrame();
  }
  if (sfx_FallOnHands) sfx_FallOnHands->PlayEvent(CharacterRoot);
  MarkTaskFinished(*task, TaskState::Success);
}

// Three curves over one normalised time lead out of the stun. The stunned and pose curves must end
// at 1, or some stun remains and the ground probe and climbing parts stay active; the struggle
// curve is used directly, so it has to end at 0.
Routine BoardMechBody::StunnedRecoverRoutine(std::shared_ptr<StunnedRecoverTask> task) {
  float timer = -Time::Delta();
  while (timer < StunRecoverDur) {
    timer += Time::Delta();
    const float t = PhaseAmount(timer, StunRecoverDur);
    StunnedAmount = 1.0f - RecoverStunnedCurve.Evaluate(t);
    // After a failed swing both amounts stand at 1, so they can fall together.
    PosedAmount = StunnedAmount;
    StunnedPoseProgress = 1.0f - RecoverPoseCurve.Evaluate(t);
    StunnedStruggleAmount = RecoverStruggleCurve.Evaluate(t);
    co_yield Wait::NextFrame();
  }
  MarkTaskFinished(*task, TaskState::Success);
}

Routine BoardMechBody::TanksDestroyedStateRoutine() {
  // Starts one frame's length below zero, in seconds, as the other phases do.
  float t = -Time::Delta();
  while (t < 1.0f) {
    // This t is not clamped, so the curves are also read slightly below 0 and above 1 and need
    // sensible values there. With a frame of 0.02 and a duration of 2, the first pass reads at
    // -0.02 + 0.01 = -0.01.
    t += CollapseDuration > 0.0f ? Time::Delta() / CollapseDuration : 1.0f;
    StunnedAmount = 1.0f - CollapseStunnedCurve.Evaluate(t);
    StunnedPoseProgress = 1.0f - CollapsePoseCurve.Evaluate(t);
    StunnedStruggleAmount = CollapseStruggleCurve.Evaluate(t);
    DefeatedAmount = CollapseDefeatedCurve.Evaluate(t);
    co_yield Wait::NextFrame();
  }
  // The task stays Running in its slot until it is replaced or aborted.
}

// Moves at a fixed rate from the current amount, so a blend turned round midway takes only as long
// as the way back: from 0.25 to 1 is 0.75 / 0.5 = 1.5 seconds.
Routine BoardMechBody::ReduceDestroyedMotionRoutine(bool restoreMotion) {
  const float from = DefeatedMotionReductionAmount;
  const float to = restoreMotion ? 0.0f : 1.0f;
  if (Math::Approximately(from, to)) co_return;
  const float duration = std::abs(to - from) / kMotionReductionRate;
  float timer = 0.0f;
  while (timer < duration) {
    timer += Time::Delta();
    DefeatedMotionReductionAmount = Math::Lerp(from, to, timer / duration);
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
