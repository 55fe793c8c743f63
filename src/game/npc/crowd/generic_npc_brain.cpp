/*
 * Runs a character through a loop of states. Each frame the active state is updated, and once it
 * completes the brain enters the follow-up it named or the next entry of the loop. Dialogue
 * actions and direct calls can replace the loop or enter a single state in between, and both ways
 * end in `SetActiveState`. Collisions don't choose states; they change emotions, cancel a walk or
 * raise `npcWasHit`. The dictionary built at the start decides which states the brain supports, so
 * requests made before then find none.
 */
#include "game/npc/crowd/generic_npc_brain.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/crowd/brain_states.h"
#include "game/npc/crowd/npc_animation_controllers.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/locomotion/npc_locomotion.h"

namespace vp {
namespace {

const VPCustomDialogueActionHandle cda_NpcBrainIdle("NpcBrain_SetStateToIdle",
                                                    "Sets a GenericNPCBrain to its idle state");
const VPCustomDialogueActionHandle cda_NpcBrainSetMoveTarget(
    "NpcBrain_SetMoveTarget", "Sets a GenericNPCBrain to move to a lookupable object",
    StringCdaArg("Move Target"));

}  // namespace

VP_DESCRIBE(GenericNPCBrain, Component) {
  VP_FIELDS(_npcRef, _navigator, emotions, _animationController, objectCollisionListener,
            _defaultStateLoop, _allStates, npcWasHit);
  VP_OPERATIONS(SetStateLoop, SetImmediateState, SendToTarget, ResetBrain);
  VP_READOUT("activeState", self.GetActiveStateType());
}

void GenericNPCBrain::WhenEnabled() {
  for (Ref<ObjectTrigger> trigger : objectCollisionListener) {
    // Added on enabling and removed on disabling, so that switching the brain off and on doesn't
    // leave it listening twice.
    trigger->OnVPObjectCollision.Add(*this, &GenericNPCBrain::OnReceiveVPObjectCollision);
    trigger->OnVPObjectTrigger.Add(*this, &GenericNPCBrain::OnReceiveVPObjectTrigger);
    trigger->OnAnyCollision.Add(*this, &GenericNPCBrain::GotHit);
  }
}

void GenericNPCBrain::WhenDisabled() {
  for (Ref<ObjectTrigger> trigger : objectCollisionListener) {
    // A trigger may be destroyed before the brain is disabled.
    if (!trigger) continue;
    trigger->OnVPObjectCollision.RemoveAll(*this);
    trigger->OnVPObjectTrigger.RemoveAll(*this);
    trigger->OnAnyCollision.RemoveAll(*this);
  }
}

void GenericNPCBrain::WhenStarted() {
  if (_npcRef) SubscribeDialogueActions();
  _homePosition = GetTransform()->GetPosition();
  if (_animationController) _animationController->Init(this);
  for (Ref<GenericNPCBrainState> state : _allStates) {
    state->OnReset();
    // The first state of a type wins. A duplicate is never entered, but stays in `_allStates` and
    // is still reset.
    if (!_stateDictionary.try_emplace(state->GetStateType(), state).second) {
      Log::Info("DuplicateStateType: {} on NPC: {}", state->GetStateType(), GetName());
    }
  }
  _currentStateLoop = _defaultStateLoop;
  // Must come before the first step, which clears the flag again if the loop holds no supported
  // state. Set afterwards, it would let `NpcUpdate` run with no active state.
  _isActive = true;
  GetNextStateInLoop();
}

void GenericNPCBrain::SubscribeDialogueActions() {
  const Ref<GenericNPCBrain> self = this;
  // The subscription belongs to the character, so disabling the brain doesn't end it.
  _npcRef->SubscribeToOwnLines(cda_NpcBrainIdle, [self](const VPDialogueAction& action) {
    self->SetIdleFromDialogueAction(action);
  });
  _npcRef->SubscribeToOwnLines(cda_NpcBrainSetMoveTarget, [self](const VPDialogueAction& action) {
    self->AssignMoveTargetFromDialogueAction(action);
  });
}

void GenericNPCBrain::SetIdleFromDialogueAction(const VPDialogueAction& /*action*/) {
  SetStateLoop({GenericNPCState::Idle});
}

void GenericNPCBrain::AssignMoveTargetFromDialogueAction(const VPDialogueAction& action) {
  Ref<LookupableObject> target;
  // An object that can't be looked up leaves the brain as it was.
  if (LookupableObject::GetFromDgAction(action, 0, target)) SendToTarget(target->GetTransform());
}

void GenericNPCBrain::EveryFrame() {
  if (_isActive) NpcUpdate();
}

void GenericNPCBrain::NpcUpdate() {
  const GenericNPCBrainState::Status status = _activeState->UpdateState();
  if (status.IsComplete) SetNextState(status.FollowUpState);
}

Ref<GenericNPCBrainState> GenericNPCBrain::FindState(GenericNPCState type) const {
  const auto found = _stateDictionary.find(type);
  return found == _stateDictionary.end() ? nullptr : found->second;
}

GenericNPCState GenericNPCBrain::GetActiveStateType() const {
  return _activeState ? _activeState->GetStateType() : GenericNPCState::None;
}

void GenericNPCBrain::SetNextState(GenericNPCState state) {
  if (state != GenericNPCState::None && FindState(state)) {
    SetImmediateState(state);
  } else {
    // An unsupported follow-up also lands here, so a completed state still gives way to the loop.
    GetNextStateInLoop();
  }
}

void GenericNPCBrain::GetNextStateInLoop() {
  // Each pass either enters a state or removes an entry, so the search ends. Only the working copy
  // shrinks, not the default loop.
  while (!_currentStateLoop.empty()) {
    if (++_currentStateLoopIndex >= std::ssize(_currentStateLoop)) _currentStateLoopIndex = 0;
    const auto entry = _currentStateLoop.begin() + _currentStateLoopIndex;
    if (const Ref<GenericNPCBrainState> state = FindState(*entry)) return SetActiveState(state);
    _currentStateLoop.erase(entry);
    // Steps back because the next entry slides into the gap. In Idle, Startle, Wander without a
    // Startle state, the index goes from 0 to 1, back to 0 after the removal, and then to 1, which
    // is now Wander.
    --_currentStateLoopIndex;
  }
  _isActive = false;
}

void GenericNPCBrain::SetActiveState(Ref<GenericNPCBrainState> state) {
  // Set before `Initialize`, since a state's `Init` may enter another one. That inner call then
  // has the last word on which state is active.
  _activeState = state;
  state->Initialize(this);
  // The state may have handed over to another already.
  const std::string trigger = _activeState->GetStateAnimationTrigger();
  // An empty trigger leaves the present animation running.
  if (!trigger.empty() && _animationController) _animationController->SetAnimationTrigger(trigger);
}

// The loop index stays put. With a loop of Idle and Wander, a Startle forced during Idle is
// followed by Wander.
void GenericNPCBrain::SetImmediateState(GenericNPCState state) {
  if (const Ref<GenericNPCBrainState> found = FindState(state)) SetActiveState(found);
}

void GenericNPCBrain::SetStateLoop(const std::vector<GenericNPCState>& states) {
  _currentStateLoop.clear();
  for (GenericNPCState type : states) {
    if (const Ref<GenericNPCBrainState> state = FindState(type)) {
      state->OnReset();
      _currentStateLoop.push_back(type);
    } else {
      Log::Info("NPC: {} Doesn't support state: {}", GetName(), type);
    }
  }
  if (_currentStateLoop.empty()) {
    // The index is kept and the active state runs on. The next step adds one and wraps if that
    // passes the end: from 2, a default loop of two entries continues at 0.
    _currentStateLoop = _defaultStateLoop;
    return;
  }
  // The step adds one first, so this begins at entry 0.
  _currentStateLoopIndex = -1;
  GetNextStateInLoop();
}

void GenericNPCBrain::SetGoToTarget(VPTransform target, bool setAsNewHome) {
  if (setAsNewHome) _homePosition = target.position;
  // Stored before the state is entered, because its `Init` reads the cached target. Without such a
  // state, the target and any new home are still recorded.
  _cachedTarget = target;
  SetImmediateState(GenericNPCState::MovingToTarget);
}

void GenericNPCBrain::SendToTarget(Ref<Transform> t) { SetGoToTarget(*t, true); }

// Resets the states only; the loop, its index and the active state stay as they are.
void GenericNPCBrain::ResetBrain() {
  for (Ref<GenericNPCBrainState> state : _allStates) state->OnReset();
}

void GenericNPCBrain::OnReceiveVPObjectCollision(VPObject& /*pObject*/, ImpactType impactType) {
  // Other kinds of impact, such as a gift, neither stop the walk nor anger the character.
  if (impactType != ImpactType::Hit && impactType != ImpactType::Thrown) return;
  _navigator->CancelTask();
  emotions->SetFleetingEmotion(NpcEmotion::Angry);
  npcWasHit.Raise();
}

void GenericNPCBrain::OnReceiveVPObjectTrigger(VPObject& /*pObject*/, ImpactType impactType) {
  if (impactType == ImpactType::Given) emotions->SetFleetingEmotion(NpcEmotion::Thoughtful);
}

void GenericNPCBrain::GotHit(ObjectTrigger& /*reporter*/, const Collision& collision,
                             ImpactType /*collisionType*/) {
  // The second source of `npcWasHit`, for a body that carries the player component. It changes
  // neither the walk nor the emotion, and a collision without a body is ignored.
  if (collision.body && collision.body->FindComponent<VPPlayer>()) npcWasHit.Raise();
}

}  // namespace vp
