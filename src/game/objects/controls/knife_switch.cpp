/*
 * A hold first records where it began, and FollowHand then leans the blade with the hand until the
 * pull passes a threshold. That marks the switch as snapping and flips its target, and the next
 * held update starts the snap. SnapRoutine swings the blade over, raises the event for a throw
 * early in the swing and settles the state at the end. The network listens to those events and
 * brings all its switches to the same side.
 */
#include "game/objects/controls/knife_switch.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/routines/tweens.h"
#include "game/objects/controls/driving_grabber.h"
#include "game/render/particles/vp_particle_manager.h"

namespace vp {
namespace {

constexpr float kMiddleAngle = 90.0f;
/// The share of its range by which the blade follows the hand before it is thrown.
constexpr float kMaxLean = 0.33f;
constexpr float kThrowSeconds = 0.5f;
constexpr float kSpringBackSeconds = 0.2f;
/// The share of a snap after which the blade counts as having made contact.
constexpr float kContactProgress = 0.2f;

}  // namespace

VP_DESCRIBE(KnifeSwitchObjBehavior, VPObjectBehavior) {
  VP_FIELDS(state, knifeSwitch, rotationRange, movementRange, switchSFX, SwitchUp, SwitchDown);
  VP_OPERATIONS(HardSetUp, HardSetDown, ForceToPosition, UpIfDown, Reset);
}

void KnifeSwitchObjBehavior::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  object.useOwnMovementControls = true;
  parentT = GetTransform()->GetParent();
  if (!knifeSwitch) knifeSwitch = GetTransform();
  if (state != KnifeState::Snapping) HardSet(state == KnifeState::Down);
}

// Sets state and pose at once, with no snap, sound or event.
void KnifeSwitchObjBehavior::HardSet(bool isDown) {
  state = isDown ? KnifeState::Down : KnifeState::Up;
  down = isDown;
  if (knifeSwitch) PoseBlade(isDown, 0.0f);  // else it has not woken, and takes its pose then
}

void KnifeSwitchObjBehavior::PoseBlade(bool isDown, float lean) {
  // Down is 1 and up is -1, and lean shrinks either toward the middle. A down blade with a lean of
  // 0.33 has a side of 0.67, so both its offset and its angle from the middle are 67 percent of
  // full.
  const float side = (isDown ? 1.0f : -1.0f) * (1.0f - lean);
  knifeSwitch->SetLocalPose({0.0f, -side * movementRange, 0.0f},
                            Quat::Euler(0.0f, 0.0f, kMiddleAngle + side * rotationRange));
}

float KnifeSwitchObjBehavior::GetAngle(Vec3 fromPivot) const {
  // Measured against the parent, which does not turn with the blade. Zero is the middle position,
  // and flattening onto the plane drops any movement along the hinge.
  const Vec3 axis = parentT->GetForward();
  return SignedAngle(-parentT->GetRight(), ProjectOnPlane(fromPivot, axis).Normalized(), axis);
}

void KnifeSwitchObjBehavior::OnGrabInitialize(IGrabber& /*newGrabber*/) { startingAngle.reset(); }

void KnifeSwitchObjBehavior::OnGrabFixedUpdate() {
  const Ref<IGrabber> hand = GetDrivingGrabber(*baseObj);
  if (!hand) return;
  const Vec3 handPosition = hand->GetGrabAnchor().position;
  if (!startingAngle) {
    const Vec3 heldPoint = hand->GetHeldObjectAnchor().position - parentT->GetPosition();
    // Chosen so that a hand that has not moved gives back heldPoint, and so a swing of zero. Later
    // positions add just the hand's travel to it.
    startGrabPos = handPosition - heldPoint;
    startingAngle = GetAngle(heldPoint);
  } else if (state != KnifeState::Snapping) {
    FollowHand(GetAngle(handPosition - startGrabPos) - *startingAngle);
  } else if (!snapRoutine.IsActive()) {
    // The active check above keeps later updates of the same hold from starting the throw again.
    StartSnap(down, true, kThrowSeconds);
  }
}

void KnifeSwitchObjBehavior::FollowHand(float swing) {
  const bool isDown = state == KnifeState::Down;
  // Positive toward the opposite end, whichever end the blade rests at.
  const float pull = isDown ? -swing : swing;
  // The square root makes the blade give easily at first and stiffen later: a quarter of the
  // threshold already yields half the full lean. A pull the wrong way clamps to none.
  PoseBlade(isDown, kMaxLean * Math::Sqrt(Math::Clamp01(pull / pullThresh)));
  if (pull > pullThresh) {
    state = KnifeState::Snapping;
    down = !isDown;
  }
}

void KnifeSwitchObjBehavior::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  if (state == KnifeState::Snapping || snapRoutine.IsActive()) return;
  // Springs back to the end it came from; passing false keeps this free of sound, sparks and
  // events.
  StartSnap(down, false, kSpringBackSeconds);
  state = KnifeState::Snapping;
}

