/*
 * Lets a hand rotate a lever and reports its position as a speed. While it is held, each physics
 * step adds the hand's change of angle to the lever, unless the boost coroutine is running, which
 * locks the lever until it ends. The boost replaces the reported speed with a fixed amount, shoves
 * the player root and tints the light; normalizedBoostAmount above zero marks it as active.
 */
#include "game/mech/cockpit/object_continuous_throttle.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/tweens.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

constexpr float kDegreesPerTick = 5.0f;
constexpr float kBoostThreshold = 0.8f;
constexpr float kBoostAmount = 3.0f;
constexpr float kPushSeconds = 0.2f;
constexpr float kHoldSeconds = 0.5f;
constexpr float kReturnSeconds = 0.3f;
constexpr float kBoostLerpSpeed = 30.0f;
constexpr float kLerpSpeed = 0.5f;
constexpr float kBoostExposureGain = 0.5f;
constexpr char kTintName[] = "Boost tint";
constexpr int kTintOrder = 2;

}  // namespace

VP_DESCRIBE(ObjectContinuousThrottle, VPObjectBehavior) {
  VP_FIELDS(throttleMinClamp, throttleMaxClamp, deadZone, pushBack, boostEnvColor,
            boostEnvShadowColor, tic);
  VP_OPERATIONS(Activate, Reset, DropAndGoToZero, CancelBoost);
  VP_READOUT("ThrottleSpeed", self.GetThrottleSpeed());
}

void ObjectContinuousThrottle::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  object.useOwnMovementControls = true;
  startingLocalRot = GetTransform()->GetLocalRotation();
  referenceVec = startingLocalRot * Vec3::Up();
}

float ObjectContinuousThrottle::GetThrottleSpeed() const {
  return IsBoosting() ? normalizedBoostAmount : GetNormalizedThrottle();
}

float ObjectContinuousThrottle::GetLerpSpeed() const {
  return IsBoosting() ? kBoostLerpSpeed : kLerpSpeed;
}

float ObjectContinuousThrottle::GetNormalizedThrottle() const {
  // With clamps at 0 and 70 and a dead zone of 10, 25 degrees gives 35 / 70 = 0.5, while anything
  // from 60 to 80 reads as zero. The boost threshold of 0.8 is thus exceeded between 46 and 60
  // degrees.
  if (Math::Abs(throttleMaxClamp - throttleDegree) <= deadZone) return 0.0f;
  return Math::Clamp01(Math::Abs(deadZone + throttleDegree) /
                       (throttleMaxClamp - throttleMinClamp));
}

void ObjectContinuousThrottle::Activate() { GetBaseObjSafe()->ungrabbable = false; }

void ObjectContinuousThrottle::Reset() {
  DropAndGoToZero();
  GetBaseObjSafe()->ungrabbable = true;
}

void ObjectContinuousThrottle::DropAndGoToZero() {
  GetBaseObjSafe()->DropMe();
  // Only FollowHand measures this, and it needs a hand on the lever, so the value is cleared here.
  // A boost under way is left alone.
  throttleDegree = 0.0f;
  GetTransform()->SetLocalRotation(startingLocalRot);
}

void ObjectContinuousThrottle::OnGrabFixedUpdate() {
  if (boostRoutine.IsActive() || baseObj->grabbers.empty()) return;
  FollowHand();
  if (GetNormalizedThrottle() > kBoostThreshold &&
      VPInput::GetButtonDown(VPInput::Intent::PrimaryToolAction)) {
    boostRoutine = GlobalCoroutineContainer::AddThread(C_Boost(), *this);
  }
}

/// The clamps are tested before the turn, so it can pass one by a step's worth.
void ObjectContinuousThrottle::FollowHand() {
  Transform& lever = *GetTransform();
  const Ref<Transform> parent = lever.GetParent();
  const Vec3 rest = (parent ? parent->TransformDirection(referenceVec) : referenceVec).Normalized();
  const Vec3 toHand = baseObj->grabbers.front()->GetGrabAnchor().position - lever.GetPosition();
  const float handAngle = ZoExtensions::SignedAngleOnPlane(rest, toHand, lever.GetRight());
  const float delta = Math::DeltaAngle(std::exchange(lastHandAngle, handAngle), handAngle);
  // The stored angle may stem from an earlier grab, so the first step only renews it; otherwise
  // the lever would jump by the difference.
  if (std::exchange(needsUpdate, false)) return;

  throttleDegree = ZoExtensions::SignedAngleOnPlane(rest, lever.GetUp(), lever.GetRight());
  // Beyond a clamp, just the turn leading back is let through. At 71 degrees with a maximum of 70,
  // a delta of 2 is ignored and one of -2 is applied.
  if (delta < 0.0f && throttleDegree < throttleMinClamp) return;
  if (delta > 0.0f && throttleDegree > throttleMaxClamp) return;
  lever.RotateLocal(Quat::AngleAxis(delta, Vec3::Right()));
  totalAngleDelta += Math::Abs(delta);
  if (totalAngleDelta <= kDegreesPerTick) return;
  // Turns either way add up, and the remainder is dropped: two steps of 3 degrees make 6, play one
  // tick and start again from 0.
  totalAngleDelta = 0.0f;
  if (tic) tic->PlayOnSelf();
}

Routine ObjectContinuousThrottle::C_Boost() {
  // Holds until the whole sequence is over, so both the normal end and CancelBoost must clear it.
  baseObj->undroppable = true;
  VPRoomManager::GetInstance()->AddPostProcessToStack(
      *this, kTintName,
      [this](EnvironmentProperties& inside, EnvironmentProperties&) { TintLight(inside); },
      kTintOrder);
  normalizedBoostAmount = kBoostAmount;

  const Ref<Transform> root = VPGlobals::GetPlayerRoot();
  const Vec3 rest = root->GetLocalPosition();
  const Vec3 pushed = rest + Vec3::Back() * pushBack;
  co_yield ZoExtensions::zoTween(
      *this,
      [this, root, rest, pushed](float t) {
        root->SetLocalPosition(Lerp(rest, pushed, t));
        boostEnvLerp = t;
      },
      kPushSeconds);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kHoldSeconds, *this);

  // Speed and tint end before the player slides back: 0.2 + 0.5 seconds of boost, then 0.3 of
  // return, during which the lever is still locked.
  EndBoostEffect();
  co_yield ZoExtensions::zoTween(
      *this, [root, rest, pushed](float t) { root->SetLocalPosition(Lerp(pushed, rest, t)); },
      kReturnSeconds);
  baseObj->undroppable = false;
  boostRoutine = nullptr;
}

void ObjectContinuousThrottle::CancelBoost() {
  if (boostRoutine.IsActive()) {
    // Stopping the routine skips its last lines, so what they would reset is reset here.
    std::exchange(boostRoutine, nullptr).Stop();
    baseObj->undroppable = false;
  }
  EndBoostEffect();
}

void ObjectContinuousThrottle::EndBoostEffect() {
  normalizedBoostAmount = 0.0f;
  VPRoomManager::GetInstance()->RemovePostProcessFromStack(*this, kTintName);
}

void ObjectContinuousThrottle::TintLight(EnvironmentProperties& inside) const {
  inside.AdjustExposure(1.0f + kBoostExposureGain * boostEnvLerp);
  inside.sceneLightColor = Lerp(inside.sceneLightColor, boostEnvColor, boostEnvLerp);
  inside.sceneShadowColor = Lerp(inside.sceneShadowColor, boostEnvShadowColor, boostEnvLerp);
}

}  // namespace vp
