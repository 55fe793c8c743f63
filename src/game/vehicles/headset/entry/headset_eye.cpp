/*
 * Animates an eye whose state decides what happens each frame, while coroutines work the lids and
 * the scan beam. They meet in eyeCloseAmt, where 1 is shut and smaller is more open: the blinks
 * and the closed state change it, and AfterFrame turns it into lid angles. The gaze works
 * likewise, with targetEyeRot set in one place and the pupil eased toward it in AfterFrame. Since
 * several routines write the lid amount, a change of state that needs the lids to itself has to
 * stop the blinks.
 */
#include "game/vehicles/headset/entry/headset_eye.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/entry/razoze_scan_lines.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

namespace {

// At this rate the lids go from shut to an amount of 0 in 0.2 s.
constexpr float kLidRate = 5.0f;      // of the close amount a second
constexpr float kLidDegrees = 90.0f;  // at fully closed
constexpr float kPupilRate = 10.0f;
constexpr float kLookYawLimit = 35.0f;  // degrees either way from rest
constexpr int kMinPitchJitter = -5;     // whole degrees
constexpr int kMaxPitchJitter = 4;
constexpr float kMinLookSeconds = 1.0f;
constexpr float kMaxLookSeconds = 3.0f;
constexpr float kFirstBlinkAfter = 2.0f;
constexpr float kIdleBlinkTimeout = 15.0f;
constexpr float kMinBlinkGap = 2.0f;
constexpr float kMaxBlinkGap = 8.0f;
// Base times of the scan, before its speed factor.
constexpr float kGrowSeconds = 1.6f;
constexpr float kSweepBackSeconds = 1.3f;
constexpr float kSettleSeconds = 0.5f;
constexpr float kHoldSeconds = 0.5f;
constexpr float kFlickerSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.6f;

}  // namespace

VP_DESCRIBE(HeadsetEye, Component) {
  VP_FIELDS(eyePupil, eyeLidUpper, eyeLidLower, initialEyePupil, scanner, scanLines, halfScanAngle,
            scanLoop, scanEnd, hitPlayerSFX, scanLengthMult, relaxedOpenAmt);
  VP_OPERATIONS(SetupForEntranceRitual, StartScanning, Reset, FixateCenter);
}

void HeadsetEye::WhenEnabled() {
  // Starts from the present pose, so the pupil does not swing toward a target left from before.
  targetEyeRot = eyePupil->GetRotation();
  StartScanning();
}

void HeadsetEye::WhenDisabled() { Reset(); }

void HeadsetEye::StopBlinks() {
  // The two need separate stops: C_MainBlink starts a single blink without waiting for it, so
  // ending the loop leaves that blink running.
  for (RoutineHandle* blink : {&mainBlinkRoutine, &singleBlinkRoutine}) {
    if (ZoExtensions::IsNonNullAndRunningOrPaused(*blink)) blink->Stop();
  }
}

void HeadsetEye::SetupForEntranceRitual() {
  eyeState = HeadsetEyeState::EntranceRitual;
  StopBlinks();
}

void HeadsetEye::StartScanning() {
  timeOfScanStart = Time::Now();
  eyeState = HeadsetEyeState::Scanning;
  // Without this a second call would leave two blink loops working the same lids.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(mainBlinkRoutine)) mainBlinkRoutine.Stop();
  mainBlinkRoutine = GlobalCoroutineContainer::AddThread(C_MainBlink(), this);
}

void HeadsetEye::Reset() {
  eyeState = HeadsetEyeState::Closed;
  // A blink left running would pull the lids open again while AfterFrame is closing them.
  StopBlinks();
  if (scanLines) scanLines->Reset();
}

void HeadsetEye::FixateCenter() { targetEyeRot = initialEyePupil->GetRotation(); }