void KnifeSwitchObjBehavior::ForceToPosition(bool isDown) {
  // The state keeps its old value until the snap ends, so callers that must not interrupt one have
  // to check snapRoutine as well.
  StartSnap(isDown, true, kThrowSeconds);
}

bool KnifeSwitchObjBehavior::WorkFromDesk() {
  // The snap begun here outlives the hand's letting go, which would spring it back otherwise.
  if (state != KnifeState::Snapping && !snapRoutine.IsActive()) ForceToPosition(!down);
  return true;
}

void KnifeSwitchObjBehavior::UpIfDown() {
  if (state == KnifeState::Up) ForceToPosition(false);
}

void KnifeSwitchObjBehavior::Reset() { baseObj->DropMe(); }

void KnifeSwitchObjBehavior::StartSnap(bool isDown, bool isThrow, float seconds) {
  snapRoutine = GlobalCoroutineContainer::AddThread(SnapRoutine(isDown, isThrow, seconds), this);
}

Routine KnifeSwitchObjBehavior::SnapRoutine(bool position, bool newState, float totalSnapTime) {
  if (newState && switchSFX) {
    switchSFX->PlayOnSelf();
    PlaySparks();
  }
  // A forced throw has not set this yet, and both AnnounceThrow and the end of this routine read
  // it.
  down = position;

  const VPTransform start = VPTransform::FromLocalValues(*knifeSwitch);
  const Vec3 target(0.0f, position ? -movementRange : movementRange, 0.0f);
  // The turn still to go from the present angle. With a range of 45, a blade resting up reads -45,
  // so a throw down turns it by 45 + 45 = 90, and less if it already leans.
  const float turn = (position ? rotationRange : -rotationRange) - GetAngle(knifeSwitch->GetUp());
  const auto step = [this, start, target, turn, isPending = newState](float t) mutable {
    // An elastic ease passes 1 before it settles, so the blade turns past its end and swings back.
    const float eased = Easing::easeOutElastic(0.0f, 1.0f, t);
    knifeSwitch->SetLocalPose(Lerp(start.position, target, eased),
                              Quat::AngleAxis(eased * turn, Vec3::Forward()) * start.rotation);
    Pulse(1.0f - t);
    // The exchange lets the event out once per throw, about 0.1 seconds into a half-second one. A
    // spring back starts with nothing pending.
    if (t > kContactProgress && std::exchange(isPending, false)) AnnounceThrow();
  };
  co_yield ZoExtensions::zoTween(this, step, totalSnapTime);

  // A hand that still holds on gets a new reference at its next update; the old one would count
  // the finished throw as fresh pull.
  startingAngle.reset();
  state = down ? KnifeState::Down : KnifeState::Up;
  snapRoutine = nullptr;
}

void KnifeSwitchObjBehavior::AnnounceThrow() {
  (down ? SwitchDown : SwitchUp).Raise();
  PlaySparks();
  Pulse(1.0f);
}

void KnifeSwitchObjBehavior::PlaySparks() {
  VPParticleManager::PlayParticle(this, ParticleTypes::Sparks, GetTransform()->GetPosition(),
                                  GetTransform()->GetRotation(),
                                  baseObj->isInside ? VPSpaces::MechInterior : VPSpaces::World);
}

void KnifeSwitchObjBehavior::Pulse(float strength) {
  if (const auto hand = GetDrivingGrabber(*baseObj)) hand->HandleTriggeredHapticThing(strength);
}

VP_DESCRIBE(KnifeSwitchNetwork, Component) {
  VP_FIELDS(knifeSwitches);
  VP_OPERATIONS(HardSetAllSwitchesUp, HardSetAllSwitchesDown);
}

void KnifeSwitchNetwork::WhenWoken() {
  for (const auto& knife : knifeSwitches) {
    knife->SwitchDown.Add(*this, &KnifeSwitchNetwork::OnSwitchDown);
    knife->SwitchUp.Add(*this, &KnifeSwitchNetwork::OnSwitchUp);
  }
}

void KnifeSwitchNetwork::HardSetAllSwitchesUp() {
  for (const auto& knife : knifeSwitches) knife->HardSetUp();
}

void KnifeSwitchNetwork::HardSetAllSwitchesDown() {
  for (const auto& knife : knifeSwitches) knife->HardSetDown();
}

void KnifeSwitchNetwork::OnSwitchDown() {
  // Every switch, the thrown one included, is set before the event goes out, so its listeners come
  // after the whole group has been set.
  HardSetAllSwitchesDown();
  OnAnyKnifeSwitchDown.Raise();
}

void KnifeSwitchNetwork::OnSwitchUp() {
  HardSetAllSwitchesUp();
  OnAnyKnifeSwitchUp.Raise();
}

}  // namespace vp
