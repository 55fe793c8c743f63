/*
 * Drives a sculpture by running one state component at a time. At start the components are indexed
 * by type and the first usable loop entry is entered; from then on the active state is polled once
 * a frame, and when it completes, its follow-up state is entered or, failing that, the next loop
 * entry. Entering a state runs its Init, which may itself swap the loop and so enter another state
 * before the call returns. Attach and detach events refresh a copy of the attached objects, whose
 * count a state can use to choose the loop.
 */
#include "game/enemies/sculptures/brains/generic_sculpture_brain.h"

#include "engine/content/describe.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/enemies/sculptures/brains/generic_sculpture_states.h"
#include "game/enemies/sculptures/parts/sculpture_attachments.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(GenericSculptureBrain, Component) {
  VP_FIELDS(_movesWithPhysics, bodyPartTop, rollingPart, smallWanderSphere, _moveWithNav,
            _navigator, _defaultStateLoop, _allStates, attachingComponent);
  VP_OPERATIONS(ForTrigger, ResetBrain);
  VP_READOUT("state", self.GetActiveState() ? EnumName(self.GetActiveState()->StateType())
                                            : std::string("none"));
}

// Finds nothing until WhenStarted has filled the dictionary, so SetImmediateState changes nothing
// before then.
Ref<GenericSculptureBrainState> GenericSculptureBrain::Lookup(GenericSculptState state) const {
  const auto found = _stateDictionary.find(state);
  return found == _stateDictionary.end() ? nullptr : found->second;
}

void GenericSculptureBrain::WhenStarted() {
  held.clear();
  _homePos = GetTransform()->GetPosition();
  for (Ref<GenericSculptureBrainState> state : _allStates) {
    if (!state) continue;
    state->OnReset();
    // The first component of a type wins; a later one has been reset but is not reachable by type.
    if (_stateDictionary.contains(state->StateType())) {
      Log::Info("DuplicateStateType: {} on NPC: {}", EnumName(state->StateType()),
                GetSceneObject()->GetName());
      continue;
    }
    _stateDictionary[state->StateType()] = state;
  }
  _currStateLoop = _defaultStateLoop;
  // Set before the first step, because GetNextStateInLoop clears it when the loop has no usable
  // entry.
  _isActive = true;
  GetNextStateInLoop();
}

void GenericSculptureBrain::WhenEnabled() {
  if (!attachingComponent) return;
  attachingComponent->vPObjectWasAttachedEvent.AddUnique(*this,
                                                         &GenericSculptureBrain::OnObjectsAttached);
  attachingComponent->vPObjectFellOffEvent.AddUnique(*this, &GenericSculptureBrain::OmVPbjDetached);
}

void GenericSculptureBrain::WhenDisabled() {
  if (!attachingComponent) return;
  attachingComponent->vPObjectWasAttachedEvent.Remove(*this,
                                                      &GenericSculptureBrain::OnObjectsAttached);
  attachingComponent->vPObjectFellOffEvent.Remove(*this, &GenericSculptureBrain::OmVPbjDetached);
}

// Steps round the loop and drops entries that have no component. After an erase the index goes
// back one, so the entry that slid into the gap is tried next: in a loop of three at index 0 with
// entry 1 missing, the erase leaves two entries, and (0 + 1) % 2 reaches the old entry 2.
void GenericSculptureBrain::GetNextStateInLoop() {
  while (!_currStateLoop.empty()) {
    _currStateLoopIndex = (_currStateLoopIndex + 1) % static_cast<int>(_currStateLoop.size());
    if (const Ref<GenericSculptureBrainState> state = Lookup(_currStateLoop[_currStateLoopIndex])) {
      return SetActiveState(state);
    }
    _currStateLoop.erase(_currStateLoop.begin() + _currStateLoopIndex);
    --_currStateLoopIndex;
  }
  // A loop of states that it does not hold stops it for good.
  _isActive = false;
}

