/*
 * Turns the movement of a cockpit lever into a pose for the mech's hand, and hands control over
 * smoothly between the two. A grab stores the hand's current pose and sets
 * `interiorLogicControlInterp` to 0; physics steps while the lever is held raise it to 1, at once
 * or only after real movement if the grab came out of a transition.
 * `GetMechHandTargetsBasedOnLeverPos` blends between the stored pose and the lever's by that
 * value. While nobody holds the lever, the frame update brings it to the player's hand during a
 * transition or lets its body come to rest.
 */
#include "game/mech/transition/mind_mech_arm_lever.h"

#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/interpolation.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/mech/arms/mech_arm_handle.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {
namespace {

using ArmState = MechArmHandle::ArmState;
using Hand = VPInput::Hand;
using ZoUtil::EaseExp;
using ZoUtil::EasingFunctions;

/// The mech's hand at a lever's rest, right of the interior's origin.
constexpr Vec3 kNeutralHand{0.45f, 0.0f, 1.25f};
/// The hand's travel for each unit of the lever's.
constexpr float kLeverToHand = 0.6f;

/// The pose of a grip that lies in this hand, in tracking space. It faces the player.
VPTransform GetGripPose(Hand hand) {
  const VPTransform controller = *VPInput::GetHandTransform(hand);
  return {controller.position, controller.rotation * Quat::AngleAxis(180.0f, Vec3::Up())};
}

/// Only then does the switch know where the rig will end.
bool IsPlayerOnTheWayOut(const BaseMindBodyTransitioner& transitioner) {
  return transitioner.IsPlayingTransition() && transitioner.GetBodyMode() == BodyMode::Data &&
         transitioner.GetTransitioningToBodyMode() == BodyMode::Data;
}

}  // namespace

VP_DESCRIBE(MindMechArmLever, VPObjectBehavior) {
  VP_FIELDS(side, lazerConnectionEmitters, mech, squeakSFX);
  VP_OPERATIONS(ResetLeverPosition);
}

void MindMechArmLever::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  mechArmHandle = FindComponent<MechArmHandle>();
  lastGrabbedPos = GetNeutralPose();
  lastGrabbedRot = Quat::Identity();
  if (VPPlayerGlobals::CheckSingleton(*this, &MindMechArmLever::TakeMech)) TakeMech();
}

void MindMechArmLever::TakeMech() {
  // Keeps a mech that is already set, so this can be called again at no risk of replacing it.
  if (!mech) mech = VPPlayerGlobals::Mech;
}

Vec3 MindMechArmLever::GetNeutralPose() const {
  return kNeutralHand.WithX(kNeutralHand.x * GetOutwardSign());
}

VPTransform MindMechArmLever::GetIntTransform() {
  // Both go from the released look to the held one.
  const float sway = Math::Lerp(1.2f, 1.05f, grabbedInfl);
  const float trailDegrees = Math::Lerp(-4.0f, -2.0f, grabbedInfl);
  // On the inside of a turn, a hand trails sooner and less far.
  const float insideFactor = (trailingTurnSpeed > 0.0f) == (side == Hand::right) ? 2.0f : 1.0f;

  const MechLocomotion& locomotion = *mech->locomotion;
  // Switched off, as on a flat screen, it neither sways nor knows where the mech has been put.
  if (!locomotion.IsEnabled()) return *mech->interiorRoot;
  // The smoothing below advances by a time step, so it must run once for each frame or physics
  // step, however often the pose is asked for. Further calls reuse `trailingTurnSpeed`.
  if (lastFrameUpdated != Time::FrameCount() || lastFixedUpdate != VPTimeInfo::I->NumFixedUpdates) {
    lastFrameUpdated = Time::FrameCount();
    lastFixedUpdate = VPTimeInfo::I->NumFixedUpdates;
    trailingTurnSpeed = Math::Lerp(trailingTurnSpeed, locomotion.TurnSpeedAppliedThisFrame,
                                   insideFactor * Time::Delta());
  }
  // A factor above 1 goes past the real interior: at 1.2, an offset of 0.10 from the motionless
  // root becomes 0.12.
  VPTransform frame =
      VPTransform::LerpUnclamped(locomotion.motionlessInteriorRoot, *mech->interiorRoot, sway);
  // For a released lever and a trailing speed of 1, the right hand is on the inside and turns by 1
  // * -4 / 2 = -2 degrees, the left one by -4.
  frame.rotation *= Quat::AngleAxis(trailingTurnSpeed * trailDegrees / insideFactor, Vec3::Up());
  return frame;
}

