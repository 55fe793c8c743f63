/*
 * Tracks the phone through three flags: ringing, in a call, and receiver on the cradle. SetRinging
 * starts the sound and the C_Ringing rattle, and OnReceiverGrabbed turns the ringing into a call.
 * OnReceiverDropped starts C_ReturnToReceiver, which waits for the call to end before it flies the
 * receiver home and roots it. Only ForceHangUp clears the call flag, so whoever lets a call begin
 * has to finish with it.
 */
#include "game/chapters/hotel/lobby/answerable_phone.h"

#include "engine/math/quat.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/props/rootable_object_behavior.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/npc_voice_passthrough.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(AnswerablePhone, Component) {
  VP_FIELDS(_ringingEvent, _pickUpEvent, _setDownEvent, _phoneBase, _phoneReceiver,
            _recieverRestingPlace, _phoneCallAudioSource, _voicePassthrough, _receiverReturnTime,
            _receiverRingFreq, _receiverRingAmp, _ringingTag);
  VP_OPERATIONS(SetRinging, ForceDetach, ForceHangUp);
  VP_READOUT("isPhoneRinging", self.IsPhoneRinging());
  VP_READOUT("isInPhoneCall", self.IsInPhoneCall());
}

namespace {

std::vector<Ref<RootableObjectBehavior>> RootablesOf(const VPObject& receiver) {
  std::vector<Ref<RootableObjectBehavior>> found;
  for (const Ref<Component>& component : receiver.GetSceneObject()->GetComponents()) {
    if (const auto rootable = component.As<RootableObjectBehavior>()) found.push_back(rootable);
  }
  return found;
}

}  // namespace

void AnswerablePhone::WhenEnabled() {
  if (!_phoneReceiver) return;
  _phoneReceiver->onBecomeGrabbed.AddUnique(*this, &AnswerablePhone::OnReceiverGrabbed);
  _phoneReceiver->onDropped.AddUnique(*this, &AnswerablePhone::OnReceiverDropped);
  if (_recieverRestingPlace) {
    const Ref<Transform> receiver = _phoneReceiver->GetTransform();
    receiver->SetPosition(_recieverRestingPlace->GetPosition());
    receiver->SetRotation(_recieverRestingPlace->GetRotation());
    receiver->SetParent(_recieverRestingPlace);
  }
  // Rooting follows the move to the resting place, so the receiver is fixed at the cradle and not
  // where the scene had left it.
  RootReceiver();
  // Disabling does not clear the flag, so a phone enabled again in mid-ring shows its tag again.
  if (_ringingTag) _ringingTag->SetActive(_isPhoneRinging);
}

void AnswerablePhone::WhenDisabled() {
  if (!_phoneReceiver) return;
  _phoneReceiver->onBecomeGrabbed.Remove(*this, &AnswerablePhone::OnReceiverGrabbed);
  _phoneReceiver->onDropped.Remove(*this, &AnswerablePhone::OnReceiverDropped);
}

void AnswerablePhone::RootReceiver() {
  for (const Ref<RootableObjectBehavior>& rootable : RootablesOf(*_phoneReceiver)) rootable->Root();
}

void AnswerablePhone::SetRinging(bool isRinging) {
  // Ends the old rattle first, so ringing a phone that already rings never leaves two routines
  // turning the receiver.
  _ringingRoutine.StopIfActive();
  if (isRinging && _phoneReceiver && _phoneReceiver->IsGrabbedByPlayer()) {
    // The receiver is already in the player's hand, still held from the call before or taken up
    // early: the caller is on the line at once, as if it had been picked up on the first ring.
    // Waiting for a pick-up that the held receiver can never make would leave the caller unheard.
    _isPhoneRinging = false;
    _isInPhoneCall = true;
    if (_ringingTag) _ringingTag->SetActive(false);
    return;
  }
  // Set before C_Ringing starts, because that loop ends as soon as it finds the flag false.
  _isPhoneRinging = isRinging;
  if (_ringingTag) _ringingTag->SetActive(isRinging);
  if (isRinging) {
    if (_ringingEvent) _ringingEvent->PlayEvent(_phoneBase ? _phoneBase : GetTransform());
    _ringingRoutine = GlobalCoroutineContainer::AddThread(C_Ringing(), this);
  } else if (_ringingEvent && _ringingEvent->IsPlaying()) {
    _ringingEvent->Stop();
  }
}

