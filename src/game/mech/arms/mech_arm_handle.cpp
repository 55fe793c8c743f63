/*
 * Moves a jointed arm so that its hand bone follows a held grip, and folds or unfolds it with a
 * routine. OnStart records the rest pose that later movement is measured from, so it must run
 * first. While held, each physics step reads the grabber's anchor, moves the solver's target,
 * solves the chain and then sets the end rotations over the result. Contacts add a displacement
 * and take the same path without smoothing. Grabs and retractions share one retraction routine,
 * and starting either stops the one that runs.
 */
#include "game/mech/arms/mech_arm_handle.h"

#include "engine/animation/ik/chain_solver.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/frame_time.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/arms/mech_arm_handle_proxy.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(MechArmHandle::RetractionAnimConfig) {
  VP_FIELDS(InitialDelay, BaseDuration, PerJointOffset, ReverseOffsetOrder, PerJointDurMult,
            ReverseDurationOrder, AnimCurve, ControlValueCurve, AudioEvent);
}

VP_DESCRIBE(MechArmHandle, VPObjectBehavior) {
  VP_FIELDS(isLocked, ikSetup, EaseArm, EaseSpeed, GrabberControlsEndRotation, FixedEndRotation,
            FreezeAllMovement, ConstrainXAxis, ConstrainYAxis, ConstrainZAxis, EndRotIndicator,
            EndPitchIndicator, EndRollIndicator, EndHandle, EndHandleExtents, CurrentState);
  // The methods below only read inactiveRots and readyRots. Each needs an entry for every bone in
  // boneTs, in the same order.
  VP_FIELDS(ToInactiveRetractConfig, FromInactiveRetractConfig, RetractOnRelease,
            OnReleaseRetractConfig, PreventOverlaps, inactiveRots, readyRots);
  VP_FIELDS(GrabAudio, MovementAudioEvent, MinAudioMoveDelta, MaxAudioMoveDelta,
            MoveDeltaToVolumeCurve, MovementVolumeEaseSpeed, MinAudioRotDelta, MaxAudioRotDelta,
            RotDeltaToVolumeCurve, RotVolumeEaseSpeed, RotationAudioEvent, LightCollisionSound,
            HeavyCollisionSound, HeavyCollisionIntensityThreshold);
  VP_OPERATIONS(SetLocked, Retract);
}

namespace {

constexpr float kMaxTargetSpeed = 5.0f;     // units a second
constexpr float kMaxEndTurnSpeed = 900.0f;  // degrees a second
// The arm's ease while a sliding grip is within its travel, and while it is pulled beyond.
constexpr float kSlidingEaseSpeed = 5.0f;
constexpr float kPulledEaseSpeed = 15.0f;
// A contact's intensity grows over this range of the hand's movement in one step.
constexpr float kGentlestStep = 0.00075f;
constexpr float kStepRange = 0.006f;
constexpr float kIntensityPushGain = 10.0f;
constexpr float kIntensityHapticGain = 0.8f;
constexpr float kSilence = 0.001f;

bool IsSounding(const VPAudio::HeldEmitter& loop) { return loop && loop->GetActiveSource(); }

/// Eases a loop towards a share of its event's own volume.
void EaseLoopVolume(const VPAudio::HeldEmitter& loop, float share, float easeSpeed) {
  if (!IsSounding(loop)) return;
  const auto& clip = loop->lastPlayedEvent->GetData().clipData;
  float& volume = loop->GetBackingData().volume;
  volume = Math::Lerp(volume, share * (clip ? clip->volume : 1.0f), Time::Delta() * easeSpeed);
}

void StopLoop(VPAudio::HeldEmitter& loop) { std::exchange(loop, nullptr).Stop(); }

void FadeLoop(VPAudio::HeldEmitter& loop, float easeSpeed) {
  EaseLoopVolume(loop, 0.0f, easeSpeed);
  // A loop whose source has already ended is let go as well, or C_FadeOutLoops would wait for it
  // for ever.
  if (!IsSounding(loop) || loop->GetBackingData().volume < kSilence) StopLoop(loop);
}

void PlayIfSet(Ref<VPAudioEvent> sound, Ref<Transform> where) {
  if (sound) sound->PlayEvent(where);
}

/// Answers the angle that was left before the turn.
float TurnTowards(Ref<Transform> bone, Quat goal, float maxDegrees) {
  if (!bone) return 0.0f;
  const float angle = Angle(bone->GetLocalRotation(), goal);
  // With 90 degrees left and 15 allowed, the bone turns a sixth of the way. Taking a goal within
  // reach outright also keeps a zero angle out of the division.
  bone->SetLocalRotation(
      angle <= maxDegrees ? goal : Slerp(bone->GetLocalRotation(), goal, maxDegrees / angle));
  return angle;
}

}  // namespace

