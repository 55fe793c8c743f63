/*
 * Turns a battery's knob under a hand and settles it on one of four rest angles. A grab records
 * the knob's angle and the hand's pose; each fixed step then blends wrist twist and cranking into
 * one turn from that angle. Release finds the nearest direction, tells the battery and sets
 * `targetRotation`, towards which `EveryFrame` eases the knob while nobody holds it.
 */
#include "game/objects/controls/knob_behavior.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/objects/controls/driving_grabber.h"
#include "game/tools/batteries/battery.h"

namespace vp {
namespace {

/// Degrees, by direction.
constexpr std::array kRestAngles = {0.0f, 270.0f, 90.0f, 180.0f};
// Share of the remaining turn covered per second: a frame of 0.02 s closes a fifth of the gap.
constexpr float kSettleRate = 10.0f;

// Metres. Cranking fades in as the hand leaves where it took hold, and out as it leaves the knob.
constexpr float kCrankDeadZone = 0.05f;
constexpr float kCrankFadeIn = 0.2f;
constexpr float kCrankReach = 1.5f;
/// Lets a still wrist hold the knob against a small crank.
constexpr float kWristBias = 5.0f;
/// Degrees that a desk's click turns it: the way a hand's quarter twist to the right turns it.
constexpr float kDeskTurn = 90.0f;

Transform& GetHandTransform(const IGrabber& hand) { return *hand.GetMb()->GetTransform(); }

}  // namespace

VP_DESCRIBE(KnobBehavior, VPObjectBehavior) {
  VP_FIELDS(anchor, rotationVector, unlockOnGrab, onTurnAngle, locked, turnLever, b);
  VP_OPERATIONS(GetCardinalRotation, SetImmediate, Reset);
}

void KnobBehavior::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  object.useOwnMovementControls = true;
}

void KnobBehavior::WhenStarted() {
  startLocalRot = targetRotation = GetTransform()->GetLocalRotation();
}

void KnobBehavior::EveryFrame() {
  if (baseObj->isGrabbed) return;
  GetTransform()->SetLocalRotation(
      Lerp(GetTransform()->GetLocalRotation(), targetRotation, kSettleRate * Time::Delta()));
}

void KnobBehavior::OnGrabInitialize(IGrabber& newGrabber) {
  const Ref<IGrabber> driver = GetDrivingGrabber(*baseObj);
  if (!driver) return;
  const Transform& knob = *GetTransform();
  startGrabLocalRot = knob.GetLocalRotation();
  startVector = ProjectOnPlane(knob.GetUp(), knob.GetForward());
  startAngle = knob.GetLocalEuler().z;
  startGrabPositionLocal =
      knob.GetParent()->InverseTransformPoint(GetHandTransform(newGrabber).GetPosition());
  startGrabRot = GetHandTransform(*driver).GetLocalEuler().z;
  if (locked && unlockOnGrab) {
    grabbedWhenLocked = true;
    locked = false;
  }
}

float KnobBehavior::GetCrank(Vec3 handPosition) const {
  const Transform& knob = *GetTransform();
  // Measured in the parent's space, so a hand that moves along with the knob's parent does not
  // count as cranking.
  const float moved =
      Distance(startGrabPositionLocal, knob.GetParent()->InverseTransformPoint(handPosition));
  const Vec3 toHand = handPosition - knob.GetPosition();
  const Vec3 axis = knob.GetForward();
  // The angle runs from the knob's up at the grab, so a hand at its side starts with a large one;
  // the fade-in keeps that from jerking the knob. Moved 0.15 m, 0.3 m away and at 40 degrees, it
  // gives 1 * 0.5 * 40 = 20.
  return Math::Clamp01(kCrankReach - toHand.Length()) *
         Math::Clamp01((moved - kCrankDeadZone) / kCrankFadeIn) *
         SignedAngle(startVector, ProjectOnPlane(toHand, axis), axis);
}

void KnobBehavior::OnGrabFixedUpdate() {
  const Ref<IGrabber> driver = GetDrivingGrabber(*baseObj);
  if (!driver) return;
  const Transform& hand = GetHandTransform(*driver);
  const float twist = Math::DeltaAngle(startGrabRot, hand.GetLocalEuler().z);
  const float crank = GetCrank(hand.GetPosition());

  // Each of the two ways to turn it weighs by its own size.
  const float twistWeight = Math::Abs(twist) + kWristBias;
  const float crankWeight = Math::Abs(crank);
  // A twist of 10 and a crank of 60 weigh 15 and 60, giving (-150 + 3600) / 75 = 46 degrees. The
  // bias also keeps the divisor above zero when the hand is still.
  const float turn = (twistWeight * -twist + crankWeight * crank) / (twistWeight + crankWeight);
  GetTransform()->SetLocalEuler(rotationVector *
                                (startAngle + Math::Clamp(turn, -onTurnAngle, onTurnAngle)));
}

bool KnobBehavior::WorkFromDesk() {
  // `targetRotation` stays as it was, so the battery hears of the turn only when
  // `GetCardinalRotation` next runs.
  GetTransform()->SetLocalEuler(rotationVector * (GetTransform()->GetLocalEuler().z + kDeskTurn));
  return true;
}

void KnobBehavior::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  grabbedWhenLocked = false;
  GetCardinalRotation();
  turnLever->PlayOnSelf();
}

int KnobBehavior::FindNearestDirection() const {
  const float right = Dot(GetTransform()->GetUp(), anchor->GetRight());
  const float up = Dot(GetTransform()->GetUp(), anchor->GetUp());
  // With the knob's up leaning 60 degrees to the right, `right` is 0.87 and `up` 0.5, which gives
  // 1. Exact diagonals fail both tests and fall to 0 or 3.
  if (right > Math::Abs(up)) return 1;
  if (-right > Math::Abs(up)) return 2;
  return up > 0.0f ? 0 : 3;
}

void KnobBehavior::GetCardinalRotation() {
  const int direction = FindNearestDirection();
  targetRotation = Quat::Euler(rotationVector * kRestAngles[direction]);
  if (b) b->UpdateConnectionDirection(static_cast<Battery::Direction>(direction));
}

void KnobBehavior::SetImmediate(int direction, bool flipped) {
  constexpr int kLast = kRestAngles.size() - 1;
  if (direction >= 0 && direction <= kLast) {
    // Flipping swaps 0 with 3 and 1 with 2. The target is written as well as the knob, or
    // `EveryFrame` would ease it back.
    targetRotation =
        Quat::Euler(rotationVector * kRestAngles[flipped ? kLast - direction : direction]);
  }
  GetTransform()->SetLocalRotation(targetRotation);
}

void KnobBehavior::Reset() {
  baseObj->DropMe();
  grabbedWhenLocked = false;
  locked = false;
  GetTransform()->SetLocalRotation(startLocalRot);
}

}  // namespace vp
