/*
 * Registers the fields of a state machine and, once they are filled, turns the names in them into
 * indices and hashes that can be used without a search by text. WhenLoaded drives it: parameters
 * first, then the states and transitions of each layer, and last the test for idle triggers, which
 * reads the indices just set. A name that leads nowhere fails the whole load.
 */
#include "engine/animation/animation_state_machine.h"

#include <algorithm>

#include "engine/animation/animation_clip.h"
#include "engine/animation/name_hash.h"
#include "engine/content/describe.h"

namespace vp {

// Hashes and indices are not listed in these descriptions; WhenLoaded works them out.
VP_DESCRIBE(AnimatorParameter) { VP_FIELDS(name, kind, value); }
VP_DESCRIBE(AnimatorCondition) { VP_FIELDS(parameter, test, value); }
VP_DESCRIBE(AnimatorTransition) { VP_FIELDS(to, conditions, exitTime, duration, canRestart); }
VP_DESCRIBE(AnimatorBlendPoint) { VP_FIELDS(clip, at); }
VP_DESCRIBE(AnimatorState) {
  VP_FIELDS(name, tag, clip, blendParameter, blend, speed, speedParameter, transitions);
}
VP_DESCRIBE(AnimatorLayer) { VP_FIELDS(name, weight, states, fromAnyState); }
VP_DESCRIBE(AnimationStateMachine, Asset) { VP_FIELDS(parameters, layers); }

void AnimationStateMachine::WhenLoaded() {
  for (AnimatorParameter& parameter : parameters) parameter.nameHash = NameHash::Of(parameter.name);
  for (AnimatorLayer& layer : layers) {
    if (layer.states.empty()) Fail("layer \"{}\" needs a state", layer.name);
    for (AnimatorState& state : layer.states) LinkState(state, layer);
    for (AnimatorTransition& transition : layer.fromAnyState) LinkTransition(transition, layer);
  }
  RequireTriggersTested();
}

void AnimationStateMachine::RequireTriggersTested() const {
  std::vector<bool> isTested(parameters.size());
  const auto mark = [&](const std::vector<AnimatorTransition>& transitions) {
    for (const AnimatorTransition& transition : transitions) {
      for (const AnimatorCondition& condition : transition.conditions) {
        // Any kind of test counts, and so does one on a transition from any state.
        isTested[condition.parameterIndex] = true;
      }
    }
  };
  for (const AnimatorLayer& layer : layers) {
    mark(layer.fromAnyState);
    for (const AnimatorState& state : layer.states) mark(state.transitions);
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].kind == AnimatorParameter::Kind::Trigger && !isTested[i]) {
      Fail("the trigger \"{}\" leads nowhere: no transition tests it", parameters[i].name);
    }
  }
}

// With two parameters of one name, the first is taken.
int AnimationStateMachine::IndexOfParameter(const std::string& parameter) const {
  const auto found = std::ranges::find(parameters, parameter, &AnimatorParameter::name);
  if (found == parameters.end()) Fail("there is no parameter \"{}\"", parameter);
  return static_cast<int>(found - parameters.begin());
}

void AnimationStateMachine::LinkState(AnimatorState& state, const AnimatorLayer& layer) const {
  if (state.name.empty()) Fail("every state needs a name");
  state.nameHash = NameHash::Of(state.name);
  state.tagHash = NameHash::Of(state.tag);
  if (!state.speedParameter.empty()) {
    state.speedParameterIndex = IndexOfParameter(state.speedParameter);
  }
  // A blend must name its parameter, while `speedParameter` may stay empty.
  if (!state.blend.empty()) state.blendParameterIndex = IndexOfParameter(state.blendParameter);
  // Points end in ascending order, 0.5, 0, 1 becoming 0, 0.5, 1; equal ones keep theirs.
  std::ranges::stable_sort(state.blend, {}, &AnimatorBlendPoint::at);
  for (AnimatorTransition& transition : state.transitions) LinkTransition(transition, layer);
}

void AnimationStateMachine::LinkTransition(AnimatorTransition& transition,
                                           const AnimatorLayer& layer) const {
  // Searched within the one layer, so a transition cannot lead to another, and the index counts
  // within that layer's states.
  const auto target = std::ranges::find(layer.states, transition.to, &AnimatorState::name);
  if (target == layer.states.end()) Fail("there is no state \"{}\"", transition.to);
  transition.stateIndex = static_cast<int>(target - layer.states.begin());
  // Runs out the state by default; an exitTime given as 0.25 is kept, and a transition with
  // conditions may go without one.
  if (transition.conditions.empty() && !transition.exitTime) transition.exitTime = 1.0f;
  for (AnimatorCondition& condition : transition.conditions) {
    condition.parameterIndex = IndexOfParameter(condition.parameter);
  }
}

}  // namespace vp