// Builds boneTs in the order that the stored rotations must follow: the chain, its last bone
// replaced by EndRotIndicator if that is set, then roll, then pitch. A chain of three with all
// indicators gives five entries. handBone stays the chain's end, while boneTs.back() may be an
// indicator.
bool MechArmHandle::SetUpBones() {
  ikSolver = ikSetup.As<ChainSolver>();
  if (!ikSolver) {
    Log::Info("Unsupported IK Solver type assigned.");
    SetEnabled(false);
    return false;
  }
  if (ikSolver->bones.empty()) Fail("the handle's solver has no bones");
  boneTs = ikSolver->bones;
  if (EndRotIndicator) boneTs.back() = EndRotIndicator;
  handBone = boneTs.back();
  if (EndRollIndicator) boneTs.push_back(EndRollIndicator);
  if (EndPitchIndicator) boneTs.push_back(EndPitchIndicator);
  cachedRots.assign(boneTs.size(), Quat::Identity());
  return true;
}

void MechArmHandle::OnStart() {
  if (!SetUpBones()) return;
  releaseRots.clear();
  for (Ref<Transform> bone : boneTs) releaseRots.push_back(bone->GetLocalRotation());
  ikSolver->SetEnabled(false);
  ikSolver->positionWeight = 1.0f;

  const Transform& object = *baseObj->GetTransform();
  toTargetOffset = handBone->InverseTransformPoint(object.GetPosition());
  neutralPos = handBone->GetPosition();
  ikSolver->target->SetPosition(neutralPos);
  defObjRot = boneTs.back()->GetRotation().Inverse() * object.GetRotation();
  defEndRot = handBone->GetRotation();

  if (PreventOverlaps) SetUpProxies();
  if (!EndRotIndicator) EndRotIndicator = handBone;
  if (EndHandle) {
    endHandleDefLocalPos = EndHandle->GetLocalPosition();
    endHandleDefPos = EndHandle->GetPosition();
  }
  CurrentState = ArmState::Ready;
}

// Without this the arm would be pushed by its own parts or by the player who holds it. Initialize
// comes first in the loop because it fills both collider lists that are read after it.
void MechArmHandle::SetUpProxies() {
  std::vector<Ref<Collider>> ignored =
      baseObj->GetTransform()->GetParent()->FindAllInChildren<Collider>();
  std::ranges::copy(VPGlobals::GetPlayer()->container->FindAllInChildren<Collider>(),
                    std::back_inserter(ignored));
  for (Ref<MechArmHandleProxy> proxy : ikSetup->FindAllInChildren<MechArmHandleProxy>()) {
    proxy->Initialize(*this);
    std::ranges::copy(proxy->NonProxyChildColliders, std::back_inserter(ignored));
    for (Ref<Collider> own : proxy->ProxyCols) {
      for (Ref<Collider> other : ignored) {
        if (own != other) Physics::IgnoreCollision(*own, *other);
      }
    }
  }
}

std::vector<Ref<Transform>> MechArmHandle::GetIntactRoots() {
  return {GetBaseObjSafe()->GetTransform()->GetParent()};
}

