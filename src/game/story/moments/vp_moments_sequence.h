#pragma once

#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class SequenceMomentQueue;

/// A beat that runs a tree of moments. The end of the tree does not finish it: the last moment is
/// usually an event that calls `MarkFinished`. Nor does an abort stop the tree, unless the clean-up
/// deactivates it.
class VPMomentsSequence : public VPScriptedSequence {
 public:
  /// The first moment has begun by the time the sequence counts as playing.
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  /// Resuming a tree that is not paused starts it again from the top.
  void SetPaused(bool isPaused) override;
  void MarkFinished() override;

 private:
  VP_DESCRIBED(VPMomentsSequence);

  Routine SequenceBody();

  Ref<SequenceMomentQueue> _momentSequenceQueue;

  std::vector<int> _pauseAddress;  // reserved: a paused tree simply waits where it is
  RoutineHandle _activeSequenceCoroutine;
};

}  // namespace vp