void HeadsetEye::AfterFrame() {
  const float dt = Time::Delta();
  if (eyeState == HeadsetEyeState::Scanning) {
    LookAbout();
  } else if (eyeState == HeadsetEyeState::Closed) {
    // Closes at 1 a second, slower than a blink: from 0.3 it takes 0.7 s.
    eyeCloseAmt = std::min(eyeCloseAmt + dt, 1.0f);
  }
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  const bool hidden = headset && headset->IsPlayerInside();
  if (eyePupil->GetSceneObject()->IsActiveSelf() == hidden) {
    eyePupil->GetSceneObject()->SetActive(!hidden);
  }
  // While hidden, lids and pupil keep their pose, though the state above goes on and the lid
  // amount may still change.
  if (hidden) return;
  // The lids turn in opposite directions: an amount of 0.5 puts the lower at 45 degrees and the
  // upper at -45.
  eyeLidLower->SetLocalEuler({eyeCloseAmt * kLidDegrees, 0.0f, 0.0f});
  eyeLidUpper->SetLocalEuler({eyeCloseAmt * -kLidDegrees, 0.0f, 0.0f});
  // Covers a share of what remains each frame: at a dt of 0.02 that is a fifth, so the pupil slows
  // as it nears the target.
  eyePupil->SetRotation(Lerp(eyePupil->GetRotation(), targetEyeRot, kPupilRate * dt));
}

void HeadsetEye::LookAbout() {
  const float now = Time::Now();
  if (now - timeOfScanStart > kScanTimeout) {
    eyeState = HeadsetEyeState::Closed;
    return;
  }
  if (now < timeOfNextScanPos) return;
  // Each glance is built from the rest pose, not the present one, so glances do not add up and
  // drift away.
  const Quat rest = initialEyePupil->GetRotation();
  float yaw = 0.0f;
  if (const Ref<VPPlayer> player = VPGlobals::GetPlayer()) {
    // Both directions are flattened, so only the player's bearing counts, not the height. A player
    // 80 degrees to one side gives a yaw of 35; with no player the yaw stays 0.
    const Vec3 toBody =
        (VPGlobals::GetPlayerRoot()->GetPosition() - initialEyePupil->GetPosition()).WithY(0.0f);
    const Vec3 restForward = (rest * Vec3::Forward()).WithY(0.0f);
    yaw = Math::Clamp(SignedAngle(restForward, toBody, Vec3::Up()), -kLookYawLimit, kLookYawLimit);
  }
  // The + 1 is there because the integer range leaves out its upper end, so 4 can still come up.
  const float pitch = static_cast<float>(lookStream.Range(kMinPitchJitter, kMaxPitchJitter + 1));
  const Quat turned = Quat::AngleAxis(yaw, Vec3::Up()) * rest;
  targetEyeRot = Quat::AngleAxis(pitch, initialEyePupil->GetRight()) * turned;
  timeOfNextScanPos = now + lookStream.Range(kMinLookSeconds, kMaxLookSeconds);
}

bool HeadsetEye::OpenTowardRelaxed() {
  // Overshoots, then snaps back. With a relaxed amount of 0.25 and steps of 0.1, the lids go 0.3,
  // 0.2, and the next call sets 0.25 and returns true.
  if (eyeCloseAmt >= relaxedOpenAmt) {
    eyeCloseAmt -= kLidRate * Time::Delta();
    return false;
  }
  eyeCloseAmt = relaxedOpenAmt;
  return true;
}

Routine HeadsetEye::C_MainBlink() {
  while (!OpenTowardRelaxed()) co_yield Wait::NextFrame();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFirstBlinkAfter, this);
  while (true) {
    // The gap runs from the start of one blink to the next check, so a blink still under way is
    // left to finish and that turn is skipped.
    if (!ZoExtensions::IsNonNullAndRunningOrPaused(singleBlinkRoutine)) {
      singleBlinkRoutine = GlobalCoroutineContainer::AddThread(Blink(kIdleBlinkTimeout), this);
    }
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
        lookStream.Range(kMinBlinkGap, kMaxBlinkGap), this);
  }
}

// Opens to the relaxed amount, shuts, then opens again. One timer covers all three legs, and when
// it runs out the lids stay where they are. From fully shut the legs take at most about 0.6 s
// together, which fits the ritual's 1 s unless frames are very long.
Routine HeadsetEye::Blink(float timeout) {
  float timer = timeout;
  const auto step = [&] {
    timer -= Time::Delta();
    return timer >= 0.0f;
  };
  while (eyeCloseAmt >= relaxedOpenAmt) {
    eyeCloseAmt -= kLidRate * Time::Delta();
    if (!step()) co_return;
    co_yield Wait::NextFrame();
  }
  eyeCloseAmt = relaxedOpenAmt;
  while (eyeCloseAmt <= 1.0f) {
    eyeCloseAmt += kLidRate * Time::Delta();
    if (!step()) co_return;
    co_yield Wait::NextFrame();
  }
  eyeCloseAmt = 1.0f;
  while (eyeCloseAmt >= relaxedOpenAmt) {
    eyeCloseAmt -= kLidRate * Time::Delta();
    if (!step()) co_return;
    co_yield Wait::NextFrame();
  }
  eyeCloseAmt = relaxedOpenAmt;
}

