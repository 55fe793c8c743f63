#pragma once

#include "engine/animation/animator.h"

/// Times of an animator's states, in seconds. The next state is the one that a cross-fade leads to.
namespace vp::ZoExtensions {

inline float CurrentStateTimeSeconds(Animator& animator, int layer = 0) {
  const AnimatorStatus state = animator.GetCurrentState(layer);
  return state.normalizedTime * state.length;
}

inline float NextStateTimeSeconds(Animator& animator, int layer = 0) {
  const AnimatorStatus state = animator.GetNextState(layer);
  return state.normalizedTime * state.length;
}

/// Negative after the first pass.
inline float CurrentStateTimeLeft(Animator& animator, int layer = 0) {
  const AnimatorStatus state = animator.GetCurrentState(layer);
  return (1.0f - state.normalizedTime) * state.length;
}

/// What is left of the current state, plus the whole of the next.
inline float NextStateTimeLeft(Animator& animator, int layer = 0) {
  return CurrentStateTimeLeft(animator, layer) + animator.GetNextState(layer).length;
}

}  // namespace vp::ZoExtensions