void MechArmHandle::OnGrabInitialize(IGrabber& newGrabber) {
  const Ref<Transform> object = baseObj->GetTransform();
  PlayIfSet(GrabAudio, object);
  baseObj->ungrabbable = true;  // to the other hand
  retractCoroutine.StopIfActive();

  initGrabHandPos = pGrabPos = newGrabber.GetGrabAnchor().position;
  displacedFromHand = {};
  CurrentState = ArmState::InUse;

  // The fade routine must end before new loops are stored, since it works on these same two
  // holders and would fade the new sounds.
  audioStopRoutine.StopIfActive();
  StopLoop(movementEmitter);
  StopLoop(rotationEmitter);
  if (MovementAudioEvent) movementEmitter = MovementAudioEvent->PlayEvent(object);
  if (RotationAudioEvent) rotationEmitter = RotationAudioEvent->PlayEvent(object);
}

void MechArmHandle::OnGrabFixedUpdate() {
  if (!ikSolver || baseObj->grabbers.empty()) return;
  const VPTransform anchor = baseObj->grabbers.front()->GetGrabAnchor();
  grabStartDelta = anchor.position - initGrabHandPos;
  grabDelta = anchor.position - std::exchange(pGrabPos, anchor.position);
  UpdateTargetIKPosition(true);
  CurrentDisplacement = ikSolver->target->GetPosition() - neutralPos;
  CurrentRotation = anchor.rotation;
}

void MechArmHandle::OnGrabRelease(IGrabber& releasingGrabber) {
  // SetLocked sets isLocked before it drops the object, so a release caused by locking leaves the
  // grip ungrabbable.
  baseObj->ungrabbable = isLocked;
  const auto isAnother = [&](Ref<IGrabber> holder) { return holder.Get() != &releasingGrabber; };
  if (std::ranges::any_of(baseObj->grabbers, isAnother)) return;
  if (RetractOnRelease) Retract(false, ArmState::Ready);
  if (movementEmitter || rotationEmitter) {
    audioStopRoutine = GlobalCoroutineContainer::AddThread(C_FadeOutLoops(), *this);
  }
}

Routine MechArmHandle::C_FadeOutLoops() {
  while (movementEmitter || rotationEmitter) {
    FadeLoop(movementEmitter, MovementVolumeEaseSpeed);
    FadeLoop(rotationEmitter, RotVolumeEaseSpeed);
    co_yield Wait::NextFrame();
  }
}

// With smoothing the target moves at most 5 units a second, or 0.1 in a step of 0.02 s. Freezing
// holds the target still, yet the chain is solved and its end turned as usual. The hand's position
// is taken before the solve because the sound follows how far the bone really moved.
void MechArmHandle::UpdateTargetIKPosition(bool applySmoothing) {
  if (!ikSolver) return;
  const Vec3 handBefore = handBone->GetPosition();
  const Vec3 goal = FindTargetPosition();
  if (!FreezeAllMovement) {
    Transform& target = *ikSolver->target;
    target.SetPosition(
        applySmoothing ? MoveTowards(target.GetPosition(), goal, kMaxTargetSpeed * Time::Delta())
                       : goal);
  }
  SolveArm(applySmoothing);

  const float speed = Distance(handBefore, handBone->GetPosition()) / ZoUtil::GetNonZeroDeltaTime();
  const float swell = Math::InverseLerp(MinAudioMoveDelta, MaxAudioMoveDelta, speed);
  EaseLoopVolume(movementEmitter, MoveDeltaToVolumeCurve.Evaluate(swell), MovementVolumeEaseSpeed);
  UpdateDynamicArmEndRots(applySmoothing);
}

