/*
 * Moves a plunger along its axis as a hand pulls it, with buzzes, shaking and sound while it
 * resists, and fires it on the way home if it was let go beyond the arm threshold. `AffectPlunger`
 * turns the pull into travel each fixed step and keeps it in `pPlungerInterp`, which the next step
 * and `SpringBack` read. The hand, the spring and the retraction all write the same local
 * position, so a grab stops both routines and a retraction stops the spring. Locking and leaving
 * the control area drop the plunger without a shot.
 */
#include "game/objects/controls/pinball_plunger.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/objects/controls/driving_grabber.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {
namespace {

/// A straining plunger sweats in the steps whose random draw is above this.
constexpr float kSweatDraw = 0.8f;

void SetLoopVolume(const VPAudio::HeldEmitter& emitter, const VPAudioEvent& loop, float share) {
  // Scales the clip's own volume rather than the emitter's present one, so repeated calls do not
  // compound.
  const auto& clip = loop.GetData().clipData;
  if (emitter && clip) emitter->GetBackingData().volume = share * clip->volume;
}

}  // namespace

VP_DESCRIBE(PinballPlunger, VPObjectBehavior) {
  VP_FIELDS(DisplacementAxis, MaxPlungerDisplacement, MaxHandDisplacement, ResistanceCurve,
            AnalogMode, ArmThreshold, ArmHapticIntensity, DisarmHapticIntensity,
            ResistanceMinBuzzIntensity, ResistanceMaxBuzzIntensity, ResistanceMinBuzzFrequency,
            ResistanceMaxBuzzFrequency, ResistanceShakeMinMult, ResistanceShakeMaxMult,
            ResistanceShakeMinSpeed, ResistanceShakeMaxSpeed, ThresholdClickAudio, OnPlungeAudio,
            HighResistanceLoop, LowResistanceLoop, OnPlungeParticle, SpringBackCurve, SpringBackDur,
            CanRetract, RetractDistance, RetractToActiveDur, RetractToActiveCurve,
            RetractToInactiveDur, RetractToInactiveCurve, RetractInAudio, RetractOutAudio,
            IsLinkedToMechAbility, MechAbility);
  VP_OPERATIONS(SetLocked);
  VP_READOUT("IsLocked", self.isLocked);
  VP_READOUT("isRetracted", self.isRetracted);
}

void PinballPlunger::OnStart() {
  baseObj->useOwnMovementControls = true;
  defPos = GetTransform()->GetLocalPosition();
}

void PinballPlunger::OnGrabInitialize(IGrabber& newGrabber) {
  // Only the first hand sets the origin of the pull; a second one joining must not reset it
  // halfway.
  if (baseObj->GetNumGrabbers() != 1) return;
  retractRoutine.StopIfActive();
  springBackRoutine.StopIfActive();
  // Counts as a buzz, so the first real one waits a full interval.
  lastBuzzTime = Time::Now();
  grabStartHandPos = newGrabber.GetGrabAnchor().position;
}

void PinballPlunger::OnGrabFixedUpdate() {
  const Ref<IGrabber> hand = GetDrivingGrabber(*baseObj);
  if (isLocked || !hand) return;
  const Vec3 moved =
      GetTransform()->InverseTransformDirection(hand->GetGrabAnchor().position - grabStartHandPos);
  // The product is the square of the distance when the hand moves along the axis, and keeps its
  // sign: 0.2 m outwards gives 0.04, 0.2 m inwards -0.04. At 60 degrees off the axis the same 0.2
  // m gives 0.02.
  AffectPlunger(moved.Length() * Dot(moved, DisplacementAxis));
}

void PinballPlunger::AffectPlunger(float pull) {
  // Clamping turns an inward push into no pull. If `MaxHandDisplacement` is 0.16, a pull of 0.04
  // is a share of 0.25 before the curve.
  const float travel = ResistanceCurve.Evaluate(Math::Clamp01(pull / MaxHandDisplacement));
  // A world direction offsets a local position: mount a housing so that the two agree.
  const Vec3 axis = GetTransform()->TransformDirection(DisplacementAxis);
  // The maximum enters twice, so a setting of 0.4 gives 0.16 m at full travel.
  GetTransform()->SetLocalPosition(defPos + axis * MaxPlungerDisplacement *
                                                (travel * MaxPlungerDisplacement));

  // Comparing with the last step's travel keeps the event from repeating while the plunger stays
  // on one side. With a threshold of 0.7, going from 0.6 to 0.75 arms it and going back disarms
  // it.
  if (travel > ArmThreshold && pPlungerInterp < ArmThreshold) {
    OnArmedThresholdPassed(true);
  } else if (travel < ArmThreshold && pPlungerInterp > ArmThreshold) {
    OnArmedThresholdPassed(false);
  }

  // An analog plunger resists beyond the threshold, the other kind on the way out to it.
  const bool resists =
      AnalogMode ? travel > ArmThreshold : travel <= ArmThreshold && travel >= pPlungerInterp;
  if (resists && baseObj->isGrabbed) {
    // With a threshold of 0.7, an analog plunger at 0.85 and the other kind at 0.35 are both at a
    // depth of 0.5.
    const float depth =
        AnalogMode ? (travel - ArmThreshold) / (1.0f - ArmThreshold) : travel / ArmThreshold;
    UpdateResistanceBuzz(depth);
    Shake(travel, depth);
    if (Random::Value() > kSweatDraw) {
      VPParticleManager::PlayParticle(this, ParticleTypes::Sweat, GetTransform());
    }
    CrossFadeLoops(depth);
  } else {
    shakePos = 0.0f;
    StopLoops();
  }
  // Comes last, because the tests above need the travel of the step before.
  pPlungerInterp = travel;
}