VPTransform MindMechArmLever::GetMechHandTargetsBasedOnLeverPos() {
  // Starts from the neutral pose, which is also the target if there is no handle. A displacement
  // of 0.2 along z moves the right hand from z 1.25 to 1.37; at a blend of 0.5, with the stored
  // hand at 1.25, the result is 1.31.
  VPTransform controlled(GetNeutralPose());
  if (mechArmHandle) {
    controlled.position += mechArmHandle->CurrentDisplacement * kLeverToHand;
    controlled.rotation = mechArmHandle->CurrentRotation;
  }
  return GetIntTransform().TransformTransform(
      VPTransform::Lerp({lastGrabbedPos, lastGrabbedRot}, controlled, interiorLogicControlInterp));
}

bool MindMechArmLever::ShouldBeControllingHands() const {
  return !mech->transitioner->IsPlayingTransition();
}

void MindMechArmLever::CacheLeverPosition() {
  TakeMech();
  // Stored in the same frame that `GetMechHandTargetsBasedOnLeverPos` later applies. With the
  // blend at 0 that method gives this very pose back, so the mech's hand does not jump when the
  // lever is grabbed.
  const VPTransform hand =
      GetIntTransform().InverseTransformTransform(*mech->handManager->GetMechHandTransforms(side));
  lastGrabbedPos = hand.position;
  lastGrabbedRot = hand.rotation;
  interiorLogicControlInterp = 0.0f;
}

void MindMechArmLever::ResetLeverPosition() {
  if (!IsLocked()) mechArmHandle->Retract(/*instantaneously=*/true, ArmState::Ready);
}

// A missing handle counts as locked, so callers that test `!IsLocked()` may use `mechArmHandle`
// without a test of their own.
bool MindMechArmLever::IsLocked() const { return !mechArmHandle || mechArmHandle->IsLocked(); }

void MindMechArmLever::SetLocked(bool locked) {
  if (mechArmHandle) mechArmHandle->SetLocked(locked);
  mech->handManager->SetIsHidingHideHands(locked);
}

void MindMechArmLever::OnControlAreaEnter() {
  if (!IsLocked() && mechArmHandle->CurrentState != ArmState::Ready) {
    mechArmHandle->Retract(/*instantaneously=*/false, ArmState::Ready);
  }
}

void MindMechArmLever::OnControlAreaExit() {
  if (baseObj->isGrabbed) baseObj->DropMe();
  if (!IsLocked() && mechArmHandle->CurrentState != ArmState::Inactive) {
    mechArmHandle->Retract(/*instantaneously=*/false, ArmState::Inactive);
  }
  // If the take-over was not finished, the hand is still partly at its stored pose and has to be
  // eased to the lever. The old routine is stopped first, since two of them would write the same
  // blend value.
  if (mechArmHandle && interiorLogicControlInterp < 1.0f) {
    leaveControlCenterRoutine.StopIfActive();
    leaveControlCenterRoutine = GlobalCoroutineContainer::AddThread(C_LeaveControlCenter(), this);
  }
}

Routine MindMechArmLever::C_LeaveControlCenter() {
  // Lasts as long as the handle's own way to its inactive pose, so that hand and handle arrive
  // together.
  const float duration =
      mechArmHandle->GetTotalDurationForAnimConfig(mechArmHandle->ToInactiveRetractConfig);
  const float start = interiorLogicControlInterp;
  for (float elapsed = 0.0f; elapsed < duration; elapsed += Time::Delta()) {
    interiorLogicControlInterp =
        Math::Lerp(start, 1.0f, EaseExp(elapsed / duration, EasingFunctions::EaseInOut, 2.0f));
    co_yield Wait::NextFrame();
  }
  // The loop ends before it reaches 1 exactly, and does not run at all for a duration of 0.
  interiorLogicControlInterp = 1.0f;
}