Routine AnswerablePhone::C_Ringing() {
  while (_isPhoneRinging) {
    if (_phoneReceiver) {
      // Swings between plus and minus the amplitude. With the defaults of 35 and 15, the sine in
      // radians gives about 35 / 6.28 = 5.6 swings a second, up to 15 degrees each way.
      const float angle = Math::Sin(Time::Now() * _receiverRingFreq) * _receiverRingAmp;
      _phoneReceiver->GetTransform()->SetLocalEuler({angle, 0.0f, 0.0f});
    }
    co_yield Wait::NextFrame();
  }
}

void AnswerablePhone::ForceDetach() {
  if (!_phoneReceiver) return;
  const auto rootables = RootablesOf(*_phoneReceiver);
  // front() on an empty vector is undefined, hence the test for a receiver without a rootable
  // component.
  if (!rootables.empty()) rootables.front()->DetatchFromRoot();
}

void AnswerablePhone::ForceHangUp() {
  // Cleared before the drop, so that C_ReturnToReceiver finds the call over and need not wait. A
  // receiver dropped earlier in the call is released by the same flag.
  _isInPhoneCall = false;
  if (_phoneReceiver) _phoneReceiver->DropMe();
}

RoutineHandle AnswerablePhone::PlayPhoneDialogue(Ref<VPDialogueData> line) {
  // Without a speaker the caller still gets a handle, so it needs no case of its own.
  if (!_phoneCallAudioSource) return GlobalCoroutineContainer::EmptyCoroutine();
  return _phoneCallAudioSource->PlayAndAwaitDialogue(line, false);
}

void AnswerablePhone::RegisterPhoneAsNpcs(const std::vector<NpcIdentity>& identities) {
  if (_voicePassthrough) _voicePassthrough->RegisterAsNpcs(identities);
}

void AnswerablePhone::ClearPhoneAsNpcs(const std::vector<NpcIdentity>& identities) {
  if (_voicePassthrough) _voicePassthrough->ClearAsNpc(identities);
}

void AnswerablePhone::OnReceiverGrabbed() {
  // A receiver caught on its way home must stop flying, or the routine would go on moving it
  // against the hand.
  _returnToReceiverRoutine.StopIfActive();
  _phoneReceiver->GetTransform()->SetParent(GetTransform());
  // Undoes the kinematic state that C_ReturnToReceiver sets for the flight.
  if (_phoneReceiver->rb) _phoneReceiver->rb->SetKinematic(false);
  if (_isPhoneRinging) {
    // With false, SetRinging skips its branch for a held receiver, so the call flag has to be set
    // here.
    SetRinging(false);
    _isInPhoneCall = true;
  }
  // A receiver caught in the air makes no pick-up sound, since the flag turns true again only when
  // C_ReturnToReceiver sets it down.
  if (_isOnReciever && _pickUpEvent) {
    _isOnReciever = false;
    _pickUpEvent->PlayOnSelf();
  }
}

void AnswerablePhone::OnReceiverDropped() {
  _returnToReceiverRoutine.StopIfActive();
  _returnToReceiverRoutine = GlobalCoroutineContainer::AddThread(C_ReturnToReceiver(), this);
}

Routine AnswerablePhone::C_ReturnToReceiver() {
  while (_isInPhoneCall) co_yield Wait::NextFrame();
  if (!_phoneReceiver || !_recieverRestingPlace) co_return;
  const Ref<Transform> receiver = _phoneReceiver->GetTransform();
  // The start pose is read after the wait, so the flight begins where the receiver lies when the
  // call ends, not where it was dropped.
  const Vec3 fromPosition = receiver->GetPosition();
  const Quat fromRotation = receiver->GetRotation();
  if (_phoneReceiver->rb) _phoneReceiver->rb->SetKinematic(true);
  // At the default 0.3 seconds, an elapsed 0.06 gives t = 0.2. The loop ends before t reaches 1,
  // so the exact pose is set after it; a return time of zero skips the loop and snaps the receiver
  // home.
  for (float elapsed = 0.0f; elapsed < _receiverReturnTime; elapsed += Time::Delta()) {
    const float t = _receiverReturnTime > 0.0f ? elapsed / _receiverReturnTime : 1.0f;
    // The resting place is read anew each frame, so the receiver still lands right if the phone
    // moves.
    receiver->SetPosition(Lerp(fromPosition, _recieverRestingPlace->GetPosition(), t));
    receiver->SetRotation(Lerp(fromRotation, _recieverRestingPlace->GetRotation(), t));
    co_yield Wait::NextFrame();
  }
  receiver->SetPosition(_recieverRestingPlace->GetPosition());
  receiver->SetRotation(_recieverRestingPlace->GetRotation());
  RootReceiver();
  receiver->SetParent(_recieverRestingPlace);
  if (_setDownEvent) {
    _setDownEvent->PlayOnSelf();
    _isOnReciever = true;
  }
}

}  // namespace vp
