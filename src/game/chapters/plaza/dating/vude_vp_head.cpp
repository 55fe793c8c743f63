/*
 * Swaps Vude's animated head for a grabbable one when the player pulls it, and brings it back on
 * request. Knocks and pulls arrive as events and are ignored while isReacting or isHeadOff is set,
 * so the two reactions do not overlap. LetMeGo starts the way back: the rocket flies the head
 * home, a tween fits it on, and after a pause it can be grabbed again. VudeHeadSignal passes the
 * skeleton's signals on to this head.
 */
#include "game/chapters/plaza/dating/vude_vp_head.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/npc/body/transform_target_rocket.h"
#include "game/objects/object/vp_object.h"

namespace vp {

using ZoExtensions::zoTween;
using HeadState = VudeVPHead::VudeHeadState;

namespace {

constexpr float kAwakeSeconds = 5.0f;
constexpr float kBackToSleepSeconds = 2.0f;
constexpr float kAskAfterSeconds = 5.0f;  // after the pull, she asks for her head
constexpr float kArrivedDistance = 0.2f;  // metres from the animated head
constexpr float kSnapOnSeconds = 1.0f;
constexpr float kHeadBackSeconds = 3.0f;  // before the head can be grabbed again
constexpr float kTimelineSkellyDelay = 1.0f;

const NameHash kIdle("Idle");
const NameHash kGrabHead("GrabHead");
const NameHash kHeadBack("HeadBack");
const NameHash kHeadTaken("HeadTaken1");
const NameHash kWakeUp("WakeUp");
const NameHash kBackToSleep("BackToSleep");
const NameHash kGiveMeMyHead("GiveMeMyHead");

// Null means the state has no trigger of its own. The pointers refer to the constants above, so
// they stay valid after the return.
const NameHash* TriggerOf(HeadState state) {
  switch (state) {
    case HeadState::Idle:
      return &kIdle;
    case HeadState::DropMeNow:
      return &kGrabHead;
    case HeadState::Dropped:
      return &kHeadBack;
    case HeadState::Pulled:
      return &kHeadTaken;
    case HeadState::WakeUp:
      return &kWakeUp;
    case HeadState::BackToSleep:
      return &kBackToSleep;
    case HeadState::GiveMeMyHead:
      return &kGiveMeMyHead;
    case HeadState::Reacting:
    case HeadState::Grabbed:
      return nullptr;
  }
  // Reached only by a value outside the enum, since the switch covers each named state.
  return nullptr;
}

}  // namespace

VP_DESCRIBE(VudeVPHead, Component) {
  VP_FIELDS(vpHead, rocket, vudeAnimator, animationMeshHead, vpMeshHead, originalParent,
            objectTriggerListener, interactionTrigger, impactSfx);
  VP_OPERATIONS(LetMeGo, SwitchHead, CanGrabVPHead, GiveMeBack, ReactToHeadTakenOut);
  VP_READOUT("state", self.state);
  VP_READOUT("isHeadOff", self.isHeadOff);
  VP_READOUT("isReacting", self.isReacting);
}

void VudeVPHead::WhenEnabled() {
  if (objectTriggerListener) {
    objectTriggerListener->OnAnyCollision.AddUnique(*this, &VudeVPHead::OnKnock);
  }
  vpHead->onBeingPulled.AddUnique(*this, &VudeVPHead::OnPulled);
  const Ref<Transform> animated = animationMeshHead->GetTransform();
  // Puts the grabbable head exactly where the animated one is, so that a later swap does not show
  // a jump. It is made kinematic so that physics does not move it while it waits there.
  vpHead->GetTransform()->SetPosition(animated->GetPosition());
  vpMeshHead->GetTransform()->SetRotation(animated->GetRotation());
  if (vpHead->rb) vpHead->rb->SetKinematic(true);
  SwitchHead(true);
}

void VudeVPHead::WhenDisabled() {
  if (objectTriggerListener) objectTriggerListener->OnAnyCollision.RemoveAll(*this);
  if (vpHead) vpHead->onBeingPulled.Clear();
}

// Exactly one of the two meshes is enabled after a call. While the animated head shows, the
// grabbable mesh hangs on it and follows its movement.
void VudeVPHead::SwitchHead(bool showReal) {
  const Ref<Transform> mesh = vpMeshHead->GetTransform();
  animationMeshHead->SetEnabled(showReal);
  vpMeshHead->SetEnabled(!showReal);
  if (showReal) {
    mesh->SetParent(animationMeshHead->GetTransform());
  } else {
    mesh->SetParent(originalParent);
    // Changing the parent can leave a scale that made up for the old one, so it is put back to
    // one.
    mesh->SetLocalScale(Vec3::One());
  }
}

void VudeVPHead::CanGrabVPHead(bool canGrab) {
  vpHead->isConsumable = canGrab;
  vpHead->ungrabbable = !canGrab;
}

void VudeVPHead::SetAnimation(VudeHeadState newState) {
  // Reacting and Grabbed have no trigger, so the animator stays in whatever it was playing.
  if (const NameHash* trigger = TriggerOf(newState)) vudeAnimator->SetTrigger(*trigger);
}

void VudeVPHead::GiveMeBack() {
  state = HeadState::GiveMeMyHead;
  SetAnimation(state);
}

void VudeVPHead::ReactToHeadTakenOut() { SetAnimation(state); }

// --- Reactions ---

void VudeVPHead::OnKnock(ObjectTrigger& /*trigger*/, const Collision& /*collision*/,
                         ObjectTrigger::ImpactType /*type*/) {
  if (isHeadOff || isReacting) return;
  GlobalCoroutineContainer::AddThread(C_WakeUp(), this);
}

Routine VudeVPHead::C_WakeUp() {
  // Grabbing is barred for the whole reaction, 5 seconds awake and 2 going back to sleep, so the
  // head becomes grabbable again after about 7 seconds.
  CanGrabVPHead(false);
  state = HeadState::WakeUp;
  SetAnimation(state);
  isReacting = true;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAwakeSeconds, this);
  state = HeadState::BackToSleep;
  SetAnimation(state);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBackToSleepSeconds, this);
  isReacting = false;
  CanGrabVPHead(true);
}