void MindMechArmLever::OnGrabInitialize(IGrabber& newGrabber) {
  baseObj->rb->SetKinematic(true);
  // A headset's hand or a desk's pointer hand; nothing else works the arms.
  if (!newGrabber.IsPlayerHand()) {
    Log::Error("Shouldn't be able to grab mind mech arm lever with non-hand tool!");
    return;
  }
  // Only the first hand stores the pose. A second hand joining in would otherwise set the blend
  // back to 0 in the middle of a hold.
  if (baseObj->GetNumGrabbers() <= 1) CacheLeverPosition();
  AwaitMovement(mech->transitioner->IsPlayingTransition());
  mech->handManager->SetHandHoldingLever(ToInt(side), ToInt(newGrabber.GetHandSide()));
  // Both routines would work against the grab: one lowers `grabbedInfl` to 0, the other raises the
  // blend to 1.
  ungrabRoutine.StopIfActive();
  leaveControlCenterRoutine.StopIfActive();
}

void MindMechArmLever::AwaitMovement(bool wait) {
  grabbedFromTransition = wait;
  remainingMovementToResume = 1.0f;
  timeGrabbed = Time::Now();
}

void MindMechArmLever::OnGrabFixedUpdate() {
  constexpr float kSettleTime = 0.1f;
  constexpr float kMovementPerDegree = 0.01f;
  constexpr float kResumeRate = 1.75f;
  constexpr float kMaxRattle = 7.5f;
  constexpr float kTakeOverSpeed = 4.25f;

  grabbedInfl = Math::Lerp(grabbedInfl, 1.0f, Time::Delta());
  if (!squeakSFX->IsPlaying()) squeakSFX->PlayOnSelf();
  float movement = Distance(mechArmHandle->CurrentDisplacement, lastHandPos);
  // The first step after a hard cut starts the wait anew, whatever `OnGrabInitialize` chose. Its
  // movement is not counted, because the last hand pose dates from before the jump.
  if (std::exchange(grabbedFromHardCut, false)) {
    AwaitMovement(true);
  } else if (grabbedFromTransition && Time::Now() - timeGrabbed > kSettleTime) {
    movement += Angle(mechArmHandle->CurrentRotation, lastHandRot) * kMovementPerDegree;
    // Uses up a budget of 1. A move of 0.1 together with a turn of 10 degrees counts as 0.2 and
    // takes 0.35, which leaves 0.65. Once the budget is below 0, the lever takes over by time
    // alone.
    remainingMovementToResume -= movement * kResumeRate;
    grabbedFromTransition = remainingMovementToResume >= 0.0f;
  }
  lastHandPos = mechArmHandle->CurrentDisplacement;
  lastHandRot = mechArmHandle->CurrentRotation;

  if (grabbedFromTransition) {
    interiorLogicControlInterp =
        EaseExp(1.0f - remainingMovementToResume, EasingFunctions::EaseInOut, 2.0f);
    return;
  }
  // From 0 to full control takes about 0.24 seconds.
  interiorLogicControlInterp =
      Math::Min(interiorLogicControlInterp + kTakeOverSpeed * Time::Delta(), 1.0f);
  if (baseObj->IsGrabbedByPlayer()) {
    VPInput::TriggerHaptic(movement * Random::Range(0.0f, kMaxRattle),
                           baseObj->grabbingPlayerHands.front()->GetHandSide(),
                           HapticsPriority::BackgroundAdd);
  }
}

bool MindMechArmLever::IsFlickedOutward(Hand hand) const {
  constexpr float kMinFlick = 1.5f;
  constexpr float kMinOutwardness = 0.2f;
  const Vec3 velocity =
      VPGlobals::GetPlayerRoot()->GetRotation() * VPInput::GetFinessedVelocity(hand);
  const float outwardness = velocity.Normalized().x * GetOutwardSign();
  // Speed and direction both count. For the right lever, (1.2, 0, 0) gives 1.44 + 1 = 2.44 and
  // passes, while (0.6, 0, 0) gives 1.36 and fails. A fast move inward, such as (-2, 0, 0), passes
  // the first test with 3 but fails the second.
  return velocity.LengthSquared() + outwardness > kMinFlick && outwardness > kMinOutwardness;
}

