/*
 * Moves each layer through its states and stacks the results into the rig's pose. Advance moves a
 * layer's visits on, which may take a transition, then mixes the current and next visits into
 * layerPose by the fade and overlays that by the layer's weight. Progress is counted in passes,
 * whole plays of a state's motion, so that blended clips of different lengths stay in step. The
 * layers share the parameter values, so a trigger spent by one layer is already clear for those
 * after it.
 */
#include "engine/animation/state_machine_run.h"

#include <algorithm>

namespace vp {
namespace {

// No clip, or one without length, counts as one second, so callers can divide by the result.
float LengthOf(Ref<AnimationClip> clip) {
  return clip && clip->GetLength() > 0.0f ? clip->GetLength() : 1.0f;
}

}  // namespace

float StateMachineRun::Motion::GetLength() const {
  return Math::Lerp(LengthOf(first), LengthOf(second), blend);
}

StateMachineRun::StateMachineRun(AnimationStateMachine& played) : machine(played) {
  for (const AnimatorParameter& parameter : played.parameters) values.push_back(parameter.value);
  for (const AnimatorLayer& layer : played.layers) {
    layers.push_back({.current = {.state = 0}, .weight = layer.weight});
  }
}

StateMachineRun::Motion StateMachineRun::GetMotion(const AnimatorState& state) const {
  if (state.blend.empty()) return {state.clip};
  const auto at = static_cast<float>(values.at(state.blendParameterIndex));
  // The points must be in ascending order. With points at 0, 1 and 3, a value of 2 falls between
  // the last two and blends them by 0.5; values beyond either end show the end clip alone. Since
  // the point below is at most the value and the one above is greater, the two never coincide.
  const auto above = std::ranges::upper_bound(state.blend, at, {}, &AnimatorBlendPoint::at);
  if (above == state.blend.begin()) return {above->clip};
  const auto below = above - 1;
  if (above == state.blend.end()) return {below->clip};
  return {below->clip, above->clip, Math::InverseLerp(below->at, above->at, at)};
}

float StateMachineRun::GetSpeed(const AnimatorState& state) const {
  const int parameter = state.speedParameterIndex;
  return state.speed * (parameter < 0 ? 1.0f : static_cast<float>(values[parameter]));
}

AnimatorStatus StateMachineRun::GetStatus(int layer, const Visit& visit) const {
  if (visit.state < 0) return {};
  const AnimatorState& state = machine->layers[layer].states.at(visit.state);
  const float speed = Math::Abs(GetSpeed(state));
  // A clip of 2 seconds at speed -2 reports 1 second; at speed 0 it reports its plain length
  // instead of dividing by zero.
  const float length = GetMotion(state).GetLength() / (speed > 0.0f ? speed : 1.0f);
  return {state.nameHash, state.tagHash, length, static_cast<float>(visit.passes)};
}

void StateMachineRun::BindClips(AnimationRig& rig) const {
  for (const AnimatorLayer& layer : machine->layers) {
    for (const AnimatorState& state : layer.states) {
      rig.Bind(state.clip);
      for (const AnimatorBlendPoint& point : state.blend) rig.Bind(point.clip);
    }
  }
}

void StateMachineRun::Advance(AnimationRig& rig, float seconds) {
  // The clips of all states are bound on the first call, before Clear sizes the pose by the rig's
  // slot count.
  if (!std::exchange(isBound, true)) BindClips(rig);
  rig.pose.Clear(rig);
  for (size_t i = 0; i < layers.size(); ++i) {
    const AnimatorLayer& design = machine->layers[i];
    Layer& layer = layers[i];
    AdvanceLayer(rig, design, layer, seconds);
    const float fade = layer.next.state < 0 ? 0.0f : layer.fadeTime / layer.fadeDuration;
    layerPose.Clear(rig);
    SampleVisit(rig, design, layer.current, 1.0f - fade);
    if (fade > 0.0f) SampleVisit(rig, design, layer.next, fade);
    rig.pose.Overlay(layerPose, layer.weight);
  }
}

void StateMachineRun::AdvanceLayer(AnimationRig& rig, const AnimatorLayer& design, Layer& layer,
                                   float seconds) {
  const double passesBefore = layer.current.passes;
  AdvanceVisit(rig, design.states.at(layer.current.state), layer.current, seconds);
  if (layer.next.state >= 0) {
    AdvanceVisit(rig, design.states[layer.next.state], layer.next, seconds);
    // The absolute value lets a cross-fade finish even when time runs backwards.
    layer.fadeTime += Math::Abs(seconds);
  } else if (const auto* transition = FindTransition(design, layer.current, passesBefore)) {
    Take(*transition, layer);
  }
  // A transition with a duration of 0 passes this test in the same call that took it, so next is
  // empty again before Advance would divide by fadeDuration.
  if (layer.next.state >= 0 && layer.fadeTime >= layer.fadeDuration) {
    layer.current = std::exchange(layer.next, {});
  }
}

void StateMachineRun::AdvanceVisit(AnimationRig& rig, const AnimatorState& state, Visit& visit,
                                   float seconds) {
  const Motion motion = GetMotion(state);
  const double before = visit.passes;
  // Clips of 1 and 3 seconds blended evenly last 2, so half a second at speed 1 adds 0.25 passes.
  visit.passes += double{seconds} * GetSpeed(state) / motion.GetLength();
  const double length = LengthOf(motion.GetDominant());
  // Only the clip with the larger share queues events, over the stretch just played in its own
  // seconds. The flag is true for a visit's first advance alone.
  rig.QueueEvents(rig.Bind(motion.GetDominant()), before * length, visit.passes * length,
                  std::exchange(visit.isNew, false));
}

const AnimatorTransition* StateMachineRun::FindTransition(const AnimatorLayer& design,
                                                          const Visit& visit,
                                                          double passesBefore) const {
  const AnimatorState& state = design.states[visit.state];
  const Ref<AnimationClip> clip = GetMotion(state).GetDominant();
  const auto hasReached = [&](double exitTime) {
    // Here it is enough to have got that far, so the transition stays open afterwards; the
    // absolute value covers playing backwards.
    if (exitTime >= 1.0 || !clip || !clip->IsLooping()) return std::abs(visit.passes) >= exitTime;
    // In a loop an exit time below 1 comes round on every pass, and the conditions must hold in
    // the very step that crosses it. For 0.75, going from 1.7 to 1.8 passes changes the floor from
    // 0 to 1, while 1.8 to 1.9 changes nothing.
    return std::floor(visit.passes - exitTime) != std::floor(passesBefore - exitTime);
  };
  const auto isReady = [&](const AnimatorTransition& transition) {
    return (!transition.exitTime || hasReached(*transition.exitTime)) &&
           std::ranges::all_of(transition.conditions, [&](auto& test) { return Holds(test); });
  };
  for (const AnimatorTransition& transition : design.fromAnyState) {
    // Without this test, a condition that stays true would restart the present state again and
    // again.
    const bool isOpen = transition.canRestart || transition.stateIndex != visit.state;
    if (isOpen && isReady(transition)) return &transition;
  }
  const auto own = std::ranges::find_if(state.transitions, isReady);
  return own != state.transitions.end() ? &*own : nullptr;
}

bool StateMachineRun::Holds(const AnimatorCondition& condition) const {
  const double value = values.at(condition.parameterIndex);
  switch (condition.test) {
    case AnimatorCondition::Test::IsSet:
      return value != 0.0;
    case AnimatorCondition::Test::IsClear:
      return value == 0.0;
    case AnimatorCondition::Test::Greater:
      return value > condition.value;
    case AnimatorCondition::Test::Less:
      return value < condition.value;
    case AnimatorCondition::Test::Equals:
      return value == condition.value;
    case AnimatorCondition::Test::Differs:
      break;
  }
  return value != condition.value;
}

void StateMachineRun::Take(const AnimatorTransition& transition, Layer& layer) {
  for (const AnimatorCondition& condition : transition.conditions) {
    const int index = condition.parameterIndex;
    // Only the triggers that the taken transition tests are spent; others stay set for later.
    if (machine->parameters[index].kind == AnimatorParameter::Kind::Trigger) values[index] = 0.0;
  }
  layer.next = {.state = transition.stateIndex};
  layer.fadeTime = 0.0f;
  layer.fadeDuration = transition.duration;
}

void StateMachineRun::SampleVisit(AnimationRig& rig, const AnimatorLayer& design,
                                  const Visit& visit, float weight) {
  const AnimatorState& state = design.states[visit.state];
  const Motion motion = GetMotion(state);
  const auto sample = [&](Ref<AnimationClip> clip, float share) {
    if (!clip) return;
    // A state that runs backwards begins at the end of its clip.
    const double passes = visit.passes + (state.speed < 0.0f ? 1.0 : 0.0);
    rig.Sample(rig.Bind(clip), clip->WrapTime(passes * LengthOf(clip)), weight * share, layerPose);
  };
  // The shares add up to the visit's weight, so a state with a single clip gives it everything, as
  // its blend is 0.
  sample(motion.first, 1.0f - motion.blend);
  sample(motion.second, motion.blend);
}

}  // namespace vp
