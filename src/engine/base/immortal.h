#pragma once

namespace vp {

/// The one instance of a system's state: made on first use and never destroyed, so that neither the
/// order in which statics are built nor the order in which they die matters.
template <class State>
State& Immortal() {
  static State& state = *new State;
  return state;
}

}  // namespace vp
