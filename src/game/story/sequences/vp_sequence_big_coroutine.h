#pragma once

#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

/// A beat written as one routine, `SequenceBody`, at whose end it is finished. docs/story.md shows
/// how.
class VPSequenceBigCoroutine : public VPScriptedSequence {
 public:
  /// The body has run up to its first wait when this returns.
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void SetPaused(bool isPaused) override;
  void CleanUpSequence() override;
  virtual bool RunsOnGlobalThread() const { return false; }

 protected:
  /// It may end the beat early with `MarkFinished` or `AbortSequence`, and then stops at its next
  /// wait.
  virtual Routine SequenceBody() = 0;

  /// Seconds that count only while the sequence is active and not paused: `co_yield Delay(2)`.
  RoutineHandle Delay(float seconds);
  /// Starts a routine that belongs to the sequence. Wait for it, and it pauses and stops with the
  /// body; otherwise it runs beside the body, and on after the beat.
  RoutineHandle Run(Routine routine);

  /// Waits for the body of the present play.
  RoutineHandle sequenceCoroutine;

 private:
  VP_DESCRIBED(VPSequenceBigCoroutine);

  Routine C_PlayBodyAndFinish();
};

}  // namespace vp