Vec3 MechArmHandle::FindTargetPosition() {
  const Vec3 constrained(ConstrainXAxis, ConstrainYAxis, ConstrainZAxis);
  if (baseObj->useOwnMovementControls) {
    // For a hand moved by (0.1, 0.2, 0.3) with X constrained, the goal is (0, 0.2, 0.3) from
    // neutral. Contacts do not shift it, as displacedFromHand is not used here.
    return neutralPos + Scale(grabStartDelta, Vec3::One() - constrained);
  }
  // Subtracting the step's movement on the constrained axes cancels what the held object gained
  // there from the hand. The sum also carries the pushes of RegisterCollisionImpulse, and the next
  // grab clears it.
  displacedFromHand -= Scale(grabDelta, constrained);
  Transform& target = *ikSolver->target;
  // The target takes the hand's rotation first, because the offset was measured in the hand bone's
  // space. The result is where the bone must be for the object to sit on the grab point: for an
  // offset of 0.1 along the bone's forward axis, 0.1 behind it.
  target.SetRotation(handBone->GetRotation());
  const Vec3 grabPoint = baseObj->GetTransform()->GetPosition() + displacedFromHand;
  return target.TransformPoint(target.InverseTransformPoint(grabPoint) - toTargetOffset);
}

// The pose is saved before the default one is restored, so the easing starts from the arm's last
// pose. At an EaseSpeed of 30 and a step of 0.02 s each bone covers 0.6 of the way to the
// solution.
void MechArmHandle::SolveArm(bool applySmoothing) {
  for (size_t i = 0; i < boneTs.size(); ++i) cachedRots[i] = boneTs[i]->GetLocalRotation();
  if (ikSolver->restoresDefaultPose) ikSolver->RestoreDefaultPose();
  ikSolver->Solve();
  if (!EaseArm || !applySmoothing) return;
  for (size_t i = 0; i < boneTs.size(); ++i) {
    boneTs[i]->SetLocalRotation(
        Slerp(cachedRots[i], boneTs[i]->GetLocalRotation(), Time::Delta() * EaseSpeed));
  }
}

void MechArmHandle::UpdateDynamicArmEndRots(bool applySmoothing) {
  if (GrabberControlsEndRotation) {
    FollowGrabRotation(applySmoothing);
  } else if (FixedEndRotation) {
    handBone->SetRotation(defEndRot);
    if (EndHandle) SlideEndHandle();
  }
}

// Without a pitch indicator the hand bone takes the whole grab rotation at once. Otherwise yaw
// goes to the hand bone, and pitch and roll to their indicators, each by at most 18 degrees in a
// smoothed step of 0.02 s.
void MechArmHandle::FollowGrabRotation(bool applySmoothing) {
  const Quat grab = baseObj->GetTransform()->GetLocalRotation();
  if (!EndPitchIndicator) {
    handBone->SetLocalRotation(grab);
    return;
  }
  const Vec3 angles = grab.ToEuler();
  const float step = applySmoothing ? kMaxEndTurnSpeed * Time::Delta() : Math::kInfinity;
  TurnTowards(handBone, Quat::AngleAxis(angles.y, Vec3::Up()), step);
  const float pitch =
      TurnTowards(EndPitchIndicator, Quat::AngleAxis(angles.x, Vec3::Right()), step);
  const float roll =
      TurnTowards(EndRollIndicator, Quat::AngleAxis(angles.z, Vec3::Forward()), step);
  if (!applySmoothing) return;

  // TurnTowards gives the angle left before the turn, so the step caps it to what was really
  // turned: 40 degrees left with a step of 18 counts as 18. Yaw adds nothing to the sound.
  const float rate = Math::Min(step, Math::Max(pitch, roll)) / ZoUtil::GetNonZeroDeltaTime();
  const float swell = Math::InverseLerp(MinAudioRotDelta, MaxAudioRotDelta, rate);
  EaseLoopVolume(rotationEmitter, RotDeltaToVolumeCurve.Evaluate(swell), RotVolumeEaseSpeed);
}

// The hand's rise is applied in world space and read back as a local height, which decides the
// ease speed. That speed replaces the configured one and works from the next solve on, since this
// step's is already done. The grip ends on its parent's up axis, with local x and z at 0.
void MechArmHandle::SlideEndHandle() {
  EndHandle->SetPosition(endHandleDefPos + Vec3::Up() * grabStartDelta.y);
  const float height = EndHandle->GetLocalPosition().y;
  const float bottom = endHandleDefLocalPos.y;
  const float top = bottom + EndHandleExtents;
  EaseSpeed = height < bottom || height > top ? kPulledEaseSpeed : kSlidingEaseSpeed;
  EndHandle->SetLocalPosition(Vec3::Up() *
                              Math::Lerp(top, bottom, Math::InverseLerp(top, bottom, height)));
}

