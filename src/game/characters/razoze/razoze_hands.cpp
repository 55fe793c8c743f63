// Razoze in the player's hands: grabbed, shaken off, let go and thrown.

#include "engine/animation/animator.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/characters/razoze/follower_pull.h"
#include "game/characters/razoze/razoze.h"
#include "game/characters/razoze/razoze_emotion_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/input/vp_input.h"

namespace vp {

namespace {

constexpr float kThrowSpeed = 1.0f;     // m/s of her body at the release that makes it a throw
constexpr float kThrowRecovery = 1.0f;  // seconds in which a thrown companion regains her pull

}  // namespace

void Razoze::OnGrabInitialize(IGrabber& newGrabber) {
  VPObjectBehavior::OnGrabInitialize(newGrabber);
  GrabbingRazoze();
}

void Razoze::OnGrabRelease(IGrabber& /*releasingGrabber*/) { OnLettingRazozeGo(); }

void Razoze::GrabbingRazoze() {
  TryInterruptWithBarkChance(grabInstance, chanceOfRazozeReaction);
  OnGrabEvent.Raise();
  movementScript->SetEnabled(false);
}

void Razoze::TryDropMe(bool drop) {
  const Ref<VPObject> self = GetBaseObjSafe();
  bool shaking = false;
  if (!drop && self && !self->grabbers.empty() && self->grabbers.front()) {
    const VPInput::Hand side = self->grabbers.front()->GetHandSide();
    shaking = VPInput::GetVelocity(side).Length() > shakeTheshold;
  }
  desireToLeave = timeHeld + static_cast<float>(timesPoked);
  if (!drop && !shaking && desireToLeave <= leaveThreshold) return;
  if (self) self->DropMe();
  movementScript->SetEnabled(true);
  timeHeld = 0.0f;
}

void Razoze::OnLettingRazozeGo() {
  const Ref<VPObject> self = GetBaseObjSafe();
  // The releasing hand has left the list already.
  if (self && self->GetNumGrabbers() > 0) return;
  if (a) a->SetInt("state", 0);
  movementScript->SetEnabled(true);
  const Ref<RigidBody> rb = movementScript->_rb;
  if (rb && rb->GetVelocity().Length() > kThrowSpeed && state == State::idle) {
    GlobalCoroutineContainer::AddThread(Throw(), this);
  }
  timeHeld = 0.0f;
}

Routine Razoze::Throw() {
  TryInterruptWithBarkChance(throwInstance, chanceOfRazozeReaction);
  movementForce = movementScript->_maxForce;
  SwitchState(State::animating);
  PlayEmote(NpcEmotion::Angry, 1.0f, true);
  // She tumbles freely, then regains her pull over one second.
  co_yield C_RampFollowerPullBack(movementScript, kThrowRecovery);
  movementScript->SetEnabled(true);
  SwitchState(State::idle);
}

void Razoze::EyeWasPoked() {
  TryInterruptWithBarkChance(pokeInstance, chanceOfRazozeReaction);
  PlayEmote(NpcEmotion::Angry, 1.0f, true);
  TryDropMe(true);
  Recoil();
}

}  // namespace vp