void PinballPlunger::OnArmedThresholdPassed(bool forward) {
  if (ThresholdClickAudio) ThresholdClickAudio->PlayEvent(GetTransform());
  (forward ? OnPlungeArmed : OnPlungeDisarmed).Raise();
  Pulse(forward ? ArmHapticIntensity : DisarmHapticIntensity);
}

void PinballPlunger::UpdateResistanceBuzz(float depth) {
  // With the default settings, a depth of 0.5 buzzes at 0.06 about every 0.25 s.
  const float interval = Math::Lerp(ResistanceMinBuzzFrequency, ResistanceMaxBuzzFrequency, depth);
  if (Time::Now() <= lastBuzzTime + interval) return;
  Pulse(Math::Lerp(ResistanceMinBuzzIntensity, ResistanceMaxBuzzIntensity, depth));
  lastBuzzTime = Time::Now();
}

void PinballPlunger::Pulse(float strength) {
  if (const Ref<IGrabber> hand = GetDrivingGrabber(*baseObj)) {
    VPInput::TriggerHaptic(strength, hand->GetHandSide(), HapticsPriority::ToolAdd);
  }
}

void PinballPlunger::Shake(float travel, float depth) {
  // Short of the threshold the phase stands still, so the cosine adds a steady offset there and
  // not a vibration.
  if (travel >= ArmThreshold) {
    shakePos += Time::Delta() * Math::Lerp(ResistanceShakeMinSpeed, ResistanceShakeMaxSpeed, depth);
  }
  const float amplitude = Math::Lerp(ResistanceShakeMinMult, ResistanceShakeMaxMult, depth);
  // `AffectPlunger` has just set the position afresh, so these offsets do not add up from step to
  // step.
  GetTransform()->SetLocalPosition(GetTransform()->GetLocalPosition() -
                                   DisplacementAxis * Math::Cos(shakePos) * amplitude);
}

void PinballPlunger::CrossFadeLoops(float depth) {
  if (!LowResistanceLoop || !HighResistanceLoop) return;
  // Both loops start together and only their volumes change afterwards: a depth of 0.25 plays the
  // low one at 0.75 of its clip's volume and the high one at 0.25.
  if (!lowResistanceEmitter && !highResistanceEmitter) {
    lowResistanceEmitter = LowResistanceLoop->PlayEvent(GetTransform());
    highResistanceEmitter = HighResistanceLoop->PlayEvent(GetTransform());
  }
  SetLoopVolume(lowResistanceEmitter, *LowResistanceLoop, 1.0f - depth);
  SetLoopVolume(highResistanceEmitter, *HighResistanceLoop, depth);
}

void PinballPlunger::StopLoops() {
  // Emptying the handles is what lets `CrossFadeLoops` start the loops again.
  std::exchange(lowResistanceEmitter, nullptr).Stop();
  std::exchange(highResistanceEmitter, nullptr).Stop();
}

void PinballPlunger::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  // While another hand still pulls it, it neither springs back nor fires. A forced drop lets go of
  // one hand after the other, so its flag lasts until the last of them.
  if (baseObj->isGrabbed) return;
  StopLoops();
  if (std::exchange(ignoreNextRelease, false)) return;
  springBackRoutine = GlobalCoroutineContainer::AddThread(SpringBack(), this);
  // Cleared only after `SpringBack` is started, since that reads the travel to decide whether to
  // fire; the other way round it would find 0.
  pPlungerInterp = 0.0f;
  lastBuzzTime = -1.0f;
}