void MindMechArmLever::OnGrabRelease(IGrabber& releasingGrabber) {
  const Hand hand = releasingGrabber.GetHandSide();
  const bool isFlicked = IsFlickedOutward(hand);
  // A flicked lever stays kinematic and is retracted by its handle. Otherwise physics moves the
  // body until `Settle` finds it asleep.
  baseObj->rb->SetKinematic(isFlicked);
  if (isFlicked && mechArmHandle)
    mechArmHandle->Retract(/*instantaneously=*/false, ArmState::Ready);
  VPGlobals::GetPlayer()->dataLocomotion->UpdateDropTS(hand);
  // Another hand still holds the lever, so the mech's hand, the squeak and the held look stay as
  // they are.
  if (baseObj->isGrabbed) return;

  constexpr float kRelaxTime = 1.0f;
  mech->handManager->SetHandHoldingLever(ToInt(side), MechHandManager::kNone);
  squeakSFX->Stop();
  ungrabRoutine = ZoExtensions::zoTween(
      this, [this, start = grabbedInfl](float t) { grabbedInfl = start * (1.0f - t); }, kRelaxTime);
}

Hand MindMechArmLever::GetDataHand() const {
  const bool isCrossed = mech->transitioner->GetExteriorHandsFlipped();
  return (side == Hand::right) != isCrossed ? Hand::right : Hand::left;
}

void MindMechArmLever::EveryFrame() {
  if (!mechArmHandle || baseObj->isGrabbed) return;
  const Hand hand = GetDataHand();
  // The flag is cleared by the first physics step of a hold, so a grab that fails is tried again
  // in the next frame.
  if (grabbedFromHardCut) {
    JumpIntoHand(hand);
    if (baseObj->isGrabbed) return;
  }
  if (IsPlayerOnTheWayOut(*mech->transitioner) && VPInput::GetButton(VPInput::Intent::Grab, hand)) {
    AwaitHand(hand);
  }
  Settle();
}

void MindMechArmLever::JumpIntoHand(Hand hand) {
  MindHandTool& mindHand = *VPGlobals::GetPlayer()->GetMindHand(hand);
  // The hand has to be in place before `PutInto`, which looks for the lever's point nearest to the
  // hand's position.
  mindHand.MoveHands(/*usePhysics=*/false);
  EvenMoreExtensions::TransformTransform(*VPGlobals::GetPlayerRoot(), GetGripPose(hand))
      .applyToRigidbody(*baseObj->rb);
  mechArmHandle->UpdateTargetIKPosition(/*applySmoothing=*/false);
  PutInto(mindHand);
}

void MindMechArmLever::PutInto(MindHandTool& hand) {
  // The hand's last search lies before the possession, and says nothing of where the lever is now.
  hand.Grab(*baseObj, baseObj->GetClosestPointOnColliders(hand.GetPosition()));
}

void MindMechArmLever::AwaitHand(Hand hand) {
  // Where the hand will be as the transition ends; at first a little further out.
  constexpr float kOutwardStart = 0.5f;
  const BaseMindBodyTransitioner& transitioner = *mech->transitioner;
  VPTransform pose = transitioner.PlayerEndTransform.TransformTransform(GetGripPose(hand));
  // At a body mode lerp of 1 the lever lies 0.5 outward, which is -0.5 for the left one; at 0 it
  // lies exactly at the hand's final place.
  pose.position.x += EaseExp(transitioner.GetBodyModeLerp(), EasingFunctions::EaseOut, 2.0f) *
                     kOutwardStart * GetOutwardSign();
  baseObj->rb->MovePosition(pose.position);
  baseObj->rb->MoveRotation(pose.rotation.Normalized());
  mechArmHandle->UpdateTargetIKPosition(/*applySmoothing=*/false);
}

void MindMechArmLever::Settle() {
  RigidBody& body = *baseObj->rb;
  if (body.IsKinematic()) return;
  // Once the body sleeps it is frozen and matched to the handle. Until then it is the other way
  // round, and the handle follows the body with smoothing.
  if (body.IsSleeping()) {
    body.SetKinematic(true);
    mechArmHandle->UpdateBaseObjToMatchHandle();
  } else {
    mechArmHandle->UpdateTargetIKPosition(/*applySmoothing=*/true);
  }
}

}  // namespace vp
