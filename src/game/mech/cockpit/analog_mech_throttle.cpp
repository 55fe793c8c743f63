/*
 * Turns the swing of a gripping hand into a control angle, and that into the forward and reverse
 * fractions others read. In a physics step the hand's motion is added to an unclamped target, the
 * trigger updates reverse and boost, and the target is clamped to the range of the current state.
 * The visible lever has an angle of its own that follows at limited speed. Resets and retractions
 * set the control angle at once and leave the visible lever to a routine; a retraction stops a
 * running reset, as both move the same angle. A small component at the end shifts the grab
 * collider with the forward fraction.
 */
#include "game/mech/cockpit/analog_mech_throttle.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/cockpit/control_feedback.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/objects/controls/controller_state_indicator.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/shell/globals/vp_global_constants.h"

namespace vp {
namespace {

constexpr float kFullTurn = 360.0f;
constexpr float kFoldedAngle = -180.0f;
constexpr float kArrivedDegrees = 0.01f;
/// Full reverse is as loud as this much forward.
constexpr float kReverseSlideShare = 0.5f;

void EaseVolume(const VPAudio::HeldEmitter& loop, Ref<VPAudioEvent> sound, float level,
                float ease) {
  if (!loop) return;
  const auto& clip = sound->GetData().clipData;
  float& volume = loop->GetBackingData().volume;
  volume = Math::Lerp(volume, (clip ? clip->volume : 1.0f) * level, ease);
}

}  // namespace

VP_DESCRIBE(AnalogMechThrottle, VPObjectBehavior) {
  VP_FIELDS(HandleTopTransform, BoostButton, ReverseButton, SpaceReference, boostTipRoot,
            reverseTipRoot, BoostStateIndicator, ReverseStateIndicator, BoostColor, ReverseColor,
            ParticlePlaybackSpace);
  VP_FIELDS(MaxSpeedAngle, MaxReverseAngle, MaxRotateSpeed, LagRotateSpeed, LagCatchupTime,
            ReleaseDeadzoneAngles, ForwardSensitivityCurve, ReverseSensitivityCurve);
  VP_FIELDS(MaxReverseBuzzIntensity, MaxForwardBuzzIntensity, BoostBuzzIntensity,
            BuzzIntensityCurve, MaxReverseBuzzFrequency, NeutralBuzzFrequency,
            MaxForwardBuzzFrequency, BoostBuzzFrequency, ButtonEnableClickIntensity,
            ButtonPressClickIntensity, ButtonReleaseClickIntensity);
  VP_FIELDS(EnterBoostSound, LeaveBoostSound, EnterReverseSound, LeaveReverseSound,
            ButtonEnableSound, RetractInSound, RetractOutSound, GrabSound, SlidePitchedLoop,
            SlideUnpitchedLoop, SlideVolumeEaseSpeed, SlideMaxPitchMult, BoostPitchMult);
  VP_FIELDS(CanRetract, MaxRetractionDur, MinRetractionDur, RetractRotCurve, RetractDoorOpenCurve,
            RetractDoorOpenDurPercent, LeftDoorT, RightDoorT, HandleT, InteriorT);
  VP_OPERATIONS(SetThrottleToMax, SetLocked, OnControlAreaEnter, OnControlAreaExit);
  VP_OPERATION_AS("ResetLever", [](AnalogMechThrottle& self) { self.ResetLever(); });
  VP_OPERATION_AS("ResetLever",
                  [](AnalogMechThrottle& self, float degrees) { self.ResetLever(degrees); });
  VP_READOUT("ForwardControlInterp", self.ForwardControlInterp);
  VP_READOUT("ReverseControlInterp", self.ReverseControlInterp);
  VP_READOUT("IsBoosting", self.IsBoosting);
}

void AnalogMechThrottle::OnStart() {
  // A retraction may have needed it earlier, and has moved the lever off neutral since.
  if (std::exchange(hasInitThrottle, true)) return;
  if (BoostButton) boostButtonR = BoostButton->FindComponent<MeshRenderer>();
  if (ReverseButton) reverseButtonR = ReverseButton->FindComponent<MeshRenderer>();
  if (boostTipRoot) boostTipRoot->SetActive(false);
  if (reverseTipRoot) reverseTipRoot->SetActive(false);
  highlightedButton =
      VPMaterialManager::GetNewMaterialGroup(GetName() + "_ActiveThrottleButton", false);
  if (highlightedButton) {
    highlightedButton->SetFloat(VPGlobalConstants::overrideVertexColorWeightPropId, 1.0f);
  }
  if (InteriorT) InteriorT->GetSceneObject()->SetActive(false);

  // Neutral is wherever the lever stands now, so this has to be read before anything turns it.
  neutralAngle = GetTransform()->GetLocalEuler().x;
  neutralHandlePos = ToReferenceSpace(HandleTopTransform->GetPosition());
  // Brings a wrapped angle back below the forward end: with a MaxSpeedAngle of 40, a reading of
  // 350 becomes -10.
  if (neutralAngle > MaxSpeedAngle) neutralAngle -= kFullTurn;
  SetThrottleDisplayAngs(neutralAngle);
  SetThrottleControlAngs(neutralAngle);
  if (BoostStateIndicator) BoostStateIndicator->LockAllControls(0.0f);
  if (ReverseStateIndicator) ReverseStateIndicator->LockAllControls(0.0f);
}

void AnalogMechThrottle::WhenDestroyed() {
  if (highlightedButton) std::exchange(highlightedButton, nullptr)->ReturnToPool();
}

// With ends at -40 and 40 and neutral at -10, 15 degrees gives a forward fraction of 0.5 and -25 a
// reverse one of 0.5, the other being 0. Both are stored before listeners are told.
void AnalogMechThrottle::SetThrottleControlAngs(float degrees) {
  _controlAngs = degrees;
  ForwardControlInterp = Math::InverseLerp(neutralAngle, MaxSpeedAngle, degrees);
  ReverseControlInterp = Math::InverseLerp(neutralAngle, MaxReverseAngle, degrees);
  OnThrottleControlAnglesChanged.Raise();
}

void AnalogMechThrottle::DriveLever(float share) {
  if (isLocked || baseObj->ungrabbable || baseObj->IsGrabbedByPlayer()) return;
  resetLeverRoutine.StopIfActive();
  // A share of 0.1 over a travel of 50 degrees adds 5. The clamp at neutral keeps this path out of
  // reverse.
  const float degrees = _controlAngs + share * (MaxSpeedAngle - neutralAngle);
  SetThrottleControlAngs(Math::Clamp(degrees, neutralAngle, MaxSpeedAngle));
  // Moves the shown lever by one frame's worth, so it arrives only if the calls go on.
  MoveShownLever();
}

bool AnalogMechThrottle::IsAtForwardEnd() const {
  return Math::Approximately(_controlAngs, MaxSpeedAngle);
}

void AnalogMechThrottle::SetThrottleDisplayAngs(float degrees) {
  _displayAngs = degrees;
  GetTransform()->SetLocalRotation(Quat::AngleAxis(degrees, Vec3::Right()));
}

void AnalogMechThrottle::OnGrabInitialize(IGrabber& newGrabber) {
  if (!newGrabber.IsPlayerHand()) {
    Log::Error("Cannot grab mech throttle with non-player hand");
    return;
  }
  resetLeverRoutine.StopIfActive();
  ControlFeedback::PlaySound(GrabSound, HandleTopTransform);
  if (SlideUnpitchedLoop) slideEmitter = SlideUnpitchedLoop->PlayEvent(HandleTopTransform);
  if (SlidePitchedLoop) slidePitchedEmitter = SlidePitchedLoop->PlayEvent(HandleTopTransform);
  ResetHandPivot();
  baseObj->ungrabbable = true;  // no second hand
}

Vec3 AnalogMechThrottle::ToReferenceSpace(Vec3 worldPoint) const {
  return SpaceReference ? SpaceReference->InverseTransformPoint(worldPoint) : worldPoint;
}

/// The hand swings about a pivot of its own, as if it had taken the lever exactly at the top.
void AnalogMechThrottle::ResetHandPivot() {
  const Vec3 handle = retractRoutine.IsActive()
                          ? neutralHandlePos
                          : ToReferenceSpace(HandleTopTransform->GetPosition());
  grabStartPos = ToReferenceSpace(baseObj->grabbers.at(0)->GetGrabAnchor().position);
  pivotToHand = handle - ToReferenceSpace(GetTransform()->GetPosition());
  // Measured rather than taken as 0, since pivotToHand is not projected onto the plane of the
  // swing. It needs both vectors above.
  pHandAng = GetHandAngleFromPivot();
  targetControlAngs = _controlAngs;
}

float AnalogMechThrottle::GetHandAngleFromPivot() const {
  const Vec3 right = GetTransform()->GetRight();
  const Vec3 axis = SpaceReference ? SpaceReference->InverseTransformDirection(right) : right;
  const Vec3 hand = ToReferenceSpace(baseObj->grabbers.at(0)->GetGrabAnchor().position);
  // The grab point less pivotToHand is the hand's own pivot. With the top 0.3 above the lever's
  // pivot, a hand that moves 0.3 forward has turned 45 degrees, wherever it took hold.
  return SignedAngle(pivotToHand, ProjectOnPlane(hand - (grabStartPos - pivotToHand), axis), axis);
}

void AnalogMechThrottle::OnGrabFixedUpdate() {
  if (!baseObj->IsGrabbedByPlayer()) return;
  const IGrabber& hand = *baseObj->grabbingPlayerHands.front();
  ControlFeedback::StampHand(hand);
  if (isLocked) return;
  // Runs during a retraction too, so that the hand's travel is already in the target when the
  // lever comes free.
  FollowHand();
  if (retractRoutine.IsActive()) return;

  const bool held = VPInput::GetButton(VPInput::Intent::PrimaryToolAction, hand.GetHandSide());
  // Locked and retracting steps return before this, so a trigger pressed meanwhile and still held
  // counts as pressed on the first step that gets here.
  const Trigger trigger{held, held && !pButton, !held && pButton};
  pButton = held;
  UpdateReverseState(trigger);
  // Takes the raw target, as the clamped one never passes MaxSpeedAngle. Both states are updated
  // before GetClampedTarget, which picks its range by them.
  UpdateBoostState(targetControlAngs > MaxSpeedAngle, trigger);
  SetThrottleControlAngs(GetClampedTarget());
  MoveShownLever();
  UpdateSlideLoops();
  UpdateBuzzHaptics();
}

// The target has no limits: at a sensitivity of 1, a hand that went 20 degrees past the end must
// come back 20 before the lever leaves it.
void AnalogMechThrottle::FollowHand() {
  const float sensitivity = IsReversing ? ReverseSensitivityCurve.Evaluate(ReverseControlInterp)
                                        : ForwardSensitivityCurve.Evaluate(ForwardControlInterp);
  const float handAngle = GetHandAngleFromPivot();
  // DeltaAngle goes the short way round, so 179 to -179 counts as 2 degrees.
  targetControlAngs += sensitivity * Math::DeltaAngle(pHandAng, handAngle);
  pHandAng = handAngle;
}

float AnalogMechThrottle::GetClampedTarget() const {
  if (IsBoosting) return MaxSpeedAngle;
  if (IsReversing) return Math::Clamp(targetControlAngs, MaxReverseAngle, neutralAngle);
  return Math::Clamp(targetControlAngs, neutralAngle, MaxSpeedAngle);
}

float AnalogMechThrottle::GetRotateSpeed(float secondsSinceLag) const {
  return Math::Lerp(LagRotateSpeed, MaxRotateSpeed, secondsSinceLag / LagCatchupTime);
}

void AnalogMechThrottle::MoveShownLever() {
  float speed = MaxRotateSpeed;
  // A negative timer means no lag. With the default speeds and catch-up time, the lever turns at
  // 270 degrees a second after 1 second.
  if (lagTimer >= 0.0f) {
    lagTimer += Time::Delta();
    speed = GetRotateSpeed(lagTimer);
    if (lagTimer > LagCatchupTime) lagTimer = -1.0f;
  }
  SetThrottleDisplayAngs(Math::MoveTowards(_displayAngs, _controlAngs, speed * Time::Delta()));
}

void AnalogMechThrottle::UpdateSlideLoops() {
  const float level = ForwardControlInterp + kReverseSlideShare * ReverseControlInterp;
  const float ease = SlideVolumeEaseSpeed * Time::Delta();
  EaseVolume(slideEmitter, SlideUnpitchedLoop, level, ease);
  EaseVolume(slidePitchedEmitter, SlidePitchedLoop, level, ease);
  if (!slidePitchedEmitter) return;
  // With the default multipliers this is 1 at neutral, 2.25 in full reverse, 3.5 at full forward
  // and 5.25 when boosting there.
  const float wanted = (SlideMaxPitchMult * level + 1.0f) * (IsBoosting ? BoostPitchMult : 1.0f);
  float& pitch = slidePitchedEmitter->GetBackingData().pitch;
  pitch = Math::Lerp(pitch, wanted, ease);
}

void AnalogMechThrottle::StopSlideLoops() {
  std::exchange(slideEmitter, nullptr).Stop();
  std::exchange(slidePitchedEmitter, nullptr).Stop();
}

void AnalogMechThrottle::OnGrabRelease(IGrabber& releasingGrabber) {
  ControlFeedback::StampHand(releasingGrabber);
  if (std::exchange(ignoreNextRelease, false)) return;
  StopSlideLoops();
  baseObj->ungrabbable = false;
  // With neutral at -10 and a deadzone of 10, a lever let go at 15 stays there, while one at -5 or
  // in reverse goes back to neutral.
  const bool cruises = _controlAngs - neutralAngle > ReleaseDeadzoneAngles;
  ResetLever(cruises ? _controlAngs : neutralAngle);
}

void AnalogMechThrottle::ResetLever(std::optional<float> controlAngs) {
  // A reset may come before the lever has started, and neutralAngle must be known by then.
  OnStart();
  ReleaseSpecialStates();
  SetThrottleControlAngs(controlAngs.value_or(neutralAngle));
  ControlFeedback::DropPlayerHands(*GetBaseObjSafe());
  resetLeverRoutine.StopIfActive();
  // A lever that is folding, or folded away, stays where the retraction puts it.
  if (isRetracted || retractRoutine.IsActive()) return;
  resetLeverRoutine = GlobalCoroutineContainer::AddThread(C_ResetLever(), *this);
}

Routine AnalogMechThrottle::C_ResetLever() {
  for (float timer = 0.0f; Math::Abs(_displayAngs - _controlAngs) > kArrivedDegrees;) {
    timer += Time::Delta();
    const float step = GetRotateSpeed(timer) * Time::Delta();
    SetThrottleDisplayAngs(Math::MoveTowards(_displayAngs, _controlAngs, step));
    co_yield Wait::NextFrame();
  }
}

// The flag is set before the hands are dropped, as OnGrabRelease reads it, and only for a held
// lever: with no release to follow, it would swallow the next real one.
void AnalogMechThrottle::DropWithoutReset() {
  StopSlideLoops();
  VPObject& lever = *GetBaseObjSafe();
  if (lever.IsGrabbedByPlayer()) {
    ignoreNextRelease = true;
    ControlFeedback::DropPlayerHands(lever);
  }
  lever.ungrabbable = true;
}

void AnalogMechThrottle::SetLocked(bool locked) {
  if (locked == isLocked) return;
  isLocked = locked;
  const bool isStowed = locked || !MechControlCenter::IsPlayerInControlArea;
  if (locked) DropWithoutReset();
  GetBaseObjSafe()->ungrabbable = isStowed;
  // isRetracted tells where the latest retraction is heading, not whether it has arrived, so one
  // already going the right way is not restarted.
  if (isStowed != isRetracted) RestartRetract(!isStowed);
}

void AnalogMechThrottle::OnControlAreaEnter() {
  if (isLocked) return;
  GetBaseObjSafe()->ungrabbable = false;
  RestartRetract(true);
}

void AnalogMechThrottle::OnControlAreaExit() {
  DropWithoutReset();
  if (!isLocked) RestartRetract(false);
}

void AnalogMechThrottle::RestartRetract(bool targetActive) {
  if (!CanRetract) return;
  retractRoutine.StopIfActive();
  retractRoutine = GlobalCoroutineContainer::AddThread(Retract(targetActive), *this);
}

Routine AnalogMechThrottle::Retract(bool targetActive) {
  OnStart();
  ControlFeedback::PlaySound(targetActive ? RetractOutSound : RetractInSound, HandleTopTransform);
  isRetracted = !targetActive;
  ReleaseSpecialStates();
  SetThrottleControlAngs(neutralAngle);
  resetLeverRoutine.StopIfActive();

  const float startAngle = _displayAngs;
  const float endAngle = targetActive ? neutralAngle : kFoldedAngle;
  // The farther forward the lever stands, the longer it takes to fold: with ends at -40 and 40 and
  // durations of 0.5 to 1.5 seconds, folding from 0 takes 1 second.
  const float way =
      Math::InverseLerp(MaxReverseAngle, MaxSpeedAngle, targetActive ? neutralAngle : startAngle);
  const float duration = Math::Lerp(MinRetractionDur, MaxRetractionDur, way);
  // Read from the door itself, so a retraction that cuts another short goes on from the doors'
  // present opening.
  const float doorScale = LeftDoorT->GetLocalScale().x;
  // Going all the way in or out, the handle makes a whole spin.
  const float endSpin = targetActive ? 0.0f : kFullTurn;
  float startSpin = Math::Repeat(HandleT->GetLocalEuler().y, kFullTurn);
  const bool isFolded = startAngle < MaxReverseAngle;
  // A handle folded at 360 reads back as 0 and would have nothing to spin on the way out, so it
  // starts from 360. Folding from 0 already has a whole turn to go, but a reading of 359 becomes
  // 719 and spins down to 360.
  if (isFolded == targetActive && Math::Abs(startSpin - endSpin) < kFullTurn / 2.0f) {
    startSpin += kFullTurn;
  }
  if (InteriorT) InteriorT->GetSceneObject()->SetActive(true);

  for (float timer = 0.0f;; timer += Time::Delta()) {
    PoseDoors(doorScale, timer, duration);
    // The last pass uses exactly 1, so the end pose is reached whatever the frame times, and a
    // duration of 0 is not divided by.
    const float t = RetractRotCurve.Evaluate(timer < duration ? timer / duration : 1.0f);
    SetThrottleDisplayAngs(Math::LerpUnclamped(startAngle, endAngle, t));
    HandleT->SetLocalRotation(Quat::AngleAxis(Math::Lerp(startSpin, endSpin, t), Vec3::Up()));
    if (timer >= duration) break;
    co_yield Wait::NextFrame();
  }
  // The hand may have moved the target during the retraction, so a held lever starts catching up
  // at the slower speed.
  if (GetBaseObjSafe()->isGrabbed) lagTimer = 0.0f;
  if (InteriorT) InteriorT->GetSceneObject()->SetActive(false);
}

/// The doors open as a retraction begins, and close as it ends.
void AnalogMechThrottle::PoseDoors(float startScale, float elapsed, float duration) {
  // At a scale of 0 the doors are wide open. With 2 seconds and a share of 0.25 they open over the
  // first 0.5, stay open for 1 and close over the last 0.5.
  const float doorTime = duration * RetractDoorOpenDurPercent;
  const float left = duration - elapsed;
  float scale = 0.0f;
  if (elapsed < doorTime) {
    scale = Math::Lerp(startScale, 0.0f, RetractDoorOpenCurve.Evaluate(elapsed / doorTime));
  } else if (left < doorTime) {
    scale = Math::Clamp01(RetractDoorOpenCurve.Evaluate(1.0f - left / doorTime));
  }
  LeftDoorT->SetLocalScale(LeftDoorT->GetLocalScale().WithX(scale));
  RightDoorT->SetLocalScale(LeftDoorT->GetLocalScale());
}

VP_DESCRIBE(MechThrottleHandlePositioner, Component) {
  VP_FIELDS(Throttle, GrabCollider, MaxColliderOffset);
}

void MechThrottleHandlePositioner::WhenStarted() {
  defColliderPos = GrabCollider->GetTransform()->GetLocalPosition();
  Throttle->OnThrottleControlAnglesChanged.Add(*this,
                                               &MechThrottleHandlePositioner::OnThrottleChanged);
}

void MechThrottleHandlePositioner::WhenDisabled() {
  // This also clears updateQueued, which, left set, would keep OnThrottleChanged from queuing
  // another update.
  if (updateQueued) UpdateCollider();
}

// Several changes in a frame lead to one move of the collider at its end. While disabled, the
// collider moves at once instead of waiting for a routine.
void MechThrottleHandlePositioner::OnThrottleChanged() {
  if (!IsActiveAndEnabled()) {
    UpdateCollider();
  } else if (!std::exchange(updateQueued, true)) {
    StartRoutine(C_UpdateAtEndOfFrame());
  }
}

Routine MechThrottleHandlePositioner::C_UpdateAtEndOfFrame() {
  co_yield Wait::EndOfFrame();
  UpdateCollider();
}

void MechThrottleHandlePositioner::UpdateCollider() {
  // Worked out from the stored start position, so repeated updates do not add up. An offset of 0.1
  // at a fraction of 0.5 shifts it by 0.05.
  GrabCollider->GetTransform()->SetLocalPosition(
      defColliderPos + MaxColliderOffset * Throttle->ForwardControlInterp);
  updateQueued = false;
}

}  // namespace vp
