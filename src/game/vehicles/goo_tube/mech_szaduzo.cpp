/*
 * Carries the mech along a spline tube, steered by two pulleys and sped up by goo. ScoopMech
 * starts a ride at the tube's entry, ManuallyScoop at a given point, taking over from a ride under
 * way if there is one. Both start the WalkAlongSpline coroutine, which glides in where needed,
 * moves the motion root once a frame, picks a branch at forks and glides out. The instances share
 * currentSzaduzo, which names the one that carries the mech, while ridePending covers the time
 * before it is set. EndRide and Abort both give the mech back and lift the ability restrictions.
 */
#include "game/vehicles/goo_tube/mech_szaduzo.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/cockpit/mech_pulley_obj_behavior.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/splines/spline_tube.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"

namespace vp {
namespace {

constexpr float gooSphereRadius = 2.0f;
constexpr float gooSphereOffset = 5.0f;  // metres ahead along the tube
// Added to the target boost by each pickup, which also restarts the hold: five in quick succession
// reach the cap of 25, and a sixth only prolongs it.
constexpr float gooSpeedBoostAmt = 5.0f;
constexpr float maxSpeedBoost = 25.0f;
constexpr float gooSpeedBoostDur = 1.0f;  // seconds the boost holds after the last pickup
constexpr float speedBoostEaseUpSpeed = 60.0f;
constexpr float speedBoostEaseDownSpeed = 20.0f;
// The volume bounds are equal, so the loop keeps its volume over the ride and only the pitch
// follows the speed.
constexpr float minTubeTravelVol = 1.0f;
constexpr float maxTubeTravelVol = 1.0f;
// At 20 m/s, half of kTravelPitchSpeed, the pitch heads for 0.4 + 2.1 * 0.5 = 1.45.
constexpr float minTubeTravelPitch = 0.4f;
constexpr float maxTubeTravelPitch = 2.5f;
constexpr float kTravelPitchSpeed = 40.0f;  // m/s at which the loop is at its highest pitch
constexpr float kTravelAudioRate = 0.5f;
constexpr int kSplineStepAccuracy = 3;
constexpr float kSteerGain = 70.0f;
constexpr float kSteerDecayWide = 0.5f;
constexpr float kSteerDecayNarrow = 3.0f;
constexpr float kSteerReach = 0.85f;  // share of the radius multiplier
constexpr float kIrisSteerAngle = 2.0f;
// The share of the last frame's up vector that is kept; the rest comes from the world's up, so
// that a roll settles over several frames.
constexpr float kScoopUpMemory = 0.75f;
constexpr float kRideUpMemory = 0.95f;
constexpr float kExitAhead = 0.1f;
constexpr float kGooShrinkTime = 0.25f;

// Null for an index past the end of the list, which ReadSteering counts as a pulley that is not
// pulled.
Ref<MechPulleyObjBehavior> Pulley(int index) {
  const std::vector<Ref<MechPulleyObjBehavior>>& pulleys =
      VPGlobals::GetMech()->controlCenter->Pulleys;
  return index < static_cast<int>(pulleys.size()) ? pulleys[index] : nullptr;
}

}  // namespace

VP_DESCRIBE(MechSzaduzo, Component) {
  VP_FIELDS(splineTube, ReverseTravelDirection, isLoocked, startSpeed, endSpeed,
            rotationLerpModifier, TransitionInDuration, TransitionInAnimCurve,
            TransitionOutDuration, TransitionOutAnimCurve, gooLayerMask, TubeEnterAudio,
            TubeExitAudio, TubeTravelAudio);
  VP_OPERATIONS(ScoopMech, ManuallyScoop, Abort);
  VP_READOUT("currentSpeed", self.currentSpeed);
  VP_READOUT("currentT", self.currentT);
  VP_READOUT("targetSpeedBoost", self.GetTargetSpeedBoost());
  VP_READOUT("tubeSteerAmt", self.tubeSteerAmt);
}

// WhenDisabled drops the restrictions but leaves currentSzaduzo set, so a szaduzo enabled again
// during its ride has to put them back.
void MechSzaduzo::WhenEnabled() {
  if (currentSzaduzo == this) Register();
}

void MechSzaduzo::WhenDisabled() { Unregister(); }

// Only the szaduzo that carries the mech may release it; the end of any other must not disturb the
// ride. A currentSzaduzo left set would make ScoopMech refuse every later ride.
void MechSzaduzo::WhenDestroyed() {
  if (currentSzaduzo != this) return;
  HandBackMech();
  currentSzaduzo = nullptr;
  StopTravelLoop();
}

// May be called repeatedly: both WhenEnabled and the ride call it, and the flag keeps the
// restricter from being added twice.
void MechSzaduzo::Register() {
  if (std::exchange(isRegistered, true)) return;
  VPAbilityPermission::Instance().AddRestricter(this);
}

void MechSzaduzo::Unregister() {
  if (!std::exchange(isRegistered, false)) return;
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

bool MechSzaduzo::IsPermitted(VPRestrictableAbility ability) const {
  switch (ability) {
    case VPRestrictableAbility::DataTeleport:
    case VPRestrictableAbility::MechArmLevers:
    case VPRestrictableAbility::MechThrottle:
    case VPRestrictableAbility::MechJump:
      return false;
    case VPRestrictableAbility::MechTurnPulleys:
      return TurnPulleysEnabled();
    default:
      return true;
  }
}

void MechSzaduzo::AddGooColliders(const std::vector<Ref<Collider>>& cols) {
  GooColliders.insert(cols.begin(), cols.end());
}

void MechSzaduzo::RemoveGooColliders(const std::vector<Ref<Collider>>& cols) {
  for (const Ref<Collider>& col : cols) GooColliders.erase(col);
}

bool MechSzaduzo::IsScoopRoutineRunning() const {
  return ZoExtensions::IsNonNullAndRunningOrPaused(scoopRoutine);
}

// Gives the root position that puts the eye on the spline. With the root 10 below the eye and the
// mech upright, a spline point at height 50 gives a root at 40. It uses the root's present
// rotation, so set the rotation first.
Vec3 MechSzaduzo::SplinePosToMechRootPos(Vec3 splinePos) const {
  return splinePos + motionRoot->GetRotation() * irisToMechRoot;
}

// Both ways into a ride call this before it starts, since CollectGoo dereferences the buffer. The
// buffer is kept for later rides and limits one overlap query to 100 colliders; the pickup origin
// is made only if goo has been registered by now.
void MechSzaduzo::PrepareGoo() {
  if (!gooOverlapCols) gooOverlapCols = std::make_unique<std::array<Ref<Collider>, 100>>();
  if (!gooPickupOrigin && !GooColliders.empty()) {
    gooPickupOrigin =
        ZoExtensions::EmptyChild(*GetSceneObject(), "Goo Pickup Origin")->GetTransform();
  }
}

void MechSzaduzo::StartTravelLoop() {
  if (!TubeTravelAudio) return;
  travelAudioEmitter = TubeTravelAudio->PlayOnSelf();
  if (!travelAudioEmitter) return;
  travelAudioEmitter->GetBackingData().volume = minTubeTravelVol;
  travelAudioEmitter->GetBackingData().pitch = minTubeTravelPitch;
}

void MechSzaduzo::StopTravelLoop() {
  if (travelAudioEmitter && travelAudioEmitter->IsPlayingOrPaused()) travelAudioEmitter->Stop();
  travelAudioEmitter = nullptr;
}

void MechSzaduzo::ScoopMech() {
  // A second request, while this ride is on its way or another szaduzo carries the mech, would
  // start a second ride with a second travel loop.
  if (isLoocked || ridePending || currentSzaduzo) return;
  // Set before the fish-eye, whose callback starts the ride, so that a second request in between
  // is refused.
  ridePending = true;
  PrepareGoo();
  // No charmed larva rides along.
  if (const Ref<LarvaeManager> larvae = LarvaeManager::I()) {
    larvae->GetCharmManager().ClearAllCharmedLarvae();
  }
  const float entryT = ReverseTravelDirection ? 1.0f : 0.0f;
  if (TubeEnterAudio)
    TubeEnterAudio->PlayEvent(splineTube->Spline->GetPoint(entryT), VPSpaces::World);
  StartTravelLoop();
  if (VPGlobals::GetBodyMode() != BodyMode::Mech) {
    StartRide(false, 0.0f, startSpeed, endSpeed);
    return;
  }
  // The player leaves the mech's body inside the transition and the ride starts straight after.
  // The callback holds a Ref and tests it, because this component may be gone when it runs.
  FishEyeManager::instance->FishEyeTransition([self = Ref<MechSzaduzo>(this)] {
    if (!self) return;
    VPGlobals::GetMech()->transitioner->HardCutToData(false);
    self->StartRide(false, 0.0f, self->startSpeed, self->endSpeed);
  });
}

// Puts the mech into the tube at scoopAtT without a glide. When it comes from another ride, its
// speed, its travel loop and its orientation relative to the tube carry over, so that the change
// is not felt as a jolt. The speeds set here serve this ride only, hence the saved pair.
void MechSzaduzo::ManuallyScoop(float scoopAtT) {
  const float savedStartSpeed = startSpeed;
  const float savedEndSpeed = endSpeed;
  motionRoot = VPGlobals::GetMech()->motionRoot;
  Vec3 relativeForward = Vec3::Forward();
  Vec3 relativeUp = Vec3::Up();
  bool flipped = false;
  const Ref<MechSzaduzo> previous = currentSzaduzo;
  Curvanta::BezierSpline& spline = *splineTube->Spline;
  if (previous) {
    Curvanta::BezierSpline& oldSpline = *previous->splineTube->Spline;
    const Vec3 along = oldSpline.GetTangent(previous->currentT).Normalized();
    Vec3 toEnd = oldSpline.GetPoint(1.0f) - oldSpline.GetPoint(previous->currentT);
    // The direction to the old tube's end serves as the up reference. It is turned round when it
    // points against the mech's up, and the flag has the new tube's reference turned the same way.
    if (Dot(toEnd, motionRoot->GetUp()) < 0.0f) {
      toEnd = -toEnd;
      flipped = true;
    }
    // Expresses the mech's axes in the old tube's frame; the same axes are applied to the new
    // frame below. A mech that faces exactly along the old tangent has relativeForward (0, 0, 1)
    // and comes out facing the new heading.
    const Quat frame = Quat::LookRotation(along, toEnd).Inverse();
    relativeForward = frame * motionRoot->GetForward();
    relativeUp = frame * motionRoot->GetUp();

    currentSpeed = previous->currentSpeed;
    // The old ride's speed gain per metre goes on over what is left of the new tube. From 10 to 30
    // over 200 m is 0.1 per metre; with 100 m left, delta is 10. At scoopAtT 0.5 and speed 20 this
    // gives a start speed of 10 and an end speed of 30, whose midpoint is again 20.
    const float slope =
        (previous->endSpeed - previous->startSpeed) / oldSpline.GetLengthApproximately();
    const float remaining =
        spline.GetLengthApproximately() - spline.GetLengthApproximately(0.0f, scoopAtT);
    const float delta = slope * remaining;
    // At the very end nothing remains to speed up over: the ride goes on at the speed it has.
    startSpeed =
        scoopAtT < 1.0f ? currentSpeed - delta / (1.0f - scoopAtT) * scoopAtT : currentSpeed;
    endSpeed = currentSpeed + delta;

    // Taken over before the Abort below, which would otherwise stop the loop.
    travelAudioEmitter = std::exchange(previous->travelAudioEmitter, nullptr);
    previous->Abort();
  } else {
    StartTravelLoop();
  }
  PrepareGoo();

  Vec3 heading = spline.GetTangent(scoopAtT).Normalized();
  if (ReverseTravelDirection) heading = -heading;
  Vec3 up = Vec3::Up();
  if (previous) {
    up = spline.GetPoint(1.0f) - spline.GetPoint(scoopAtT);
    if (flipped) up = -up;
  }
  const Quat look = Quat::LookRotation(heading, up);
  motionRoot->SetRotation(Quat::LookRotation(look * relativeForward, look * relativeUp));
  motionRoot->SetPosition(SplinePosToMechRootPos(spline.GetPoint(scoopAtT)));
  // Abort has cleared currentSzaduzo, and the coroutine sets it only after waiting out a scrunch;
  // until then this flag alone makes ScoopMech refuse.
  ridePending = true;
  StartRide(true, scoopAtT, savedStartSpeed, savedEndSpeed);
}

void MechSzaduzo::StartRide(bool manuallyScooped, float scoopAtT, float originalStartSpeed,
                            float originalEndSpeed) {
  scoopRoutine = GlobalCoroutineContainer::AddThread(
      WalkAlongSpline(manuallyScooped, scoopAtT, originalStartSpeed, originalEndSpeed), this);
}

// Ends the ride at once, wherever the mech is, without the glide out. Unlike EndRide it also has
// to stop the coroutine and the travel loop, since C_Exit may not have run.
void MechSzaduzo::Abort() {
  currentSzaduzo = nullptr;
  if (IsScoopRoutineRunning()) scoopRoutine.Stop();
  scoopRoutine = nullptr;
  ridePending = false;
  // A loop that another szaduzo took over is no longer this one's to stop.
  StopTravelLoop();
  HandBackMech();
  splineTube->OnPlayerExit.Raise();
  Unregister();
}

// Also called on destruction, when the mech or its locomotion may already be gone, hence the
// tests.
void MechSzaduzo::HandBackMech() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (mech && mech->locomotion)
    mech->locomotion->SetIsUnderExteriorControl(false, true, false, false);
}

// The sideways shift for this frame, positive towards the right when the second pulley is pulled
// further. A difference of 0.1 over a frame of 0.02 s gives 0.1 * 70 * 0.02 = 0.14. Narrow
// stretches give no steering at all.
float MechSzaduzo::ReadSteering() const {
  if (currentTubeRadius <= enableTurningTubeRadius) return 0.0f;
  const Ref<MechPulleyObjBehavior> first = Pulley(0);
  const Ref<MechPulleyObjBehavior> second = Pulley(1);
  const float pull =
      (second ? second->pulleyDistance : 0.0f) - (first ? first->pulleyDistance : 0.0f);
  return pull * kSteerGain * Time::Delta();
}

Routine MechSzaduzo::WalkAlongSpline(bool manuallyScooped, float scoopAtT, float originalStartSpeed,
                                     float originalEndSpeed) {
  VPMech& mech = *VPGlobals::GetMech();
  while (mech.locomotion->IsScrunchRoutineActive()) co_yield Wait::NextFrame();
  mech.locomotion->SetIsUnderExteriorControl(true, false, false, false);
  isBranchingSpline = !splineTube->BranchSplines.empty();
  riddenSpline = splineTube->Spline;
  std::shared_ptr<const SplineTube::RuntimeBranchInfo> branchRecord;
  // Index of the next fork on the ridden spline; -1 when it has none.
  int nextBranchPoint = -1;
  if (isBranchingSpline) {
    branchRecord = splineTube->GetRuntimeBranchInfo(riddenSpline);
    if (branchRecord && !branchRecord->BranchPoints.empty()) nextBranchPoint = 0;
  }
  Register();
  currentSzaduzo = this;

  motionRoot = mech.motionRoot;
  // The tube runs through the eye: this is the way from the eye to the motion root.
  irisToMechRoot = motionRoot->InverseTransformDirection(motionRoot->GetPosition() -
                                                         mech.eyeRoot->GetPosition());
  tubeSteerAmt = 0.0f;
  const float startT = manuallyScooped ? scoopAtT : (ReverseTravelDirection ? 1.0f : 0.0f);
  const Vec3 initialPoint = riddenSpline->GetPoint(startT);
  Vec3 initialTangent = riddenSpline->GetTangent(startT).Normalized();
  if (ReverseTravelDirection) initialTangent = -initialTangent;
  if (!manuallyScooped) co_yield C_ScoopIn(initialPoint, initialTangent);

  splineTube->OnPlayerEnter.Raise();
  const float endT = ReverseTravelDirection ? 0.0f : 1.0f;
  float progress = startT;
  float mainStartProgress = startT;
  const float travelSign = ReverseTravelDirection ? -1.0f : 1.0f;
  // Measured as a distance, so that one loop condition serves both directions. A forward ride
  // scooped at 0.25 has 0.75 to travel; one scooped at 1 has nothing, skips the loop and goes
  // straight to the exit.
  const float totalTravel = Math::Abs(endT - startT);
  Vec3 up = manuallyScooped ? motionRoot->GetUp() : Vec3::Up();
  // ManuallyScoop has already put the mech at its point, so the first pass covers no distance.
  bool skipMove = manuallyScooped;

  while (Math::Abs(progress - startT) < totalTravel) {
    // Reversed progress falls from 1 to 0, so it is turned round here to make startSpeed the speed
    // at the entry in either direction.
    currentSpeed =
        Math::Lerp(startSpeed, endSpeed, ReverseTravelDirection ? 1.0f - progress : progress);
    if (travelAudioEmitter && travelAudioEmitter->IsPlaying()) {
      VPAudio::VPAudioData& sound = travelAudioEmitter->GetBackingData();
      const float rate = Time::Delta() * kTravelAudioRate;
      sound.volume = Math::Lerp(sound.volume, maxTubeTravelVol, rate);
      sound.pitch = Math::Lerp(
          sound.pitch,
          Math::Lerp(minTubeTravelPitch, maxTubeTravelPitch, currentSpeed / kTravelPitchSpeed),
          rate);
    }
    // The target drops to zero in one go once the hold is over; the effective boost then eases
    // down, at a slower rate than it rises.
    if (Time::Now() - timeOfLastSpeedBoost > gooSpeedBoostDur) targetSpeedBoost = 0.0f;
    const float easeRate =
        targetSpeedBoost > effectiveSpeedBoost ? speedBoostEaseUpSpeed : speedBoostEaseDownSpeed;
    effectiveSpeedBoost =
        Math::Lerp(effectiveSpeedBoost, targetSpeedBoost, Time::Delta() * easeRate);

    const float before = progress;
    const float distance = std::exchange(skipMove, false)
                               ? 0.0f
                               : (effectiveSpeedBoost + currentSpeed) * travelSign * Time::Delta();
    // Advances progress as well as returning the point, which is why the old value was kept.
    const Vec3 point = riddenSpline->MoveAlongSpline(progress, distance, kSplineStepAccuracy);
    currentT = progress;
    currentTubeRadius =
        splineTube->RadiusMultCurve.Evaluate(Math::Lerp(mainStartProgress, endT, progress));

    const float steer = ReadSteering();
    mech.iris->SetIrisLookAngles(Math::Abs(steer) > 0.001f
                                     ? Vec2(kIrisSteerAngle * Math::Sign(steer), 0.0f)
                                     : Vec2(0.0f, 0.0f));
    const bool wide = currentTubeRadius > enableTurningTubeRadius;
    // Steering accumulates and is drawn back to the centre line all the time, six times as fast in
    // a narrow stretch, where nothing new is added.
    tubeSteerAmt = Math::Lerp(tubeSteerAmt + steer, 0.0f,
                              Time::Delta() * (wide ? kSteerDecayWide : kSteerDecayNarrow));
    // With a radius multiplier of 2 the mech stays within 1.7 of the centre line. Clamping every
    // frame also pushes it inwards as the tube narrows.
    const float reach = kSteerReach * currentTubeRadius;
    tubeSteerAmt = Math::Clamp(tubeSteerAmt, -reach, reach);

    // Holds only in the frame that reaches the threshold: with 0.5, a step from 0.48 to 0.5 raises
    // the event and the next one, from 0.5 to 0.52, does not.
    if (before < splineTube->PassEventThreshold && splineTube->PassEventThreshold <= progress) {
      splineTube->OnTubeThresholdPassEvent.Raise();
    }

    Vec3 tangent = riddenSpline->GetTangent(progress).Normalized();
    if (ReverseTravelDirection) tangent = -tangent;
    // Mostly the last frame's up, so that the view does not flip where the tube runs steeply, with
    // a little of the world's up to level the mech out again.
    const Vec3 upHint = up * kRideUpMemory + Vec3::Up() * (1.0f - kRideUpMemory);
    const Quat target = Quat::LookRotation(tangent, upHint);
    up = target * Vec3::Up();
    // The shift uses the tube's own right, not that of the mech, whose rotation lags behind the
    // target.
    const Vec3 ridden = point + (target * Vec3::Right()) * tubeSteerAmt;
    motionRoot->SetRotation(
        Slerp(motionRoot->GetRotation(), target, rotationLerpModifier * Time::Delta()));
    if (!GooColliders.empty()) CollectGoo(ridden, tangent);
    // Comes after SetRotation, because the eye's offset turns with the root; the other way round
    // the eye would leave the path in bends.
    motionRoot->SetPosition(SplinePosToMechRootPos(ridden));

    if (branchRecord && nextBranchPoint >= 0 &&
        nextBranchPoint < static_cast<int>(branchRecord->BranchPoints.size()) &&
        progress > branchRecord->BranchPoints[nextBranchPoint].BranchT) {
      const SplineTube::BranchPointInfo& fork = branchRecord->BranchPoints[nextBranchPoint];
      // The steering as a share of its full reach, from -1 to 1. A shift of 1.36 at multiplier 2
      // is 0.8, so of two branches at -1 and 1 the second wins, with a difference of 0.2 against
      // 1.8. A tie keeps the earlier branch.
      const float steerDir = tubeSteerAmt / (currentTubeRadius * kSteerReach);
      size_t chosen = 0;
      for (size_t i = 1;
           i < fork.NextSplines.size() && i < fork.NextSplineNormalizedSteerDirs.size(); ++i) {
        if (Math::Abs(fork.NextSplineNormalizedSteerDirs[i] - steerDir) <
            Math::Abs(fork.NextSplineNormalizedSteerDirs[chosen] - steerDir)) {
          chosen = i;
        }
      }
      const Ref<Curvanta::BezierSpline> next =
          fork.NextSplines.empty() ? riddenSpline : fork.NextSplines[chosen];
      // A fork may name the ridden spline itself, or no spline; the ride then stays on it and
      // looks to the next fork.
      if (next == riddenSpline) {
        ++nextBranchPoint;
      } else {
        // Maps the new spline's progress onto the rest of the radius curve. After a fork at 0.4 of
        // a forward ride begun at 0, the curve is read from 0.4 on, so progress 0.5 on the branch
        // reads it at 0.7.
        mainStartProgress = Math::Lerp(mainStartProgress, endT, fork.BranchT);
        progress = 0.0f;
        riddenSpline = next;
        branchRecord = splineTube->GetRuntimeBranchInfo(next);
        // Progress starts again at 0, where the speed equals startSpeed; without this the mech
        // would drop back to the speed of the entry.
        startSpeed = currentSpeed;
        nextBranchPoint = branchRecord && !branchRecord->BranchPoints.empty() ? 0 : -1;
      }
    }
    co_yield Wait::NextFrame();
  }

  co_yield C_Exit();
  // Undoes the speeds that ManuallyScoop worked out for this ride, so that the next one starts
  // from the set-up values.
  if (manuallyScooped) {
    startSpeed = originalStartSpeed;
    endSpeed = originalEndSpeed;
  }
  EndRide();
}

// Glides from where the mech stands to the tube's entry, along the eased curve. A duration of zero
// skips the loop, and with it the division, and the first step of the ride places the mech.
Routine MechSzaduzo::C_ScoopIn(Vec3 initialPoint, Vec3 initialTangent) {
  const Vec3 startPosition = motionRoot->GetPosition();
  const Vec3 startForward = motionRoot->GetForward();
  Vec3 up = Vec3::Up();
  for (float timer = 0.0f; timer < TransitionInDuration;) {
    timer += Time::Delta();
    const float r = TransitionInAnimCurve.Evaluate(Math::Clamp01(timer / TransitionInDuration));
    up = up * kScoopUpMemory + Vec3::Up() * (1.0f - kScoopUpMemory);
    const Vec3 forward =
        Slerp(Quat::LookRotation(startForward, up), Quat::LookRotation(initialTangent, up), r) *
        Vec3::Forward();
    motionRoot->SetRotation(Quat::LookRotation(forward, up));
    up = motionRoot->GetUp();
    // The target is worked out anew each frame because it depends on the rotation just set.
    // Unclamped, so a curve that rises above 1 overshoots the entry before it settles.
    motionRoot->SetPosition(LerpUnclamped(startPosition, SplinePosToMechRootPos(initialPoint), r));
    currentT = 0.0f;
    // Builds up to startSpeed, the value the ride itself begins with.
    currentSpeed = r * startSpeed;
    co_yield Wait::NextFrame();
  }
}

// Glides out of the tube and levels the mech. The start pose is taken once, so that each frame
// blends from the same pose and not from its own last result.
Routine MechSzaduzo::C_Exit() {
  const Vec3 startPosition = motionRoot->GetPosition();
  const Quat startRotation = motionRoot->GetRotation();
  const Vec3 startForward = motionRoot->GetForward();
  const Vec3 startUp = motionRoot->GetUp();
  // Perpendicular to the world's up and therefore level, however steeply the tube ends.
  const Vec3 exitForward = Cross(motionRoot->GetRight(), Vec3::Up());
  const Vec3 exitPoint =
      riddenSpline->GetPoint(ReverseTravelDirection ? 0.0f : 1.0f) + exitForward * kExitAhead;
  if (TubeExitAudio) TubeExitAudio->PlayEvent(exitPoint, VPSpaces::World);
  StopTravelLoop();
  const Ref<Transform> exit = splineTube->ExitTransform;
  for (float timer = 0.0f; timer < TransitionOutDuration;) {
    timer += Time::Delta();
    const float r = TransitionOutAnimCurve.Evaluate(Math::Clamp01(timer / TransitionOutDuration));
    // With an exit transform the motion root itself goes to that position and takes only its
    // heading, without pitch or roll. Without one it is the eye that goes to a point just past the
    // tube's end, so the eye's offset is added.
    if (exit) {
      const Quat heading = Quat::Euler(0.0f, exit->GetEuler().y, 0.0f);
      motionRoot->SetRotation(Slerp(startRotation, heading, r));
      motionRoot->SetPosition(LerpUnclamped(startPosition, exit->GetPosition(), r));
    } else {
      const Vec3 forward = Slerp(Quat::LookRotation(startForward, startUp),
                                 Quat::LookRotation(exitForward, Vec3::Up()), r) *
                           Vec3::Forward();
      const Vec3 up = Slerp(Quat::FromTo(Vec3::Up(), startUp), Quat::Identity(), r) * Vec3::Up();
      motionRoot->SetRotation(Quat::LookRotation(forward, up));
      motionRoot->SetPosition(LerpUnclamped(startPosition, SplinePosToMechRootPos(exitPoint), r));
    }
    currentT = 1.0f;
    currentSpeed = (1.0f - r) * endSpeed;
    co_yield Wait::NextFrame();
  }
}

// The normal end, after C_Exit has stopped the travel loop. Once both currentSzaduzo and
// ridePending are cleared, ScoopMech accepts a ride again.
void MechSzaduzo::EndRide() {
  HandBackMech();
  splineTube->OnPlayerExit.Raise();
  currentSzaduzo = nullptr;
  ridePending = false;
  Unregister();
}

void MechSzaduzo::CollectGoo(Vec3 riddenPoint, Vec3 tangent) {
  // Looks ahead of the mech, so that goo bursts in front of the player and not behind the eye.
  const Vec3 center = riddenPoint + tangent * gooSphereOffset;
  const int found = Physics::OverlapSphere(center, gooSphereRadius, *gooOverlapCols,
                                           LayerMask(gooLayerMask), Triggers::Include);
  if (gooPickupOrigin) gooPickupOrigin->SetPose(center, motionRoot->GetRotation());
  for (int i = 0; i < found; ++i) {
    const Ref<Collider> col = (*gooOverlapCols)[i];
    // The layer mask may let other colliders through, so only registered goo counts.
    if (GooColliders.contains(col)) GlobalCoroutineContainer::AddThread(PickUpGoo(col), this);
  }
}

Routine MechSzaduzo::PickUpGoo(Ref<Collider> gooCol) {
  // Disabled before anything else, so that the overlap of a later frame does not find the same goo
  // and count it twice.
  gooCol->SetEnabled(false);
  timeOfLastSpeedBoost = Time::Now();
  targetSpeedBoost = Math::Min(targetSpeedBoost + gooSpeedBoostAmt, maxSpeedBoost);
  const Ref<Transform> goo = gooCol->GetTransform();
  VPParticleManager::PlayParticle(this, ParticleTypes::GooSplitBurst, goo->GetPosition());
  if (gooPickupOrigin) {
    VPParticleManager::PlayParticle(this, ParticleTypes::WindBurst, gooPickupOrigin);
  }
  const float startScale = goo->GetLocalScale().x;
  for (float timer = 0.0f; timer < kGooShrinkTime;) {
    timer += Time::Delta();
    const float left = 1.0f - Math::Clamp01(timer / kGooShrinkTime);
    // Cubed, so that the goo shrinks fast at first: halfway through the time an eighth of its size
    // is left. The x scale stands for all three axes.
    goo->SetLocalScale(Vec3::Splat(left * left * left * startScale));
    co_yield Wait::NextFrame();
  }
  goo->GetSceneObject()->SetActive(false);
}

}  // namespace vp
