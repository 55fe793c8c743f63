/*
 * Runs an eyeball's looks: SetState files a look, ShowLook copies that look's row of kStateLooks
 * into target values, and Tick eases the working values toward them. Two looks are kept, the base
 * one and the one on show, so that a fleeting look can lapse and the base look return. Tick has to
 * run each frame, because it also handles expiry, dozing, the blink's decay and the step from a
 * closed sleeping eye to Inactive.
 */
#include "game/enemies/robots/turret/owl_eye_base.h"

#include "engine/math/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_global_constants.h"

namespace vp {

VP_DESCRIBE(OwlEyeBase, Component) {
  VP_FIELDS(topLid, bottomLid, pupil, pupilRenderer, ringRenderer, AngryColor, DefaultColor,
            ScanningColor, radius);
  VP_OPERATIONS(Blink);
  VP_READOUT("State", self.GetCurrentState());
}

namespace {

constexpr float kFastEase = 16.0f;        // per second
// Blink sets the override to 8, which falls by 16 a second: it stays above 1, a full close, for
// 7/16 = 0.44 seconds and is gone after half a second.
constexpr float kBlinkDecay = 16.0f;      // per second
constexpr float kDozeCloseRate = 0.2f;    // per second, drooping
constexpr float kDozeOpenRate = 20.0f;    // per second, snapping open
constexpr float kDozeDroop = 0.3f;        // share of the lids that a full doze closes
constexpr float kEyeCentreDepth = 0.15f;  // metres behind the face
constexpr float kClosedEnough = 0.999f;

struct StateLook {
  float pupilScale;
  // A rate per second for all of Tick's easing, not just the lids: at 60 frames a second 3 covers
  // a twentieth of the gap per frame and 16 about a quarter.
  float lerpSleepiness;
  float lidsClosed;
  float leftEar;
  float rightEar;
  enum class Tint { Default, Angry, Scanning } tint;
  bool ring;
};

// By `EyeState`.
constexpr StateLook kStateLooks[] = {
    {1.5f, 3.0f, 1.0f, 65.0f, -65.0f, StateLook::Tint::Default, false},
    {2.0f, 2.0f, 1.0f, 65.0f, -65.0f, StateLook::Tint::Default, false},
    {1.2f, 3.0f, 0.8f, 50.0f, -50.0f, StateLook::Tint::Default, false},
    {0.8f, kFastEase, 0.8f, -10.0f, 10.0f, StateLook::Tint::Angry, false},
    {2.0f, kFastEase, 0.0f, -10.0f, 10.0f, StateLook::Tint::Scanning, false},
    {1.0f, kFastEase, 0.45f, 10.0f, -10.0f, StateLook::Tint::Default, false},
    {1.0f, kFastEase, 0.45f, 0.0f, 0.0f, StateLook::Tint::Scanning, true},
    {0.4f, kFastEase, 0.0f, 0.0f, 0.0f, StateLook::Tint::Angry, true},
};

}  // namespace

void OwlEyeBase::WhenStarted() {
  pupilMat = VPMaterialManager::AssignMaterialInstance(pupilRenderer, 0);
  ringMat = VPMaterialManager::AssignMaterialInstance(ringRenderer, 0);
}

void OwlEyeBase::SetState(EyeState state, Ref<Transform> target, Vec3 position, bool fleeting,
                          float duration) {
  const EyeLook look{state, target, position, fleeting, Now() + duration};
  if (fleeting) {
    ShowLook(look);
    return;
  }
  // Stored even while a fleeting look is on show; Tick brings it up once that one expires.
  baseLook = look;
  if (!currentLook.fleeting) ShowLook(look);
}

void OwlEyeBase::ShowLook(const EyeLook& look) {
  currentLook = look;
  lookAtTarget = look.target;
  specifiedTargetPosition = look.position;
  const StateLook& values = kStateLooks[static_cast<int>(look.state)];
  pupilScaleTarget = values.pupilScale;
  lerpSleepiness = values.lerpSleepiness;
  eyeCloseAmtTarget = values.lidsClosed;
  const Color tint = values.tint == StateLook::Tint::Angry      ? AngryColor
                     : values.tint == StateLook::Tint::Scanning ? ScanningColor
                                                                : DefaultColor;
  SetColor(tint, values.ring);
  const bool inactive = look.state == EyeState::Inactive;
  SetEarTargets({values.leftEar, values.rightEar}, inactive);
  // Tick returns early for Inactive, so nothing would ease the eye shut; the closed pose is set
  // here in one go.
  if (inactive) {
    eyeCloseAmtWorking = 1.0f;
    pupil->SetLocalScale(Vec3::One());
    pupil->SetLocalPosition(Vec3::Zero());
    topLid->SetLocalEuler({90.0f, 0.0f, 0.0f});
    bottomLid->SetLocalEuler({-90.0f, 0.0f, 0.0f});
  }
  dozeT = 0.0f;
  dozeLerpTarget = 0.0f;
  currentState = look.state;
}

void OwlEyeBase::SetColor(Color colour, bool ringEnabled) {
  if (pupilMat) {
    VPMaterialManagerExtensions::SetSharedColor(
        pupilMat, VPGlobalConstants::overrideVertexColorPropId, colour);
  }
  if (ringMat) {
    VPMaterialManagerExtensions::SetSharedColor(
        ringMat, VPGlobalConstants::overrideVertexColorPropId, colour);
  }
  if (ringRenderer) ringRenderer->SetEnabled(ringEnabled);
}

void OwlEyeBase::Tick() {
  if (currentLook.fleeting && Now() > currentLook.expirationTime) ShowLook(baseLook);
  if (currentState == EyeState::Inactive) return;
  if (currentState == EyeState::HalfAsleep) TickDoze();
  // Easing only approaches 1, so nearly shut counts as shut.
  if (currentState == EyeState::Sleeping && eyeCloseAmtWorking > kClosedEnough) {
    eyeCloseAmtWorking = 1.0f;
    SetState(EyeState::Inactive, nullptr, Vec3::Zero(), false, 1.0f);
    return;
  }

  const float t = Time::Delta() * lerpSleepiness;
  blinkOverride = Math::MoveTowards(blinkOverride, 0.0f, kBlinkDecay * Time::Delta());
  // HalfAsleep closes the lids to 0.8, and a full doze adds 0.3; the sum of 1.1 is clamped to 1,
  // so the eye is told to shut from a dozeT of about 0.67 on.
  const float closing =
      Math::Clamp01(Math::Max(eyeCloseAmtTarget, blinkOverride) + dozeT * kDozeDroop);
  eyeCloseAmtWorking = Math::Lerp(eyeCloseAmtWorking, closing, t);

  Vec3 wanted;
  if (currentState != EyeState::Attacking) {
    if (lookAtTarget) {
      wanted = LocalPupilPositionFromTargetPosition(lookAtTarget->GetPosition());
    } else if (specifiedTargetPosition != Vec3::Zero()) {
      wanted = LocalPupilPositionFromTargetPosition(specifiedTargetPosition);
    } else {
      wanted = LocalPupilPositionRandom();
    }
  }
  pupil->SetLocalPosition(Lerp(pupil->GetLocalPosition(), wanted, t));

  // A parent scaled below one could take the height past the radius.
  const float height = Math::Clamp(pupil->GetLocalPosition().y / radius, -1.0f, 1.0f);
  // The pupil's height becomes the angle it sits at on the ball, and both lids turn by it so the
  // opening follows the pupil. With radius 0.1 and height 0.05 that is 30 degrees; at a closing of
  // 0.45 the lids stand at 10.5 and -70.5 degrees.
  pupilYDegrees = Math::Asin(height) * Math::kRadToDeg;
  topLid->SetLocalEuler({eyeCloseAmtWorking * 90.0f - pupilYDegrees, 0.0f, 0.0f});
  bottomLid->SetLocalEuler({eyeCloseAmtWorking * -90.0f - pupilYDegrees, 0.0f, 0.0f});

  pupilScaleWorking = Math::Lerp(pupilScaleWorking, pupilScaleTarget, t);
  pupil->SetLocalScale(Vec3::Splat(pupilScaleWorking));
  EaseEars(t);
}

// Swings dozeT between 0 and 1 with a pause at both ends: 5 seconds to droop, a twentieth of a
// second to snap open, then 2 to 5 seconds awake.
void OwlEyeBase::TickDoze() {
  dozePause -= Time::Delta();
  if (dozePause >= 0.0f) return;
  const float rate = dozeLerpTarget == 0.0f ? kDozeOpenRate : kDozeCloseRate;
  dozeT = Math::Clamp01(Math::MoveTowards(dozeT, dozeLerpTarget, rate * Time::Delta()));
  if (!Math::Approximately(dozeT, dozeLerpTarget)) return;
  if (dozeLerpTarget == 0.0f) {
    dozePause = Random::Range(2.0f, 5.0f);
    dozeLerpTarget = 1.0f;
  } else {
    dozePause = Random::Range(0.1f, 0.3f);
    dozeLerpTarget = 0.0f;
  }
}

Vec3 OwlEyeBase::LocalPupilPosition() const { return pupil->GetLocalPosition(); }

// Takes the direction from a point behind the face, walks radius along it and flattens the result
// onto the plane through that point. With an unscaled parent, a target 30 degrees off centre moves
// the pupil by half the radius.
Vec3 OwlEyeBase::LocalPupilPositionFromTargetPosition(Vec3 worldPosition) const {
  const Ref<Transform> face = GetTransform();
  const Vec3 centre = face->GetPosition() - face->GetForward() * kEyeCentreDepth;
  const Vec3 d = worldPosition - centre;
  if (d == Vec3::Zero()) return Vec3::Zero();
  const Vec3 n = d.Normalized();
  const Vec3 q = centre + n * radius;
  const Vec3 onPlane = q - Project(q - centre, face->GetForward());
  const Vec3 local = pupil->GetParent()->InverseTransformPoint(onPlane);
  if (Dot(face->GetForward(), n) > 0.0f) return local.WithZ(0.0f);
  return {local.x > 0.0f ? radius : -radius, 0.0f, 0.0f};
}

Vec3 OwlEyeBase::LocalPupilPositionRandom() {
  const float now = Time::Now();
  // The start value of -999 makes the first call pick a position at once.
  if (now - LastRandomPupilTime > timeUntilPupilSwitch) {
    LastRandomPupilTime = now;
    timeUntilPupilSwitch = Random::Range(minTimeBetweenPupilSwitch, maxTimeBetweenPupilSwitch);
    randomPupilLocalPos = {Random::Range(-radius, radius), 0.0f, 0.0f};
  }
  return randomPupilLocalPos;
}

}  // namespace vp