Routine HeadsetEye::Dilate(float timeout) {
  (void)timeout;  // a single step: it cannot run out
  if (eyeCloseAmt >= 0.0f) {
    eyeCloseAmt -= kLidRate * Time::Delta();
  } else {
    dilationAmt = std::min(dilationAmt + Time::Delta(), 1.0f);
  }
  co_return;
}

void HeadsetEye::AimScanner(Transform& target, float degrees) {
  // Aiming afresh on each call keeps the offset below from building up, and follows a target that
  // moves.
  scanner->LookAt(target.GetPosition());
  scanner->SetRotation(Quat::AngleAxis(degrees, GetTransform()->GetRight()) *
                       scanner->GetRotation());
}

// The target is read on every tween step, so it has to exist until the sweeps end. Sounds may be
// unset, but scanner and scanLines may not.
Routine HeadsetEye::Scan(Ref<Transform> target, bool isInteriorScan, bool isScanningPlayer,
                         float speedModifier) {
  const float half = halfScanAngle;
  if (scanLoop) scanLoop->PlayEvent(GetTransform());
  scanLines->GetSceneObject()->SetActive(true);
  scanLines->SetScanTarget(target, isScanningPlayer);
  scanLines->interiorLines = isInteriorScan;
  scanner->GetSceneObject()->SetActive(true);
  scanLines->HardResetLines();

  // Each sweep begins at the angle where the last one ended. With a half angle of 20, the beam
  // goes from 20 to -20 while it grows, back to 20, and then settles at 0, straight on the target.
  co_yield ZoExtensions::zoTween(
      this,
      [this, target, half](float t) {
        scanLines->maxLineLength = t * kBeamLength * scanLengthMult;
        AimScanner(*target, (1.0f - t) * 2.0f * half - half);
      },
      kGrowSeconds * speedModifier);
  co_yield ZoExtensions::zoTween(
      this, [this, target, half](float t) { AimScanner(*target, 2.0f * half * t - half); },
      kSweepBackSeconds * speedModifier);
  co_yield ZoExtensions::zoTween(
      this, [this, target, half](float t) { AimScanner(*target, (1.0f - t) * half); },
      kSettleSeconds * speedModifier);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kHoldSeconds, this);

  const float flickerStart = Time::Now();
  while (Time::Now() - flickerStart < kFlickerSeconds) {
    // Each draw has an even chance of showing the beam, and the short random waits make the
    // flicker irregular.
    scanner->GetSceneObject()->SetActive(Random::Range(1.0f, 3.0f) > 2.0f);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(Random::Range(0.01f, 0.07f), this);
  }

  if (scanLoop) scanLoop->Stop();
  if (hitPlayerSFX) hitPlayerSFX->PlayEvent(GetTransform());
  // The flicker may have ended with the beam off, and it has to be visible to shrink.
  scanner->GetSceneObject()->SetActive(true);
  co_yield ZoExtensions::zoTween(
      this,
      [this](float t) { scanLines->maxLineLength = (1.0f - t) * kBeamLength * scanLengthMult; },
      kShrinkSeconds * speedModifier);
  if (scanEnd) scanEnd->PlayEvent(GetTransform());
  scanner->GetSceneObject()->SetActive(false);
  scanLines->GetSceneObject()->SetActive(false);
}

void HeadsetEye::SafeStopScan(RoutineHandle& scanRoutine) {
  // The scan is stopped first, since its flicker could switch the beam on again. A stopped scan
  // does not reach its own closing steps, so the beam and the loop sound are ended here.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(scanRoutine)) scanRoutine.Stop();
  // The handle is the caller's own, passed by reference, so the caller is left with an empty one.
  scanRoutine = {};
  scanner->GetSceneObject()->SetActive(false);
  scanLines->interiorLines = true;
  if (scanLoop) scanLoop->Stop();
}

}  // namespace vp