void MechArmHandle::UpdateBaseObjToMatchHandle() {
  if (!ikSolver) return;
  baseObj->GetTransform()->SetPose(handBone->TransformPoint(toTargetOffset),
                                   defObjRot * boneTs.back()->GetRotation());
}

void MechArmHandle::SnapBaseObjToHandBone() {
  baseObj->GetTransform()->SetPosition(handBone->TransformPoint(toTargetOffset));
  baseObj->GetTransform()->SetLocalRotation(Quat::Identity());
}

// The larger of the two steps counts, so a still arm that is struck feels the blow as well. The
// fourth power keeps light touches faint: a step of 0.00375 is half of the range and gives 0.0625.
float MechArmHandle::GetContactIntensity(Ref<MechArmHandle> otherHandle) const {
  const float step =
      Math::Max(grabDelta.Length(), otherHandle ? otherHandle->grabDelta.Length() : 0);
  return Math::Pow(Math::Clamp01((step - kGentlestStep) / kStepRange), 4.0f);
}

void MechArmHandle::RegisterCollisionImpulse(Vec3 impulse, Ref<MechArmHandle> otherHandle) {
  // Of two arms that meet, the slower gives way.
  float share = 1.0f;
  if (otherHandle) {
    const float otherStep = otherHandle->grabDelta.Length();
    // Steps of 1 here and 3 there give this arm 3/4 of the push and the other 1/4. If neither
    // moves, the share stays 1 and nothing is divided by zero.
    if (const float sum = grabDelta.Length() + otherStep; sum > 0.0f) share = otherStep / sum;
  }
  displacedFromHand +=
      impulse * share * (kIntensityPushGain * GetContactIntensity(otherHandle) + 1.0f);
  // Unsmoothed, so that the arm gives way to the contact in this step and doesn't ease out of it.
  UpdateTargetIKPosition(false);
}

void MechArmHandle::RegisterCollisionEntered(Vec3 contactPoint, Ref<MechArmHandle> otherHandle) {
  const float intensity = GetContactIntensity(otherHandle);
  if (!baseObj->grabbers.empty() && baseObj->grabbers.front()->IsPlayerHand()) {
    VPInput::TriggerHaptic(kIntensityHapticGain * intensity,
                           baseObj->grabbers.front()->GetHandSide(), HapticsPriority::ToolAdd);
  }
  VPParticleManager::PlayParticle(this, ParticleTypes::Sparks, contactPoint, Quat::Identity(),
                                  VPSpaces::MechInterior, 1.0f, intensity);
  PlayIfSet(
      intensity > HeavyCollisionIntensityThreshold ? HeavyCollisionSound : LightCollisionSound,
      baseObj->GetTransform());
  OnHit.Raise(otherHandle, intensity, contactPoint);
}

void MechArmHandle::SetLocked(bool locked) {
  isLocked = locked;
  VPObject& object = *GetBaseObjSafe();
  if (locked) {
    object.ungrabbable = true;
    object.DropMe();
    if (CurrentState != ArmState::Inactive) Retract(false, ArmState::Inactive);
  } else if (CurrentState != ArmState::Inactive) {
    object.ungrabbable = false;
  } else if (MechControlCenter::IsPlayerInControlArea) {
    Retract(false, ArmState::Ready);
  }
}

// Adds the delay, the latest start and the longest duration. Four bones with no delay, an offset
// of 0.1, a base of 0.5 and a multiplier of 0.2 give 0.3 + 0.5 * 1.6 = 1.1 s. If the two orders
// differ, the joints may finish sooner.
float MechArmHandle::GetTotalDurationForAnimConfig(const RetractionAnimConfig& config) const {
  const float last = static_cast<float>(boneTs.size()) - 1.0f;
  return config.InitialDelay + config.PerJointOffset * last +
         config.BaseDuration * (config.PerJointDurMult * last + 1.0f);
}