void VudeVPHead::OnPulled() {
  if (isReacting || isHeadOff) return;
  isHeadOff = true;
  // The grabbable mesh has to be showing before the head becomes a free body, and the rocket goes
  // off so that it does not pull against the player's hand.
  SwitchHead(false);
  if (vpHead->rb) vpHead->rb->SetKinematic(false);
  rocket->SetEnabled(false);
  state = HeadState::Pulled;
  SetAnimation(state);
  GlobalCoroutineContainer::AddThread(C_AskForHead(), this);
}

Routine VudeVPHead::C_AskForHead() {
  // Counts down by each frame's time, so frames of 0.1 seconds use up the 5 seconds in about 50
  // steps.
  for (float left = kAskAfterSeconds; left > 0.0f; left -= Time::Delta()) {
    co_yield Wait::NextFrame();
  }
  GiveMeBack();
}

// --- Taking it back ---

void VudeVPHead::LetMeGo() { GlobalCoroutineContainer::AddThread(C_TakeBack(), this); }

void VudeVPHead::SetCollidersEnabled(bool enabled) {
  for (const Ref<Collider>& collider : vpHead->colliders) {
    if (collider) collider->SetEnabled(enabled);
  }
}

Routine VudeVPHead::C_TakeBack() {
  // The player's hold is broken first, and colliders go off next so that nothing blocks the head
  // on its flight.
  if (vpHead->GetNumGrabbers() > 0) vpHead->DropMe();
  SetCollidersEnabled(false);
  CanGrabVPHead(false);
  rocket->SetEnabled(true);
  state = HeadState::DropMeNow;
  SetAnimation(state);
  const Ref<Transform> animated = animationMeshHead->GetTransform();
  // The distance is taken from this component's own transform, not from vpHead, and looked at once
  // a frame.
  while (Distance(GetTransform()->GetPosition(), animated->GetPosition()) > kArrivedDistance) {
    co_yield Wait::NextFrame();
  }
  if (!adjusting) {
    adjusting = true;
    SwitchHead(true);
    rocket->SetEnabled(false);
    if (vpHead->rb) vpHead->rb->SetKinematic(true);
    const Ref<Transform> head = vpHead->GetTransform();
    co_yield zoTween(
        this,
        [head, animated](float t) {
          if (!head || !animated) return;
          // Starts from where the head is now, not from where the tween began, so it closes in
          // faster and faster. With the target still, steps of t = 0.25 and 0.5 leave 0.75 and
          // then 0.375 of the gap, and t = 1 lands on it.
          head->SetPosition(Lerp(head->GetPosition(), animated->GetPosition(), t));
          head->SetRotation(Slerp(head->GetRotation(), animated->GetRotation(), t));
        },
        kSnapOnSeconds);
  }
  impactSfx->PlayOnSelf();
  adjusting = false;
  SetCollidersEnabled(true);
  state = HeadState::Dropped;
  SetAnimation(state);
  // isHeadOff stays set through this wait, so knocks and pulls are still ignored for 3 seconds
  // after the head is on.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kHeadBackSeconds, this);
  isHeadOff = false;
  CanGrabVPHead(true);
}

// --- The skeleton's signals ---

VP_DESCRIBE(VudeHeadSignal, Component) {
  VP_FIELDS(vpHeadManager, intearactableSkellyMesh, timelineSkellyMesh);
  VP_OPERATIONS(SwitchSkellyToInteract, SwitchSkellyToTimeline, LetMyHeadGo);
}

void VudeHeadSignal::WhenStarted() {
  intearactableSkellyMesh->SetActive(true);
  timelineSkellyMesh->SetActive(false);
}

void VudeHeadSignal::SwitchSkellyToInteract() { intearactableSkellyMesh->SetActive(true); }

void VudeHeadSignal::SwitchSkellyToTimeline() {
  intearactableSkellyMesh->SetActive(false);
  GlobalCoroutineContainer::AddThread(C_ShowTimelineSkelly(), this);
}

Routine VudeHeadSignal::C_ShowTimelineSkelly() {
  // Waits in real time, so a slowed or stopped game clock does not hold the skeleton back.
  co_yield GlobalCoroutineContainer::SafeWaitForSecondsRealtime(kTimelineSkellyDelay, this);
  timelineSkellyMesh->SetActive(true);
}

void VudeHeadSignal::LetMyHeadGo() { vpHeadManager->LetMeGo(); }

VP_DESCRIBE(VudeBehaviour, Component) {}

}  // namespace vp