void GenericSculptureBrain::EveryFrame() {
  if (!_isActive) return;
  SculptUpdate();
  if (bodyPartTop && rollingPart) {
    const Vec3 base = rollingPart->GetTransform()->GetPosition();
    const Ref<Transform> top = bodyPartTop->GetTransform();
    top->SetPosition({base.x, top->GetPosition().y, base.z});
  }
}

void GenericSculptureBrain::SculptUpdate() {
  if (!_activeState) return;
  const GenericSculptureBrainState::Status status = _activeState->UpdateState();
  if (status.IsComplete) SetNextState(status.FollowUpState);
}

// Leaves the loop index alone, so a jumped-to state that ends with None resumes the loop at the
// entry after the interrupted one.
void GenericSculptureBrain::SetImmediateState(GenericSculptState state) {
  if (const Ref<GenericSculptureBrainState> found = Lookup(state)) SetActiveState(found);
}

void GenericSculptureBrain::SetGoToTarget(Ref<Transform> target, bool setAsNewHome) {
  if (setAsNewHome && target) _homePos = target->GetPosition();
  // Stored before the jump, since MovingToTarget may hand this transform to its mover in Init.
  _targetTransform = target;
  SetImmediateState(GenericSculptState::MovingToTarget);
}

void GenericSculptureBrain::SetNextState(GenericSculptState state) {
  const Ref<GenericSculptureBrainState> found =
      state == GenericSculptState::None ? nullptr : Lookup(state);
  if (!found) return GetNextStateInLoop();
  SetActiveState(found);
}

void GenericSculptureBrain::SetActiveState(Ref<GenericSculptureBrainState> state) {
  // Assigned before Initialize, because Init may call SetStateLoop and enter another state;
  // assigning afterwards would put the outer state back over it.
  _activeState = state;
  if (state) state->Initialize(this);
}

void GenericSculptureBrain::SetStateLoop(const std::vector<GenericSculptState>& states) {
  std::vector<GenericSculptState> loop;
  for (GenericSculptState state : states) {
    if (const Ref<GenericSculptureBrainState> found = Lookup(state)) {
      found->OnReset();
      loop.push_back(state);
    } else {
      Log::Info("Sculpt: {} Doesn't support state: {}", GetSceneObject()->GetName(),
                EnumName(state));
    }
  }
  if (loop.empty()) {
    _currStateLoop.insert(_currStateLoop.end(), _defaultStateLoop.begin(), _defaultStateLoop.end());
    return;
  }
  _currStateLoop = std::move(loop);
  // With -1 the next step lands on entry 0 of the new loop.
  _currStateLoopIndex = -1;
  GetNextStateInLoop();
}

void GenericSculptureBrain::ResetBrain() {
  for (Ref<GenericSculptureBrainState> state : _allStates) {
    if (state) state->OnReset();
  }
}

void GenericSculptureBrain::IgnoreCol(Ref<VPObject> vpObjHand, bool _isCollide) {
  if (!vpObjHand) return;
  for (Ref<VPObject> attached : attachedVPObj) {
    if (!attached) continue;
    for (Ref<Collider> a : attached->colliders) {
      for (Ref<Collider> b : vpObjHand->colliders) {
        if (a && b) Physics::IgnoreCollision(*a, *b, _isCollide);
      }
    }
  }
}

void GenericSculptureBrain::OnObjectsAttached(std::vector<Ref<VPObject>>& objects) {
  // Copied before the roller check, so the list stays current even when there is no roller
  // collider.
  attachedVPObj = objects;
  const Ref<Collider> roller = rollingPart ? rollingPart->FindComponent<Collider>() : nullptr;
  if (!roller) return;
  for (Ref<VPObject> object : attachedVPObj) {
    if (!object) continue;
    for (Ref<Collider> own : object->colliders) {
      if (own) Physics::IgnoreCollision(*own, *roller);
    }
  }
}

void GenericSculptureBrain::OmVPbjDetached(Ref<VPObject>, std::vector<Ref<VPObject>>& attached) {
  attachedVPObj = attached;
}

}  // namespace vp