void MechArmHandle::Retract(bool instantaneously, ArmState targetState) {
  if (boneTs.empty()) return;
  // Set at once and not when the motion ends, so a grip that is about to fold away can't be
  // grabbed.
  baseObj->ungrabbable = targetState == ArmState::Inactive || isLocked;
  if (targetState == ArmState::Ready) ikSolver->target->SetPosition(neutralPos);
  retractCoroutine.StopIfActive();

  if (!instantaneously) {
    // CurrentState still tells where the arm comes from, so this choice must precede any change to
    // it. Going to Ready from InUse takes the release config.
    const RetractionAnimConfig& config = targetState == ArmState::Inactive ? ToInactiveRetractConfig
                                         : CurrentState == ArmState::InUse
                                             ? OnReleaseRetractConfig
                                             : FromInactiveRetractConfig;
    retractCoroutine = GlobalCoroutineContainer::AddThread(C_Retract(config, targetState), *this);
    return;
  }
  const std::vector<Quat>& rots = targetState == ArmState::Ready ? readyRots : inactiveRots;
  for (size_t i = 0; i < boneTs.size(); ++i) boneTs[i]->SetLocalRotation(rots.at(i));
  if (EndHandle) EndHandle->SetLocalPosition(endHandleDefLocalPos);
  SnapBaseObjToHandBone();
  CurrentState = targetState;
}

// The config is taken by value because the routine outlives the call that starts it. The starting
// pose is read after the delay, from wherever the arm is then.
Routine MechArmHandle::C_Retract(RetractionAnimConfig config, ArmState targetState) {
  for (float waited = 0.0f; waited < config.InitialDelay; waited += Time::Delta()) {
    co_yield Wait::NextFrame();
  }
  PlayIfSet(config.AudioEvent, handBone);
  CurrentState = targetState;
  const std::vector<Quat>& goals = targetState == ArmState::Ready ? readyRots : inactiveRots;
  const Vec3 startDisplacement = CurrentDisplacement;
  const Quat startRotation = CurrentRotation;
  const Vec3 startGrip = EndHandle ? EndHandle->GetLocalPosition() : Vec3();
  const size_t count = boneTs.size();
  for (size_t i = 0; i < count; ++i) releaseRots[i] = boneTs[i]->GetLocalRotation();

  const float total = GetTotalDurationForAnimConfig(config) - config.InitialDelay;
  // The timer advances before it is used, so the last pass has it at or beyond the total and the
  // clamped progress reaches 1. RetractProgress is not clamped and can end slightly above 1.
  for (float timer = 0.0f; timer < total;) {
    timer += Time::Delta();
    for (size_t i = 0; i < count; ++i) {
      // Of four joints the tip has rank 0 and the root 3, unless the flag turns that round. With
      // an offset of 0.1 the root then starts after 0.3 s.
      const auto rank = [&](bool fromRoot) { return float(fromRoot ? i : count - 1 - i); };
      const float start = config.PerJointOffset * rank(config.ReverseOffsetOrder);
      const float duration =
          config.BaseDuration * (config.PerJointDurMult * rank(config.ReverseDurationOrder) + 1.0f);
      // Before its start a joint's progress is negative and clamps to 0. The unclamped slerp lets
      // the curve carry a joint past its goal and back.
      const float blend = config.AnimCurve.Evaluate(Math::Clamp01((timer - start) / duration));
      boneTs[i]->SetLocalRotation(SlerpUnclamped(releaseRots[i], goals.at(i), blend));
    }
    const float rest = config.ControlValueCurve.Evaluate(Math::Clamp01(timer / total));
    if (EndHandle) EndHandle->SetLocalPosition(Lerp(startGrip, endHandleDefLocalPos, rest));
    CurrentDisplacement = LerpUnclamped(startDisplacement, Vec3::Zero(), rest);
    CurrentRotation = SlerpUnclamped(startRotation, Quat::Identity(), rest);
    SnapBaseObjToHandBone();
    RetractProgress = timer / total;
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
