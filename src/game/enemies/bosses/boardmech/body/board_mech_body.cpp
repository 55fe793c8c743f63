/*
 * Runs the body's task slots and the order of its physics step. Giving a slot a new task first
 * aborts the one still running there. An abort of an owned task goes through MarkTaskFinished,
 * which stores the state, runs the callbacks and only then frees the slot. The first physics step
 * records the rest pose. Each step then turns the blend amounts, which are shared with the
 * routines, into a pose: spine and look first, then the arms, with the move task handled last.
 */
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"

#include <cmath>
#include <typeinfo>

#include "engine/animation/ik/look_at_solver.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/components/motion/transform_shaker.h"
#include "game/core/math/interpolation.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_laser.h"

namespace vp {

VP_DESCRIBE(BoardMechBody, Component) {
  VP_FIELDS(PosedAmount, AssembledAmount, StunnedPoseProgress, SwingProgress, ArmStabilization,
            MalletAim, LookShakeStrength, StunnedAmount, StunnedStruggleAmount, DefeatedAmount,
            DefeatedMotionReductionAmount, minimumYLocator, DistToWrist, OrientationEaseSpeed,
            MovementEaseSpeed);
  VP_FIELDS(DefaultReachRadius, SpineMinEaseSpeed, SpineMaxEaseSpeed, SpineEaseCurve,
            PoseDisassembleDur, PoseToNormalDur, MovementSpeed, TurnSpeed, groundColliders,
            DebugMalletSwingTarget, SwingTiltAmount);
  VP_FIELDS(SwingProgressCurve, SpineAimCurve, SwingMinLookEaseSpeed, SwingMaxLookEaseSpeed,
            SwingToPoseDur, PoseAssembleDur, SwingDur, SwingAngles, MalletCollider,
            MalletCollisionReporter, SwingTrail, LeftAssembleCurve0, LeftAssembleCurve1,
            RightAssembleCurve0, RightAssembleCurve1, MajorJointAssembleCurve0,
            MajorJointAssembleCurve1, MinStunnedGroundDist);
  VP_FIELDS(MaxStunnedGroundDist, MinStunnedExtraCollarboneTilt, MaxStunnedExtraCollarboneTilt,
            MinStunnedLowerAmount, MaxStunnedLowerAmount, MinStunnedTiltAmount,
            MaxStunnedTiltAmount, StunnedHeadSwimSpeed, StunMinLookEaseSpeed, StunMaxLookEaseSpeed,
            StunnedParticles, StunClimbLights, StumClimbColliders, stunnedLookAmountBlend,
            MinStunStruggleSpeed, MaxStunStruggleSpeed, StunnedStruggleTilt, RecoverStunnedCurve,
            RecoverStruggleCurve, RecoverPoseCurve);
  VP_FIELDS(StunRecoverDur, MinDefeatedLowerAmount, MaxDefeatedLowerAmount, MinDefeatedTiltAmount,
            MaxDefeatedTiltAmount, MinDefeatedCollarboneTilt, MaxDefeatedCollarboneTilt,
            DefeatedParticles, DefeatedHeadTilt, DefeatedReducedHeadTilt,
            DefeatedLookTargetInfluence, DefeatedBackboardOffset, DefeatedHandParticles,
            CollapseDuration, CollapseStunnedCurve, CollapseStruggleCurve, CollapsePoseCurve,
            CollapseDefeatedCurve, BackboardRoot);
  VP_FIELDS(CharacterRoot, SharedArmRoot, malletAimUpVec, malletAimDownVec, malletAimUpPos,
            defSpineMalletLooksAimingUp, defSpineMalletLooksAimingDown, LookIK, laser,
            backBoardRoot, headController, lookTargetShaker, sfx_MoveLoop);
  // The arms and tail are private members described under explicit capitalised names, so the
  // described name does not follow a rename of the member.
  VP_FIELD_AS("LeftArm", leftArm);
  VP_FIELD_AS("RightArm", rightArm);
  VP_FIELD_AS("Tail", tail);
  VP_FIELDS(sfx_MalletApproach, sfx_MalletAssemble, sfx_MalletPullback, sfx_MalletHitsMech,
            sfx_MalletSwing, sfx_MalletDisassemble, sfx_MalletFail, sfx_DashWarning, sfx_DashAttack,
            sfx_TreadsHitMech, sfx_Rest, sfx_FallOnHands, sfx_RecoverWarningLoop, sfx_GetUp,
            sfx_NoticePlayer);
  // Each operation listed here takes no arguments.
  VP_OPERATIONS(ClearMoveTask, AbortMoveTask, AbortUpperBodyTask, TriggerDebugSwing,
                TriggerDebugFailedSwing, ReduceDestroyedMotion, RestoreDestroyedMotion,
                CacheMalletPose, CacheMalletAssemblePose, CacheMalletAssembleMidPose,
                CacheStunnedMidPose, CacheStunnedFullPose, AssumeMalletPose,
                AssumeMalletAssemblePose, AssumeMalletAssembleMidPose, AssumeStunnedMidPose,
                AssumeStunnedFullPose, CacheArmLengths, CacheDefaultSpineLooks, GenerateTail);
}

namespace {

constexpr int kChannelSortOrder = 0;

}  // namespace

// Tasks

std::string BoardMechBody::BodyTask::ToString() const {
  // Because BodyTask is polymorphic, typeid gives the derived type, so an unnamed MoveTask reports
  // its own type and not BodyTask. The spelling of that name depends on the compiler.
  return name.empty() ? std::string(typeid(*this).name()) : name;
}

void BoardMechBody::BodyTask::SetResultState(TaskState newState) {
  // Written before the callbacks run, so a callback already sees the task as finished, and a
  // TryAbort made from one returns false instead of finishing the task twice.
  state = newState;
  // A callback may add callbacks; only those there now are told.
  const auto callbacks = onFinish;
  for (const auto& callback : callbacks) callback(*this, newState);
}

bool BoardMechBody::BodyTask::TryAbort() {
  if (state != TaskState::Running) return false;
  // The subtask goes first, so its callbacks run while this task is still Running and still in its
  // slot. The onAbort callbacks below see the same; onFinish callbacks see Aborted.
  if (activeSubtask) activeSubtask->TryAbort();
  const auto callbacks = onAbort;
  for (const auto& callback : callbacks) callback(*this);
  if (owner) {
    owner->MarkTaskFinished(*this, TaskState::Aborted);
  } else {
    // A task that was never given an owner has no slot to empty, so only its state and callbacks
    // are handled.
    SetResultState(TaskState::Aborted);
  }
  return true;
}

bool BoardMechBody::CoroutineTask::TryAbort() {
  // When the base refuses, the task had already left Running and its routine is left alone.
  // Otherwise the routine is stopped last, after all abort and finish callbacks have run.
  if (!BodyTask::TryAbort()) return false;
  coroutine.StopIfActive();
  return true;
}

RoutineHandle BoardMechBody::BodyTask::AwaitFinish() {
  // shared_from_this needs the task to be held by a shared_ptr already; a task created on the
  // stack cannot be awaited.
  return GlobalCoroutineContainer::AddThread(C_Await(shared_from_this()), owner);
}

// The pointer is taken by value so that the routine's own frame keeps the task alive between
// frames, even after the slot and the caller have dropped it.
Routine BoardMechBody::BodyTask::C_Await(std::shared_ptr<BodyTask> pinned) {
  while (pinned->IsRunning()) co_yield Wait::NextFrame();
}

// Slots

BoardMechBody::BoardMechBody() = default;

BoardMechBody::MoveTaskPtr BoardMechBody::AssignMoveTask(VPSpatialTarget goal) {
  auto task = std::make_shared<MoveTask>();
  task->goal = std::move(goal);
  return AssignMoveTask(std::move(task));
}

BoardMechBody::MoveTaskPtr BoardMechBody::AssignMoveTask(MoveTaskPtr task) {
  task->owner = this;
  // Only a negative radius is replaced: -1 becomes 2 with the default setting, while an explicit 0
  // stays 0.
  if (task->reachRadius < 0.0f) task->reachRadius = DefaultReachRadius;
  ReplaceActiveMoveTask(task);
  return activeMoveTask;
}

void BoardMechBody::ReplaceActiveMoveTask(MoveTaskPtr task) {
  ReplaceTask(activeMoveTask, std::move(task));
}

void BoardMechBody::ReplaceUpperBodyTask(TaskPtr task) {
  ReplaceTask(activeUpperBodyTask, std::move(task));
}

void BoardMechBody::AbortTask(const TaskPtr& task) {
  // A copy: the abort empties the slot that the argument may name.
  const TaskPtr pinned = task;
  if (pinned && pinned->IsRunning()) pinned->TryAbort();
}

void BoardMechBody::MarkTaskFinished(BodyTask& task, TaskState finishedState) {
  // The record stays alive while the callbacks run, even if one of them clears the slot.
  const TaskPtr pinned = task.shared_from_this();
  task.SetResultState(finishedState);
  // Comes after the callbacks, so they still find this task in its slot. If a callback has put a
  // new task there, the slot no longer matches and the new task stays.
  ReleaseSlotOf(task);
}

// Matches by address, so a task that sits in neither slot, such as a subtask, changes nothing.
void BoardMechBody::ReleaseSlotOf(const BodyTask& task) {
  if (activeMoveTask.get() == &task) {
    activeMoveTask = nullptr;
  } else if (activeUpperBodyTask.get() == &task) {
    activeUpperBodyTask = nullptr;
  }
}

// Queries

float BoardMechBody::CurrentSpeedPercent() const {
  // The product is not clamped: a forward input of 0.8 with a multiplier of 2 gives 1.6. Without a
  // move task the input counts as it is.
  const float multiplier = activeMoveTask ? activeMoveTask->speedMultiplier : 1.0f;
  return tail.MovementVector.y * multiplier;
}

float BoardMechBody::StunnedLookAmount() const {
  return stunnedLookAmountBlend *
         ZoUtil::EaseExp(StunnedAmount, ZoUtil::EasingFunctions::EaseIn, 2.0f);
}

WrenChannelHandle& BoardMechBody::wChannel() {
  // Later calls return the same stored handle, and the reference points into this body, so it must
  // not outlive it.
  if (!channel) channel.emplace("Board Mech", kChannelSortOrder);
  return *channel;
}

// Physics step

void BoardMechBody::InitializeOnFirstFrame() {
  hasInitialized = true;
  groundMask = kGroundMask;
  // Both arms are listed even when one has no joints, so code that walks the list must test
  // Shoulder first.
  arms = {&leftArm, &rightArm};
  // An arm without joints is not posed.
  if (leftArm.Shoulder) leftArm.Initialize(this, true);
  if (rightArm.Shoulder) rightArm.Initialize(this, false);
  tail.Initialize(this);
  if (LookIK) spineBones = LookIK->bones;
  // One entry per spine bone in each cache; without a LookIK the bone list and both caches are
  // empty.
  spineRotCache.assign(spineBones.size(), Quat::Identity());
  spineIKCache.assign(spineBones.size(), Quat::Identity());
  if (tail.TailOrigin) spineRoot = tail.TailOrigin->GetParent();
  if (SharedArmRoot && CharacterRoot) {
    // Taking the root's rotation out makes the value independent of where the boss faces at start.
    // Multiplying it by the root's current rotation on the right gives the matching world
    // rotation: with both turned about the same axis, an arm root at 50 degrees and a root at 30
    // store 20.
    defArmRootRot = SharedArmRoot->GetRotation() * CharacterRoot->GetRotation().Inverse();
    defArmRootLocalRot = SharedArmRoot->GetLocalRotation();
    collarbone = SharedArmRoot->GetParent();
    if (collarbone) {
      defCollarboneRot = collarbone->GetRotation() * CharacterRoot->GetRotation().Inverse();
      defCollarboneLocalRot = collarbone->GetLocalRotation();
    }
  }
  CacheParticleDefaults();
  if (spineRoot) defSpinePos = spineRoot->GetLocalPosition();
  if (BackboardRoot) defBackboardPos = BackboardRoot->GetLocalPosition();
  // Read once, because every step overwrites the shaker's amount with a scaled value. Reading it
  // again later would take the scaled value as the maximum.
  if (lookTargetShaker) maxLookShakeAmount = lookTargetShaker->position.amount;
}

void BoardMechBody::EveryPhysicsStep() {
  // Must precede everything below, since the defaults have to come from the rig before this step
  // poses it.
  if (!hasInitialized) InitializeOnFirstFrame();
  const float deltaTime = Time::GetPhysicsStep();
  UpdateMalletCollider();
  UpdateMoveLoopSound();
  ProbeStunnedGround();
  OffsetBackboard();
  PoseSpineRoot(deltaTime);
  UpdateStunAndDefeatParticles();
  UpdateClimbing();
  // One full sine wave over the curve's range: a curve value of 0 gives no turn, 0.25 the full
  // SwingAngles, 0.5 none, 0.75 the full angle the other way, and 1 none again.
  swingRot = Quat::AngleAxis(std::sin(Math::kTwoPi * SwingCurveValue()) * SwingAngles, Vec3::Up());
  // Scaled from the recorded maximum, not from the current amount: a maximum of 0.4 at strength
  // 0.5 gives 0.2 on every step instead of halving each time.
  if (lookTargetShaker) lookTargetShaker->position.amount = maxLookShakeAmount * LookShakeStrength;
  PlaceLookTarget();
  SwimStunnedHead();
  SolveLook();
  UpdateSwingTrail();
  EaseSpine(deltaTime);
  StabiliseCollarboneAndArmRoot();
  for (ArmController* arm : arms) {
    if (arm->Shoulder) arm->Update();
  }
  UpdateMove(deltaTime);
}

void BoardMechBody::UpdateMalletCollider() {
  if (!MalletCollider) return;
  // Both blends must have arrived: with AssembledAmount at 1 and PosedAmount at 0.9 the mallet's
  // object is still inactive.
  const bool assembled =
      Math::Approximately(AssembledAmount, 1.0f) && Math::Approximately(PosedAmount, 1.0f);
  const Ref<SceneObject> mallet = MalletCollider->GetSceneObject();
  if (mallet->IsActiveSelf() != assembled) mallet->SetActive(assembled);
}

void BoardMechBody::UpdateMoveLoopSound() {
  // The kept emitter stops the loop from being started a second time.
  if (moveLoopEmitter || !sfx_MoveLoop || !CharacterRoot) return;
  // A refused play is asked again next step.
  moveLoopEmitter = sfx_MoveLoop->PlayEvent(CharacterRoot);
  // The loop starts silent, so its start is not heard at full volume.
  if (moveLoopEmitter) moveLoopEmitter->GetBackingData().volume = 0.0f;
}

}  // namespace vp
