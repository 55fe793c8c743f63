#pragma once

#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

/// The mech's first chase, out of the plaza through its pneumatic tubes, with Daverud coaching the
/// player at the controls. A saved game resumes in its segment and branch.
class PlazaEscapeSequence final : public VPScriptedSequence {
 public:
  /// Asks for a load into that segment and branch when the sequence is next enabled; segment 0 is
  /// where a new chase begins anyway.
  void SetLoadedData(int index, int branch);

  int startingIndex = 0;
  int startingBranch = 0;
  bool shouldLoadOnEnable = false;

 private:
  VP_DESCRIBED(PlazaEscapeSequence);

  // TODO(plaza): the segments, the controls lessons, the deaths and respawns, and the boost race.
};

}  // namespace vp
