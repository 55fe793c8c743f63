/*
 * Animates the varidid by whom he is talking to, and carries him into his boat. The brain hands
 * its two talking flags to the visuals, which turn them into animator parameters, and then updates
 * the attention. The Set and Clear methods change those flags and, for the most part, his gaze.
 * The boat glide clears both flags before it starts to move him.
 */
#include "game/characters/district/varidid.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/npc/attention/npc_attention_controller.h"

namespace vp {
namespace {

constexpr NameHash kIdleState = "IdleState";
constexpr NameHash kIsShakingFist = "IsShakingFist";
constexpr NameHash kIsSitting = "IsSitting";
constexpr NameHash kIsReceivingOar = "IsReceivingOar";
constexpr NameHash kIsSittingInBoat = "IsSittingInBoat";

}  // namespace

VP_DESCRIBE(VarididVisuals, Component) {
  VP_FIELDS(_changeIdleRange, _animator, MAX_IDLE_STATE);
  VP_OPERATIONS(SetIsRecievingOar, SetIsSittingInBoat);
}

void VarididVisuals::SetIsRecievingOar() { _animator->SetTrigger(kIsReceivingOar); }

void VarididVisuals::SetIsSittingInBoat() { _animator->SetTrigger(kIsSittingInBoat); }

void VarididVisuals::UpdateVisuals(bool isTalkingToPlayer, bool isTalkingToBrother) {
  _isTalkingToPlayer = isTalkingToPlayer;
  _isTalkingToBrother = isTalkingToBrother;
  _changeIdleTimer -= Time::Delta();
  if (_changeIdleTimer < 0.0f) {
    _changeIdleTimer = Random::Range(_changeIdleRange.x, _changeIdleRange.y);
    _currentIdleType = Random::Range(0, MAX_IDLE_STATE);
    _animator->SetInt(kIdleState, _currentIdleType);
  }
  // The player takes precedence over the brother. With both flags up he neither shakes his fist
  // nor sits; with neither up he sits.
  _animator->SetBool(kIsShakingFist, _isTalkingToBrother && !_isTalkingToPlayer);
  _animator->SetBool(kIsSitting, !_isTalkingToBrother && !_isTalkingToPlayer);
}

VP_DESCRIBE(VarididBrain, Component) {
  VP_FIELDS(_root, _visuals, _attention, _inBoatParent, _defaultLookAt);
  VP_OPERATIONS(SetTalkingToPlayer, ClearTalkingToPlayer, SetTalkingToBrother,
                ClearTalkingToBrother);
}

void VarididBrain::EveryFrame() {
  _visuals->UpdateVisuals(_isTalkingWithPlayer, _isTalkingWithBrother);
  _attention->UpdateAttention();
}

void VarididBrain::SetTalkingToPlayer() {
  _isTalkingWithPlayer = true;
  _attention->SetLookAtMechEye();
}

void VarididBrain::ClearTalkingToPlayer() {
  _isTalkingWithPlayer = false;
  // The gaze goes back to its default only once both conversations are over, so whichever ends
  // last resets it.
  if (!_isTalkingWithBrother) _attention->SetTarget(_defaultLookAt);
}

void VarididBrain::SetTalkingToBrother() { _isTalkingWithBrother = true; }

void VarididBrain::ClearTalkingToBrother() {
  _isTalkingWithBrother = false;
  if (!_isTalkingWithPlayer) _attention->SetTarget(_defaultLookAt);
}

RoutineHandle VarididBrain::SendToBoat(float duration) {
  // Two glides at once would both write the root's pose in the same frames.
  boatRoutine.StopIfActive();
  boatRoutine = GlobalCoroutineContainer::AddThread(C_SendToBoat(duration), this);
  return boatRoutine;
}

Routine VarididBrain::C_SendToBoat(float duration) {
  ClearTalkingToBrother();
  ClearTalkingToPlayer();
  const VPTransform from = *_root;
  const VPTransform seat = *_inBoatParent;
  // A duration of zero skips the loop, and with it the division, and he is put straight into the
  // seat.
  for (float timer = 0.0f; timer < duration;) {
    timer += Time::Delta();
    const VPTransform pose = VPTransform::Lerp(from, seat, timer / duration);
    _root->SetPosition(pose.position);
    _root->SetRotation(pose.rotation);
    co_yield Wait::NextFrame();
  }
  // Parenting makes him follow the boat from now on. The local pose is then zeroed so that he sits
  // exactly on the seat, wherever the last step left him: with a duration of 1, a timer of 0.99
  // and a frame of 0.02 end at a ratio of 1.01.
  _root->SetParent(_inBoatParent);
  _root->SetLocalPosition(Vec3::Zero());
  _root->SetLocalRotation(Quat::Identity());
}

}  // namespace vp