Routine PinballPlunger::SpringBack() {
  // With a threshold of 0.7, a release at 0.85 fires with 0.5, and one at 0.6 does not fire.
  const float amount = (pPlungerInterp - ArmThreshold) / (1.0f - ArmThreshold);
  bool willFire = pPlungerInterp > ArmThreshold;
  const Vec3 start = GetTransform()->GetLocalPosition();
  // `SpringBackDur` must be above 0: without a pass of this loop the plunger neither moves nor
  // fires.
  for (float elapsed = 0.0f; elapsed < SpringBackDur;) {
    elapsed += Time::Delta();
    const float progress = SpringBackCurve.Evaluate(elapsed / SpringBackDur);
    // The exchange spends the shot the first time the curve reaches 1, so a curve that overshoots
    // and returns fires once. A lock at that moment uses the shot up too.
    if (progress >= 1.0f && std::exchange(willFire, false) && !isLocked) Fire(amount);
    GetTransform()->SetLocalPosition(LerpUnclamped(start, defPos, progress));
    co_yield Wait::NextFrame();
  }
}

void PinballPlunger::Fire(float amount) {
  if (OnPlungeAudio) OnPlungeAudio->PlayEvent(GetTransform());
  if (OnPlungeParticle != ParticleTypes::None) {
    VPParticleManager::PlayParticle(this, OnPlungeParticle, GetTransform(),
                                    baseObj->isInside ? VPSpaces::MechInterior : VPSpaces::World);
  }
  if (AnalogMode) {
    OnAnalogPlunge.Raise(amount);
  } else {
    OnPlunge.Raise();
  }
}

void PinballPlunger::StartRetract(bool active) {
  retractRoutine.StopIfActive();
  retractRoutine = GlobalCoroutineContainer::AddThread(Retract(active), this);
}

Routine PinballPlunger::Retract(bool active) {
  if (const auto sound = active ? RetractOutAudio : RetractInAudio)
    sound->PlayEvent(GetTransform());
  // Besides freeing the position, this cancels a shot that the spring has not yet fired.
  springBackRoutine.StopIfActive();
  // Set as the move begins, so `SetLocked` compares with the side it is heading for.
  isRetracted = !active;

  const Vec3 start = GetTransform()->GetLocalPosition();
  const Vec3 target = active ? defPos : defPos - DisplacementAxis * RetractDistance;
  const float duration = active ? RetractToActiveDur : RetractToInactiveDur;
  const Curve& curve = active ? RetractToActiveCurve : RetractToInactiveCurve;
  // Starting one frame below zero makes the first pass evaluate the curve at 0. It also gives a
  // duration of 0 its one pass, which goes straight to the curve's end.
  for (float elapsed = -Time::Delta(); elapsed < duration;) {
    elapsed += Time::Delta();
    const float t = duration > 0.0f ? Math::Clamp01(elapsed / duration) : 1.0f;
    GetTransform()->SetLocalPosition(LerpUnclamped(start, target, curve.Evaluate(t)));
    co_yield Wait::NextFrame();
  }
}

void PinballPlunger::ForceDrop() {
  if (baseObj->IsGrabbedByPlayer()) {
    // Set before the drop, whose release consumes it, and only if the player holds the plunger;
    // otherwise it would linger and swallow a later release.
    ignoreNextRelease = true;
    baseObj->DropMe();
  }
  baseObj->ungrabbable = true;
}

void PinballPlunger::SetLocked(bool locked) {
  if (locked == isLocked) return;
  isLocked = locked;
  if (isLocked) {
    ForceDrop();
  } else {
    baseObj->ungrabbable = !MechControlCenter::IsPlayerInControlArea;
  }
  // Out only when unlocked with the player in the control area. Locking it while the player is
  // away finds it already in and starts no move.
  const bool shouldBeIn = isLocked || !MechControlCenter::IsPlayerInControlArea;
  if (CanRetract && shouldBeIn != isRetracted) StartRetract(!shouldBeIn);
}

void PinballPlunger::OnControlAreaEnter() {
  baseObj->ungrabbable = isLocked;
  // A locked plunger stays in; if it is unlocked while the player is here, `SetLocked` brings it
  // out.
  if (CanRetract && !isLocked) StartRetract(true);
}

void PinballPlunger::OnControlAreaExit() {
  ForceDrop();
  if (CanRetract && !isLocked) StartRetract(false);
}

std::optional<VPRestrictableAbility> PinballPlunger::GetLinkedAbility() const {
  return IsLinkedToMechAbility ? std::optional(MechAbility) : std::nullopt;
}

std::vector<Ref<Transform>> PinballPlunger::GetDynamicDetachables() {
  return {GetTransform()->GetParent()};
}

std::vector<Ref<Transform>> PinballPlunger::GetIntactRoots() {
  return {GetTransform()->GetParent()};
}

}  // namespace vp
